/*
 * Reads the language index and a language text file from the application folder and checks each
 * file's size, bytes and stated length. It then writes the file's texts into the text tables
 * through the kFileGroups layout, which fixes which line fills which table entry. Menu captions
 * and tool tips are not kept in tables; they go out through the installed MenuTextSink and
 * ToolTipSink and are dropped when none is installed. Load_Language runs the whole sequence: the
 * index, then the defaults plus the file's texts, then the table-driven captions and check marks,
 * and last the saved setting and the help file. The writers build files in the same layout, so a
 * file they make reads back line for line.
 */
#include "core/language.h"

#include "platform/cp1252.h"
#include "platform/platform.h"
#include "core/default_texts.h"
#include "core/lang_tables.h"
#include "core/numeric.h"
#include "core/settings.h"
#include "core/settings_actions.h"
#include "core/shared_state.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <array>
#include <cmath>
#include <optional>

namespace calvex {

// Set only by Choose_HelpFile, to the language folder followed by a help file name; Reset_Language
// empties it.
QString AppHelpFile;

namespace {

// Not owned here: Set_MenuTextSink and Set_ToolTipSink install them, and Reset_Language drops
// both.
MenuTextSink* gMenuSink = nullptr;
ToolTipSink* gToolTipSink = nullptr;

// Index lines beyond this count are ignored.
constexpr int kMaxLanguageNames = 50;
constexpr char kIndexFileName[] = "LAN_IDX.TXT";
constexpr char kFallbackHelpFile[] = "LAN40_00.HTM";

// Lines of a byte buffer. A line ends at CR, at CR LF, or at the end of the buffer.
class LineReader {
public:
    // Keeps a reference, so the buffer must outlive the reader. Only CR ends a line, so a lone LF
    // stays inside the line's text.
    explicit LineReader(const QByteArray& bytes) : b_(bytes) {}
    bool atEnd() const { return pos_ >= b_.size(); }
    // The next line without its line end; reading at the end gives an empty line.
    QString next()
    {
        qsizetype i = pos_;
        while (i < b_.size() && b_[i] != '\r')
            ++i;
        // Each line is decoded from Windows-1252 on its own, from the read position up to the CR.
        const QString line = cp1252::Decode(b_.constData() + pos_, i - pos_);
        // The CR is skipped, and an LF right after it too. When nothing follows, the position
        // reaches the buffer's end, which is when atEnd turns true.
        if (i < b_.size()) {
            ++i;
            if (i < b_.size() && b_[i] == '\n')
                ++i;
        }
        pos_ = i;
        return line;
    }

private:
    const QByteArray& b_;
    qsizetype pos_ = 0;
};

// A file no larger than a language file may be, read whole; nothing when it cannot be read.
std::optional<QByteArray> readSmallFile(const QString& path)
{
    // Directories and missing paths are refused before any open is tried.
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The size is checked before reading and again on the bytes read. Asking for one byte past the
    // limit shows whether the file grew in between.
    if (f.size() > kMaxLanguageFileBytes)
        return std::nullopt;
    QByteArray bytes = f.read(kMaxLanguageFileBytes + 1);
    if (bytes.size() > kMaxLanguageFileBytes || f.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

// Text here only means no NUL byte anywhere; other control bytes pass.
bool looksLikeText(const QByteArray& bytes) { return !bytes.contains('\0'); }

// The file groups in the order of their lines: which entries of which table each fills.
struct FileGroup {
    const char* name; // the table's name, the label of its lines in a written file
    // Line k of the group fills table index first + k. LangErrCorr and LangCalZero start at 1, so
    // their entry 0 is never filled from a file and keeps its default.
    int first;
    int count;
    QString& (*entry)(std::size_t i); // nullptr: the menu captions
};
// Lines are matched to groups purely by position. Reordering a group or changing its count shifts
// every later text of every existing language file.
constexpr FileGroup kFileGroups[] = {
    {"LangMisc", 0, 11, [](std::size_t i) -> QString& { return LangMisc[i]; }},
    {"LangFieldCal", 0, 12, [](std::size_t i) -> QString& { return LangFieldCal[i]; }},
    {"LangVoltCal", 0, 9, [](std::size_t i) -> QString& { return LangVoltCal[i]; }},
    {"LangVoltOut", 0, 20, [](std::size_t i) -> QString& { return LangVoltOut[i]; }},
    {"LangLinErrF", 0, 1, [](std::size_t) -> QString& { return LangLinErrF; }},
    {"LangSensorErr", 0, 2, [](std::size_t i) -> QString& { return LangSensorErr[i]; }},
    {"LangLinErr", 0, 4, [](std::size_t i) -> QString& { return LangLinErr[i]; }},
    {"LangCaption", 0, 20, [](std::size_t i) -> QString& { return LangCaption[i]; }},
    {"LangMsg", 0, 52, [](std::size_t i) -> QString& { return LangMsg[i]; }},
    {"Menu", 0, static_cast<int>(deftext::kMenuTextCount), nullptr},
    {"LangCtrlText", 0, 131, [](std::size_t i) -> QString& { return LangCtrlText[i]; }},
    {"LangErr", 0, 117, [](std::size_t i) -> QString& { return LangErr[i]; }},
    {"LangPrint", 0, 30, [](std::size_t i) -> QString& { return LangPrint[i]; }},
    {"LangText", 0, 215, [](std::size_t i) -> QString& { return LangText[i]; }},
    {"LangErrCorr", 1, 19, [](std::size_t i) -> QString& { return LangErrCorr[i]; }},
    {"LangCalZero", 1, 2, [](std::size_t i) -> QString& { return LangCalZero[i]; }},
};

constexpr int fileGroupLines()
{
    int n = 0;
    for (const FileGroup& g : kFileGroups)
        n += g.count;
    return n;
}
// The counts are summed at compile time, so changing a group's count fails to build until
// kLanguageTextLines changes with it.
static_assert(fileGroupLines() == kLanguageTextLines, "the file groups must cover the text lines");

// Table groups write into their entry. The menu group turns the index into the item name from
// kMenuTexts and sends the caption; it is dropped when no sink is installed or the index lies past
// the menu texts.
void storeLine(const FileGroup& g, int k, const QString& text)
{
    const std::size_t index = static_cast<std::size_t>(g.first + k);
    if (g.entry) {
        g.entry(index) = text;
        return;
    }
    if (gMenuSink && index < deftext::kMenuTextCount)
        gMenuSink->SetMenuCaption(QString::fromLatin1(deftext::kMenuTexts[index].item), text);
}

// Line 1 of a language file: its length in bytes, as a whole number; nothing when it is none.
std::optional<double> statedLength(const QString& line)
{
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)(?:[eE][+-]?[0-9]{1,3})?$"));
    const QString t = Trim_Blanks(line);
    if (t.isEmpty() || t.size() > 40 || !number.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    // The value goes through single precision and is then rounded half to even: "1234.5" gives
    // 1234 and "1235.5" gives 1236. The caller compares the result with the buffer size.
    const float single = static_cast<float>(v);
    if (!std::isfinite(single))
        return std::nullopt;
    return num::RoundHalfEven(static_cast<double>(single));
}

void reportRejected()
{
    // The defaults are set first, so LangFieldCal[0] is shown in English.
    Set_DefaultTexts();
    platform::MsgBox(LangFieldCal[0], platform::OkOnly | platform::Exclamation);
}

// A tool-bar button or menu item and the table entry that gives its text.
struct TableText {
    const char* name;
    // Texts are fetched through a function at the time of use, so they show the tables as they
    // stand then.
    const QString& (*text)();
};
// Set_ToolTips sends these 15 buttons their tips, in this order.
constexpr TableText kToolTips[] = {
    {"Cmd_Open", []() -> const QString& { return LangCtrlText[39]; }},
    {"Cmd_Print", []() -> const QString& { return LangText[0]; }},
    {"Cmd_EdiConf", []() -> const QString& { return LangText[1]; }},
    {"Cmd_VieConf", []() -> const QString& { return LangText[2]; }},
    {"Cmd_VieInp", []() -> const QString& { return LangText[3]; }},
    {"Cmd_VieInOut", []() -> const QString& { return LangText[4]; }},
    {"Cmd_VieGau", []() -> const QString& { return LangText[5]; }},
    {"Cmd_VieBarg", []() -> const QString& { return LangText[6]; }},
    {"Cmd_VieSenS", []() -> const QString& { return LangText[7]; }},
    {"Cmd_VieLinp", []() -> const QString& { return LangText[8]; }},
    {"Cmd_InstrCal", []() -> const QString& { return LangCaption[18]; }},
    {"Cmd_FieldCal2", []() -> const QString& { return LangErrCorr[1]; }},
    {"Cmd_Misc", []() -> const QString& { return LangText[11]; }},
    {"Cmd_Help", []() -> const QString& { return LangText[12]; }},
    {"Cmd_Exit", []() -> const QString& { return LangText[13]; }},
};

// The menu items whose captions come from the tables once a language file has been read.
constexpr TableText kTableCaptions[] = {
    {"mnuFilExp", []() -> const QString& { return LangText[17]; }},
    {"mnuVieGau", []() -> const QString& { return LangText[189]; }},
    {"mnuVieBar", []() -> const QString& { return LangText[190]; }},
    {"mnuVieLin", []() -> const QString& { return LangText[191]; }},
    {"mnuMisSet", []() -> const QString& { return LangText[11]; }},
    {"mnuMisFieldCal", []() -> const QString& { return LangErrCorr[1]; }},
};

using MonthSet = std::array<const char*, 12>;
constexpr MonthSet kEnglishMonths = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
// Entry n - 1 serves language n for n from 1 to 6; Set_MonthNames gives every other number, 0
// among them, kEnglishMonths.
constexpr MonthSet kMonthSets[] = {
    // 1
    {"Januari", "Februari", "Mars", "April", "Maj", "Juni", "Juli", "Augusti", "September", "Oktober", "November",
     "December"},
    // 2
    {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober", "November",
     "Dezember"},
    // 3
    {"Tammikuu", "Helmikuu", "Maaliskuu", "Huhtikuu", "Toukokuu", "Kesäkuu", "Heinäkuu", "Elokuu", "Syyskuu",
     "Lokakuu", "Marraskuu", "Joulukuu"},
    // 4
    {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto", "Septiembre", "Octubre",
     "Noviembre", "Diciembre"},
    // 5
    {"Janvier", "Février", "Mars", "Avril", "Mai", "Juin", "Juillet", "Août", "Septembre", "Octobre", "Novembre",
     "Décembre"},
    // 6
    {"Januari", "Februari", "Maart", "April", "Mei", "Juni", "Juli", "Augustus", "September", "Oktober",
     "November", "December"},
};

} // namespace

void Set_MenuTextSink(MenuTextSink* sink) { gMenuSink = sink; }
void Set_ToolTipSink(ToolTipSink* sink) { gToolTipSink = sink; }
MenuTextSink* Menu_TextSink() { return gMenuSink; }
ToolTipSink* Tool_TipSink() { return gToolTipSink; }

// Example: the line Msg "Hello "  (two blanks after the closing quote) becomes Hello " after the
// quote and the trailing blanks go, then Hello with its inner blank once the closing quote is
// chopped.
QString Get_QuotedText(const QString& line)
{
    const qsizetype quote = line.indexOf(QLatin1Char('"'));
    QString t = quote < 0 ? line : line.mid(quote + 1);
    qsizetype end = t.size();
    // Only blanks after the closing quote are removed; blanks inside the quotes survive, and a
    // line with no closing quote keeps all of its text.
    while (end > 0 && t[end - 1] == QLatin1Char(' '))
        --end;
    t.truncate(end);
    if (t.endsWith(QLatin1Char('"')))
        t.chop(1);
    return t;
}

// Examples: 3 gives LAN40_03.TXT, 12 gives LAN40_12.TXT and 100 gives LAN40_100.TXT; a negative n
// gives an empty name.
QString Language_TextFileName(int n)
{
    if (n < 0)
        return QString();
    return (n < 10 ? QStringLiteral("LAN40_0") : QStringLiteral("LAN40_")) + QString::number(n) +
           QStringLiteral(".TXT");
}

// Same stem as Language_TextFileName, so 3 gives LAN40_03.HTM.
QString Language_HelpFileName(int n)
{
    if (n < 0)
        return QString();
    // The help of a language is an HTML document.
    return (n < 10 ? QStringLiteral("LAN40_0") : QStringLiteral("LAN40_")) + QString::number(n) +
           QStringLiteral(".HTM");
}

QString Language_Folder() { return Trim_Blanks(AppSettings.ApplicationPath); }

// Reading stops at 50 names or at the file's last line, whichever comes first. The names are
// buffered and written through Set_LangName only after the loop.
bool Read_LanguageIndex(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() > kMaxLanguageFileBytes || !looksLikeText(bytes))
        return false;
    LineReader reader(bytes);
    std::array<QString, kMaxLanguageNames> names;
    int i = 0;
    for (; i < kMaxLanguageNames; ++i) {
        const QString line = reader.next();
        // Example: "A\r\nB\r\n" yields only A, because reading B reaches the end.
        // Make_LanguageIndex therefore adds an empty closing line: "A\r\nB\r\n\r\n" yields A and
        // B.
        if (reader.atEnd())
            break; // the last line of a file is never taken
        names[static_cast<std::size_t>(i)] = Trim_Blanks(line);
    }
    for (int k = 0; k < i; ++k)
        Set_LangName(k, names[static_cast<std::size_t>(k)]);
    // The number of names stored; it is 0 for a file of a single line.
    LangNameCount = static_cast<std::int16_t>(i);
    return true;
}

// Every check that can reject the file comes before Set_DefaultTexts, so a rejected file leaves
// the tables untouched. Past that point the result is always Applied.
LanguageFileResult Apply_LanguageText(const QByteArray& bytes)
{
    if (bytes.size() < 10 || bytes.size() > kMaxLanguageFileBytes || !looksLikeText(bytes))
        return LanguageFileResult::Rejected;
    LineReader reader(bytes);
    const std::optional<double> length = statedLength(reader.next());
    // The stated length must equal the buffer size, so a truncated or lengthened file is refused.
    if (!length || *length != static_cast<double>(bytes.size()))
        return LanguageFileResult::Rejected;

    Set_DefaultTexts();
    // The texts, group after group; the last line of the file is never taken, and a file that
    // goes on after the last group starts again with the first.
    while (!reader.atEnd()) {
        // A file with too few lines stops mid-group, and every entry it does not reach keeps its
        // English default. Extra lines go round kFileGroups again and overwrite the texts stored
        // before.
        for (const FileGroup& g : kFileGroups) {
            for (int k = 0; k < g.count; ++k) {
                const QString line = reader.next();
                if (reader.atEnd())
                    return LanguageFileResult::Applied;
                storeLine(g, k, Get_QuotedText(line));
            }
        }
    }
    return LanguageFileResult::Applied;
}

std::optional<QByteArray> Make_EnglishLanguageText()
{
    // Resets the tables first, so the table groups write their defaults. Menu lines take their
    // caption from kMenuTexts through Expand, since menu captions are not held in a table.
    Set_DefaultTexts();
    QByteArray body;
    for (const FileGroup& g : kFileGroups) {
        for (int k = 0; k < g.count; ++k) {
            const std::size_t index = static_cast<std::size_t>(g.first + k);
            QString label;
            QString text;
            if (g.entry) {
                // A label such as LangMsg(3) comes before the quoted text; a reader drops
                // everything before the first quote.
                label = QLatin1String(g.name) + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
                text = g.entry(index);
            } else {
                label = QLatin1String(deftext::kMenuTexts[index].item);
                text = deftext::Expand(deftext::kMenuTexts[index].caption);
            }
            // A line can hold neither a line end nor a character the code page lacks.
            const QByteArray bytes = cp1252::Encode(text);
            // The text must survive an Encode and Decode round trip unchanged.
            if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) || cp1252::Decode(bytes) != text)
                return std::nullopt;
            body += cp1252::Encode(label) + " \"" + bytes + "\"\r\n";
        }
    }
    // The closing line, which a reader never takes.
    body += "END\r\n";
    // Line 1 states the length of the whole file, itself included.
    qsizetype total = body.size() + 3;
    while (QByteArray::number(total).size() + 2 + body.size() != total)
        total = QByteArray::number(total).size() + 2 + body.size();
    return QByteArray::number(total) + "\r\n" + body;
}

