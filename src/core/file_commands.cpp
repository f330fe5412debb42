#include "core/file_commands.h"

#include "core/command_state.h"
#include "core/conf_fields.h"

#include "platform/platform.h"
#include "core/lang_tables.h"
#include "core/password.h"
#include "core/settings.h"
#include "core/settings_actions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <cmath>
#include <utility>

namespace calvex {

QString ConfFilePath;
std::int16_t OpenConfFlag = 0;
std::int16_t FileDlgMode = 0;
std::int16_t OverwriteAnswer = platform::AnsYes;
QString ConfFileLastPath;

FileCommandHooks& fileCommandHooks()
{
    static FileCommandHooks hooks;
    return hooks;
}

void Reset_FileCommands()
{
    ConfFilePath.clear();
    OpenConfFlag = 0;
    FileDlgMode = 0;
    OverwriteAnswer = platform::AnsYes;
    ConfFileLastPath.clear();
}

namespace {

// File lengths are 16-bit signed counts: a configuration file of this size or more is refused.
constexpr qint64 kMaxConfFileLength = 32768;

const QString& confExt() { return EditionStrings.ConfExt; }
QString untitledName() { return QStringLiteral("untitled") + confExt(); }

bool isSeparator(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); }

// The part of a path behind its last folder separator.
QString fileTitleOf(const QString& path)
{
    for (qsizetype i = path.size(); i > 0; --i) {
        if (isSeparator(path.at(i - 1)))
            return path.mid(i);
    }
    return path;
}

QString joinFolder(const QString& folder, const QString& name)
{
    if (folder.isEmpty() || isSeparator(folder.back()))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

// Whether text ends in the configuration extension, in any letter case.
bool endsInExt(const QString& text, const QString& ext)
{
    return text.size() >= ext.size() && text.right(ext.size()).toUpper() == ext.toUpper();
}

QString trimmedRight(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

void exclamation(const QString& text, const QString& caption = QString())
{
    platform::MsgBox(text, platform::OkOnly | platform::Exclamation, caption);
}

// The table texts name the product and the extension themselves.
void showNotCompatible() { exclamation(LangMsg[33]); }
void showSaveError() { exclamation(LangMsg[41]); }

enum class ReadStatus { Ok, Missing, TooLong, Unreadable };
struct FileBytes {
    ReadStatus status = ReadStatus::Unreadable;
    QByteArray bytes;
};

// The whole file, refused when it is 32768 bytes or longer.
FileBytes readConfFile(const QString& path)
{
    FileBytes fb;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        fb.status = ReadStatus::Missing;
        return fb;
    }
    if (!info.isFile()) {
        fb.status = ReadStatus::Unreadable;
        return fb;
    }
    if (info.size() >= kMaxConfFileLength) {
        fb.status = ReadStatus::TooLong;
        return fb;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        fb.status = ReadStatus::Unreadable;
        return fb;
    }
    fb.bytes = f.read(kMaxConfFileLength);
    if (f.error() != QFileDevice::NoError) {
        fb.status = ReadStatus::Unreadable;
        fb.bytes.clear();
    } else if (fb.bytes.size() >= kMaxConfFileLength) {
        fb.status = ReadStatus::TooLong; // grew since it was measured
        fb.bytes.clear();
    } else {
        fb.status = ReadStatus::Ok;
    }
    return fb;
}

// The shortest file both readers take as the current layout: a shorter one that is none of the
// older layouts' lengths is not a configuration file of this program.
constexpr qsizetype kFirstCurrentLength = 1471;

// The layout a file of this length holds: the older layouts and the 1470-byte one by their exact
// length, the current one from firstCurrent bytes on; nothing for any other length.
std::optional<ConfLayout> layoutOfLength(qsizetype len, qsizetype firstCurrent)
{
    switch (len) {
    case 111: return ConfLayout::Rec111;
    case 149: return ConfLayout::Rec149;
    case 157: return ConfLayout::Rec157;
    case 1462: return ConfLayout::Rec1462;
    case 1470: return ConfLayout::Rec1470;
    default: break;
    }
    if (len < firstCurrent)
        return std::nullopt;
    return ConfLayout::Current;
}

enum class LoadResult { Loaded, Refused, Failed };

// One attempt of the default-file read from one folder. Every record stays as it was unless the
// whole file decoded.
LoadResult loadDefaultFrom(const QString& folder, ReadStatus* failure)
{
    const QString path = joinFolder(folder.trimmed(), untitledName());
    ConfFilePath = path;
    const FileBytes fb = readConfFile(path);
    *failure = fb.status;
    if (fb.status != ReadStatus::Ok)
        return LoadResult::Failed;
    // The same lengths as File > Open: the known ones, and the current layout from 1471 bytes on.
    const std::optional<ConfLayout> layout = layoutOfLength(fb.bytes.size(), kFirstCurrentLength);
    if (!layout) {
        showNotCompatible();
        return LoadResult::Refused;
    }
    const std::optional<TransConfRecord> decoded = Decode_ConfRecord(*layout, fb.bytes);
    if (!decoded) {
        *failure = ReadStatus::Unreadable;
        return LoadResult::Failed;
    }
    // The default configuration counts as unchanged whatever its layout: the reference copy takes
    // the whole result, also the fields an older layout does not hold (such as the pair count that
    // start-up set in CurConf alone), which the change test compares as well.
    Convert_ConfRecord(*layout, *decoded, CurConf);
    // The configuration is untitled again: Save asks for a name rather than write the default
    // over the file last opened or saved.
    Make_ConfUntitled(CurConf.FileDate);
    return LoadResult::Loaded;
}

// Whole comparison helpers of the change test.
bool bothNaN(double a, double b) { return std::isnan(a) && std::isnan(b); }

bool closeEnough(float a, float b)
{
    if (a == b || bothNaN(a, b)) // equal infinities too, whose difference is no number
        return true;
    const float d = std::fabs(a - b);
    return d <= 0.001f;
}

// Polynomial coefficients are compared exactly: a tolerance of 0.001 would hide every edit of a
// small higher-order coefficient.
bool sameDouble(double a, double b) { return a == b || bothNaN(a, b); }

// One field of the change test by its rule; arrays element by element.
template <class T>
bool sameValue(const T& a, const T& b, ConfCompare how)
{
    if constexpr (std::is_same_v<T, float>) {
        return how == ConfCompare::Tolerance ? closeEnough(a, b) : (a == b || bothNaN(a, b));
    } else if constexpr (std::is_same_v<T, CustPolyRec>) {
        return sameDouble(a.P0, b.P0) && sameDouble(a.P1, b.P1) && sameDouble(a.P2, b.P2)
            && sameDouble(a.P3, b.P3) && sameDouble(a.LowLimit, b.LowLimit) && sameDouble(a.HighLimit, b.HighLimit);
    } else if constexpr (std::is_same_v<T, TaggedValue>) {
        return how == ConfCompare::Tagged ? FilterValuesEqual(a, b) : a == b;
    } else if constexpr (requires { a.size(); a[0]; }) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!sameValue(a[i], b[i], how))
                return false;
        }
        return true;
    } else {
        return a == b;
    }
}

bool emptyEquivalent(const TaggedValue& v)
{
    if (v.isEmpty())
        return true;
    if (v.kind() == TaggedValue::Kind::Text)
        return v.asText().isEmpty();
    return v.isNumeric() && v.number() == 0.0;
}

platform::FileDialogRequest confDialogRequest()
{
    platform::FileDialogRequest req;
    req.filter = QStringLiteral("(*") + confExt() + QStringLiteral(")");
    req.initialDir = Save_Folder();
    req.defaultSuffix = confExt().startsWith(QLatin1Char('.')) ? confExt().mid(1) : confExt();
    return req;
}

std::optional<QString> runFileDialog(bool open)
{
    const platform::FileDialogRequest req = confDialogRequest();
    form_main::SetToolbarOff();
    platform::FileDialogs* dialogs = platform::services().files;
    std::optional<QString> chosen;
    if (dialogs)
        chosen = open ? dialogs->Open(req) : dialogs->Save(req);
    form_main::WaitToolbarOn();
    return chosen;
}

bool editConfOpen()
{
    const FileCommandHooks& h = fileCommandHooks();
    return h.editConfOpen && h.editConfOpen();
}

void setEditCaptionFor(const QString& path)
{
    const FileCommandHooks& h = fileCommandHooks();
    if (h.setEditCaption)
        h.setEditCaption(EditConf_FileCaption(fileTitleOf(path)));
}

} // namespace