QByteArray Make_LanguageIndex(const QStringList& names)
{
    QByteArray out;
    for (const QString& n : names)
        out += cp1252::Encode(n) + "\r\n";
    return out + "\r\n"; // the closing line, never taken
}

// The file is opened only to test that it can be read, and f closes it at scope end. A negative n,
// or a file that cannot be opened, falls back to LAN40_00.HTM without checking that one.
void Choose_HelpFile(int n)
{
    const QString folder = Language_Folder();
    AppHelpFile = folder + Language_HelpFileName(n);
    QFile f(AppHelpFile);
    const bool readable = n >= 0 && QFileInfo(AppHelpFile).isFile() && f.open(QIODevice::ReadOnly);
    if (!readable)
        AppHelpFile = folder + QLatin1String(kFallbackHelpFile);
}

// Each failure reports and returns before the setting is saved, so AppSettings.Language and the
// help file change only after both files were applied.
void Load_Language(std::int16_t n)
{
    const QString folder = Language_Folder();

    const std::optional<QByteArray> index = readSmallFile(folder + QLatin1String(kIndexFileName));
    if (!index || !Read_LanguageIndex(*index)) {
        reportRejected();
        return;
    }

    const std::optional<QByteArray> text =
        n < 0 ? std::nullopt : readSmallFile(folder + Language_TextFileName(n));
    if (!text || Apply_LanguageText(*text) == LanguageFileResult::Rejected) {
        reportRejected();
        return;
    }

    if (gMenuSink) {
        // These captions read table entries, so they are sent only after the file's texts are
        // stored.
        for (const TableText& c : kTableCaptions)
            gMenuSink->SetMenuCaption(QString::fromLatin1(c.name), c.text());
        // Item 0's mark is cleared, then item n is marked when it lies among the 13 language menu
        // items.
        gMenuSink->SetLanguageChecked(0, false);
        if (n < kLanguageMenuItems)
            gMenuSink->SetLanguageChecked(n, true);
    }

    AppSettings.Language = n;
    Save_SettingsOrTell();
    Choose_HelpFile(n);
}

void Set_ToolTips()
{
    // The texts are read from the tables at this moment, so calling this after Load_Language shows
    // the current language.
    if (!gToolTipSink)
        return;
    for (const TableText& t : kToolTips)
        gToolTipSink->SetToolTip(QString::fromLatin1(t.name), t.text());
}

void Set_MonthNames(std::int16_t n)
{
    const MonthSet& set =
        (n >= 1 && n <= static_cast<int>(std::size(kMonthSets))) ? kMonthSets[n - 1] : kEnglishMonths;
    // Slot 0 is left empty so that the months sit at 1 to 12.
    MonthName[0].clear();
    for (std::size_t m = 0; m < 12; ++m)
        MonthName[m + 1] = QString::fromUtf8(set[m]);
}

void Reset_Language()
{
    // The sinks are dropped without being told; the language names are cleared, but the text
    // tables keep their texts.
    gMenuSink = nullptr;
    gToolTipSink = nullptr;
    AppHelpFile.clear();
    Clear_LangNames();
}

} // namespace calvex