// ---- reading -----------------------------------------------------------------------------------

bool Load_DefaultConf()
{
    ReadStatus failure = ReadStatus::Ok;
    const LoadResult first = loadDefaultFrom(AppSettings.ApplicationPath, &failure);
    if (first != LoadResult::Failed)
        return first == LoadResult::Loaded;
    // The folder setting is wrong: fall back to the program's folder, keep that, and try once more.
    AppSettings.ApplicationPath = Default_ApplicationPath();
    Save_SettingsOrTell();
    const LoadResult second = loadDefaultFrom(AppSettings.ApplicationPath, &failure);
    if (second == LoadResult::Failed && failure != ReadStatus::Missing) {
        // A default file that is there but cannot be used: say so once; the records stay as they were.
        showNotCompatible();
    }
    return second == LoadResult::Loaded;
}

bool Open_ConfFile(const QString& path)
{
    if (!endsInExt(path, confExt())) {
        exclamation(LangErr[74]);
        return false;
    }
    const FileBytes fb = readConfFile(path);
    if (fb.status != ReadStatus::Ok) {
        exclamation(LangText[167], EditionStrings.ProductName);
        return false;
    }
    // A length no layout has: the file is not a configuration file of this program.
    const std::optional<ConfLayout> layout = layoutOfLength(fb.bytes.size(), kFirstCurrentLength);
    if (!layout) {
        showNotCompatible();
        return false;
    }
    const std::optional<TransConfRecord> decoded = Decode_ConfRecord(*layout, fb.bytes);
    if (!decoded) {
        exclamation(LangText[167], EditionStrings.ProductName);
        return false;
    }
    Convert_ConfRecord(*layout, *decoded, CurConf);
    if (*layout == ConfLayout::Current || *layout == ConfLayout::Rec1470) {
        FileConf = CurConf;
        DefConf = CurConf;
    } else {
        // The older layouts leave DefConf alone, so the converted file counts as changed.
        Convert_ConfRecord(*layout, *decoded, FileConf);
    }
    ConfFileLastPath = QFileInfo(path).absoluteFilePath();
    return true;
}

void Make_ConfUntitled(TaggedValue fileDate)
{
    CurConf.FileName = untitledName();
    CurConf.FileDate = std::move(fileDate);
    DefConf = CurConf;
    ConfFileLastPath.clear();
}

// ---- writing -----------------------------------------------------------------------------------

bool Ask_OverwriteFile(const QString& path)
{
    const QString file = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    return platform::MsgBox(LangErr[7] + QLatin1Char('\n') + file, platform::YesNo | platform::Question)
        == platform::AnsYes;
}

bool Save_ConfFile(QString& path)
{
    OverwriteAnswer = platform::AnsYes;
    if (!fileTitleOf(path.trimmed()).contains(QLatin1Char('.'))) {
        path = joinFolder(Save_Folder(), untitledName());
    }
    const QString target = path.trimmed();
    if (!endsInExt(target, confExt())) {
        exclamation(LangErr[75]);
        return false;
    }
    if (QFileInfo::exists(target)) {
        OverwriteAnswer = Ask_OverwriteFile(target) ? std::int16_t(platform::AnsYes) : std::int16_t(platform::AnsNo);
        if (OverwriteAnswer != platform::AnsYes)
            return false;
    }

    // The record as it will be stored; CurConf takes the new name and date only once the file is written.
    TransConfRecord stored = CurConf;
    stored.FileDate = TaggedValue::date(Days_FromDate(platform::Today()));
    stored.FileName = fileTitleOf(target);
    const std::optional<QByteArray> bytes = Encode_ConfRecord(stored);
    if (!bytes) {
        showSaveError();
        return false;
    }
    // Written to a temporary file in the same folder and renamed over the old one at the end, so a
    // failed write leaves the old file as it was.
    // Unbuffered, so that a write the disk takes only in part is seen here and not lost in a flush.
    QSaveFile out(target);
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || out.write(*bytes) != bytes->size()
        || !out.commit()) {
        out.cancelWriting();
        showSaveError();
        return false;
    }
    CurConf.FileDate = stored.FileDate;
    CurConf.FileName = stored.FileName;
    ConfFileLastPath = QFileInfo(target).absoluteFilePath();

    // Read back what was written, so DefConf holds exactly the stored record.
    const FileBytes back = readConfFile(target);
    std::optional<TransConfRecord> decoded;
    if (back.status == ReadStatus::Ok && back.bytes.size() > 1470)
        decoded = Decode_ConfRecord(ConfLayout::Current, back.bytes);
    if (!decoded) {
        showSaveError();
        return false;
    }
    DefConf = *decoded;
    return true;
}

void Save_Conf()
{
    const QString name = fileTitleOf(ConfFileLastPath).trimmed();
    // No file chosen yet (the untitled default of a fresh session) or the capitals of the default
    // name typed in a dialog: ask for a name rather than write over a file no one named.
    if (name.isEmpty() || name == QStringLiteral("UNTITLED") + confExt()) {
        SaveAs_Conf();
        return;
    }
    QString path = ConfFileLastPath;
    if (Save_ConfFile(path)) {
        if (editConfOpen())
            setEditCaptionFor(path);
        return;
    }
    if (OverwriteAnswer == platform::AnsNo)
        SaveAs_Conf();
}

void SaveAs_Conf()
{
    const std::optional<QString> chosen = runFileDialog(false);
    if (!chosen)
        return;
    FileDlgMode = 0;
    form_OpenSave_CmdOpenSave_Click(*chosen);
}

void form_OpenSave_CmdOpenSave_Click(const QString& chosenPath)
{
    OverwriteAnswer = platform::AnsYes;
    if (chosenPath.trimmed().isEmpty() || chosenPath.contains(QChar(u'\0'))) {
        showSaveError();
        return;
    }
    QString path = chosenPath;
    // A name typed without an extension gets it, in the folder chosen.
    const QString title = fileTitleOf(trimmedRight(path));
    if (!title.isEmpty() && !title.contains(QLatin1Char('.')))
        path = trimmedRight(path) + confExt();
    if (Save_ConfFile(path) && editConfOpen())
        setEditCaptionFor(path);
}

bool form_OpenSave_Form_Load(const QString& chosenPath)
{
    ConfFilePath = chosenPath;
    OpenConfFlag = 0;
    const bool ok = Open_ConfFile(ConfFilePath);
    OpenConfFlag = -1;
    return ok;
}

// ---- change test -------------------------------------------------------------------------------

bool FilterValuesEqual(const TaggedValue& a, const TaggedValue& b)
{
    if (a.isEmpty())
        return emptyEquivalent(b);
    if (b.isEmpty())
        return emptyEquivalent(a);
    if (a.isNumeric() && b.isNumeric())
        return a.number() == b.number() || bothNaN(a.number(), b.number()); // as the other fields
    if (a.kind() == TaggedValue::Kind::Text && b.kind() == TaggedValue::Kind::Text)
        return a.asText() == b.asText();
    return false; // a number never equals a text
}

bool Conf_Unchanged(const TransConfRecord& c, const TransConfRecord& d)
{
    bool same = true;
    ForEachConfField([&](const ConfField& f, auto member) {
        if (same && f.compare != ConfCompare::No)
            same = sameValue(c.*member, d.*member, f.compare);
    });
    return same;
}

bool Test_ConfUnchanged() { return Conf_Unchanged(CurConf, DefConf); }

// ---- file-name helpers -------------------------------------------------------------------------
namespace {
bool checkExt(QString& fileName, const QString& lowerExt)
{
    if (!fileTitleOf(fileName).contains(QLatin1Char('.')))
        fileName = trimmedRight(fileName) + lowerExt;
    return endsInExt(fileName.trimmed(), lowerExt);
}
} // namespace

bool Check_DapExt(QString& fileName) { return checkExt(fileName, QStringLiteral(".dap")); }
bool Check_PolExt(QString& fileName) { return checkExt(fileName, QStringLiteral(".pol")); }

// ---- captions and commands ---------------------------------------------------------------------

bool Offer_SaveChangedConf()
{
    if (Test_ConfUnchanged())
        return true;
    if (platform::MsgBox(LangErr[69], platform::YesNo | platform::Question) != platform::AnsYes)
        return true;
    Save_Conf();
    // A save the user cancelled in its dialog, or that failed, leaves the edits unsaved.
    return Test_ConfUnchanged();
}

namespace {

// The editor's boxes read back into CurConf without messages; true when there is no editor to
// read or every box validated. A box that does not validate stops the reading, so the boxes after
// it are not compared: such a configuration counts as changed.
bool editorReadBack()
{
    const FileCommandHooks& h = fileCommandHooks();
    return !(editConfOpen() && h.getEditConf) || h.getEditConf(false);
}

// LangErr[69] with Yes, No and Cancel. Yes checks the entries with their messages (the first
// failed rule's message, the focus to its box) and saves as File > Save does. True when the
// caller may go on: No, or Yes and saved.
bool askSaveOrStay()
{
    const FileCommandHooks& h = fileCommandHooks();
    const int answer = platform::MsgBox(LangErr[69], platform::YesNoCancel | platform::Question);
    if (answer == platform::AnsNo)
        return true;
    if (answer != platform::AnsYes)
        return false;
    // Whatever keeps the edits from being saved keeps them where they are.
    if (h.getEditConf && !h.getEditConf(true))
        return false;
    Save_Conf();
    return Test_ConfUnchanged();
}

} // namespace

bool Offer_SaveBeforeExit()
{
    if (editorReadBack() && Test_ConfUnchanged())
        return true;
    return askSaveOrStay();
}

EditorCloseAnswer Offer_SaveBeforeEditorClose()
{
    const FileCommandHooks& h = fileCommandHooks();
    if (!h.getEditConf)
        return EditorCloseAnswer::Close;
    if (h.getEditConf(false))
        return Offer_SaveChangedConf() ? EditorCloseAnswer::Close : EditorCloseAnswer::CloseUnsaved;
    // An entry that does not validate: asked as a change, with Cancel to stay.
    return askSaveOrStay() ? EditorCloseAnswer::Close : EditorCloseAnswer::Stay;
}

QString EditConf_FileCaption(const QString& fileTitle)
{
    QString date;
    const TaggedValue& fd = CurConf.FileDate;
    if (fd.kind() == TaggedValue::Kind::Text) {
        date = fd.asText();
    } else if (fd.isNumeric()) {
        const QDate day = Date_FromDays(fd.number());
        if (day.isValid())
            date = QLocale().toString(day, QLocale::ShortFormat);
    }
    return LangCtrlText[63] + QStringLiteral(" - [") + LangCtrlText[94] + trimmedRight(fileTitle).toLower()
        + LangCtrlText[88] + date + QStringLiteral("]");
}

void form_main_mnuFilOpe_Click()
{
    const FileCommandHooks& h = fileCommandHooks();
    if (!Check_Password()) {
        // A refusal has been reported by the check; the command says so once more.
        if (PasswordCancelled != -1)
            exclamation(LangCtrlText[82]);
        return;
    }
    platform::SetBusy(true);
    const std::optional<QString> chosen = runFileDialog(true);
    if (!chosen) {
        platform::SetBusy(false);
        return;
    }
    FileDlgMode = -1;
    // A file that could not be read leaves the records, the editor and its caption as they were.
    if (form_OpenSave_Form_Load(*chosen)) {
        if (!editConfOpen() && h.openEditConf)
            h.openEditConf();
        platform::SetBusy(true);
        setEditCaptionFor(*chosen);
        if (h.clearEditConfLists)
            h.clearEditConfLists();
        if (h.fillEditConf)
            h.fillEditConf();
        if (h.getCustLinEnds)
            h.getCustLinEnds();
    }
    platform::SetBusy(false);
}

void form_main_mnuFilSav_Click()
{
    const FileCommandHooks& h = fileCommandHooks();
    if (h.getEditConf && !h.getEditConf(true))
        return;
    // An unchanged untitled configuration (the standard one a calibration left, the default) is
    // in no file the user chose: saying it is saved would be untrue, so Save asks for a name.
    if (Test_ConfUnchanged() && !ConfFileLastPath.isEmpty())
        exclamation(LangMsg[42]);
    else
        Save_Conf();
}

void form_main_mnuFilSas_Click()
{
    const FileCommandHooks& h = fileCommandHooks();
    if (h.getEditConf && !h.getEditConf(true))
        return;
    SaveAs_Conf();
}

} // namespace calvex
