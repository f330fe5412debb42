/*
 * Reads and writes the user settings in AppSettings through the platform's settings store, and
 * works out the program's folders and files. A private Store wraps that store with the edition's
 * application name and the settings section, and gives defaults when no store exists.
 * Read_Settings converts each stored text with Settings_ToInt16 or Settings_ToBool. The first
 * value that fails to convert makes every member take its default, and the whole set is written at
 * once. Save_Settings writes all keys back as text. Program_Folder, which a test override can
 * replace, underlies Data_Folder and so the default ApplicationPath.
 */
#include "core/settings.h"

#include "core/settings_actions.h"

#include "platform/platform.h"
#include "core/numeric.h"
#include "core/password.h"
#include "core/shared_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QRegularExpression>

namespace calvex {

namespace {

// Function-local static holding the folder that Set_ProgramFolder sets; empty means no override,
// and Reset_Settings empties it again.
QString& programFolderOverride()
{
    static QString f;
    return f;
}

// Appends one '/' unless the text already ends in one, so 'C:/data' and 'C:/data/' both give
// 'C:/data/'.
QString withSeparator(const QString& folder)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

// Binds every call to the edition's application name and the settings section. s_ may be null;
// each read then gives its default (the given def, empty text or nullopt) and each save or
// contains gives false.
class Store {
public:
    // The application name is copied from EditionStrings when the Store is made, so a Store made
    // before Init_Edition uses an empty name; each public function builds a fresh Store.
    Store() : s_(platform::services().settings), app_(EditionStrings.RegAppName), section_(QLatin1String(kSettingsSection)) {}
    QString get(const char* key, const QString& def = QString()) const
    {
        return s_ ? s_->Get(app_, section_, QLatin1String(key), def) : def;
    }
    bool save(const char* key, const QString& value) const
    {
        return s_ && s_->Save(app_, section_, QLatin1String(key), value);
    }
    std::optional<QString> line(const char* key) const
    {
        return s_ ? s_->GetLine(app_, section_, QLatin1String(key)) : std::nullopt;
    }
    bool contains(const char* key) const { return s_ && s_->Contains(app_, section_, QLatin1String(key)); }
    // The installation-wide entry of the key ("" when there is none).
    QString system(const char* key) const { return s_ ? s_->GetSystem(app_, section_, QLatin1String(key)) : QString(); }

private:
    platform::SettingsStore* s_;
    QString app_;
    QString section_;
};

// One integer key: false when its value cannot be converted (into is then left as it was).
bool readInt(const Store& st, const char* key, std::int16_t& into, const QString& def = QString())
{
    // A missing key reads as def; with the default empty def, that text fails the conversion, so a
    // missing key counts as damaged.
    const auto v = Settings_ToInt16(st.get(key, def));
    if (!v)
        return false;
    into = *v;
    return true;
}

// A value the store holds for Password but cannot give as one text: damaged, never "no password".
constexpr char kUnreadablePassword[] = "(unreadable)";

// The stored password, taken as the raw text of its line (a comma, a semicolon, a quote or a
// backslash in a hand-written password is part of it). A password that an older installation
// kept in plain text is turned into its digest (converted is then set); a digest, "no password"
// and a damaged value are kept as they are, so a damaged one never opens the gate unasked.
QString storedPassword(const Store& st, bool* converted)
{
    const std::optional<QString> line = st.line("Password");
    // After a nullopt line, contains tells the two cases apart: a key that exists gives the marker
    // text, and a missing key gives '' (no password).
    if (!line)
        return st.contains("Password") ? QString::fromLatin1(kUnreadablePassword) : QString();
    const QString pw = Trim_Blanks(*line);
    if (Is_NoPassword(pw))
        return QString();
    if (!Is_PlainPassword(pw))
        return pw;
    *converted = true;
    // Only this branch sets *converted; the caller decides whether to write the digest back.
    return Make_PasswordDigest(pw);
}

// Steps 1 to 11 of reading: false as soon as a value cannot be converted.
bool readStored(const Store& st)
{
    AppSettingsRec& a = AppSettings;
    // Only Language defaults to '0', so a store without it still reads. A missing TemperatureUnit,
    // ComPort, FiftyHz, Metric or TemperatureStandard fails the read, and that is how a first run
    // with an empty store falls to setDefaults.
    if (!readInt(st, "TemperatureUnit", a.TemperatureUnit) || !readInt(st, "ComPort", a.ComPort) ||
        !readInt(st, "Language", a.Language, QStringLiteral("0")))
        return false;
    a.ApplicationPath = Pad_ApplicationPath(st.get("ApplicationPath", Data_Folder()));

    // The password is read, and written back if converted, before the remaining keys are checked,
    // so the digest is stored even when a later value turns out damaged.
    bool converted = false;
    a.Password = storedPassword(st, &converted);
    if (converted)
        st.save("Password", a.Password); // the plain text must not stay in the store

    if (!readInt(st, "FiftyHz", a.FiftyHz) || !readInt(st, "Metric", a.Metric) ||
        !readInt(st, "TemperatureStandard", a.TemperatureStandard))
        return false;
    // SaveDir and Version may be missing; '' is kept, and Save_Folder falls back to the default
    // folder for an empty SaveDir.
    a.SaveDir = Trim_Blanks(st.get("SaveDir"));
    // A missing or unrecognised FirstTime, such as 'yes', fails the whole read.
    const auto first = Settings_ToBool(st.get("FirstTime"));
    if (!first)
        return false;
    a.FirstTime = *first;
    a.Version = st.get("Version");
    return true;
}

// Sets each member to its default but keeps the password from the store, so a failed read never
// drops a password the store still holds. Writes nothing itself.
void setDefaults(const Store& st)
{
    AppSettingsRec& a = AppSettings;
    a.Metric = -1;
    a.FiftyHz = 1;
    a.TemperatureStandard = 1;
    a.TemperatureUnit = 1;
    a.ComPort = 0;
    a.Language = 0;
    a.ApplicationPath = Default_ApplicationPath();
    bool converted = false; // written with the defaults below
    a.Password = storedPassword(st, &converted);
    a.SaveDir = Default_SaveFolder();
    a.FirstTime = true;
    a.Version = EditionStrings.AppVersion;
}

} // namespace

// Removes only spaces, unlike QString::trimmed, which also strips tabs and line breaks; '  a b '
// gives 'a b', and a text of blanks gives ''.
QString Trim_Blanks(const QString& text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text[b] == QLatin1Char(' '))
        ++b;
    while (e > b && text[e - 1] == QLatin1Char(' '))
        --e;
    return text.mid(b, e - b);
}

std::optional<std::int16_t> Settings_ToInt16(const QString& text)
{
    // Plain decimal only: an optional sign, then digits with an optional fraction, or a bare
    // fraction such as '.5'. Exponents, hex and inner blanks do not match.
    static const QRegularExpression number(QStringLiteral("^[+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)$"));
    const QString t = text.trimmed();
    // Texts longer than 40 characters are refused before parsing, even when they match the
    // pattern.
    if (t.isEmpty() || t.size() > 40 || !number.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    // Rounding comes before the range test: 2.5 gives 2 and 3.5 gives 4, 32767.5 rounds to 32768
    // and is refused, and -32768.4 gives -32768.
    const double r = num::RoundHalfEven(v);
    if (r < -32768.0 || r > 32767.0)
        return std::nullopt;
    return static_cast<std::int16_t>(r);
}

std::optional<bool> Settings_ToBool(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // At most nine digits, so toInt cannot overflow. '-1' gives true and '0' false, while '1.0' or
    // '' give nullopt.
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]{1,9}$"));
    if (whole.match(t).hasMatch())
        return t.toInt() != 0;
    return std::nullopt;
}

// Priority: the override, then the current directory while no QCoreApplication exists
// (applicationDirPath needs one), then the executable's directory.
QString Program_Folder()
{
    const QString& o = programFolderOverride();
    if (!o.isEmpty())
        return withSeparator(o);
    if (!QCoreApplication::instance())
        return withSeparator(QDir::currentPath());
    return withSeparator(QCoreApplication::applicationDirPath());
}

void Set_ProgramFolder(const QString& folder) { programFolderOverride() = folder; }

QString Pad_ApplicationPath(const QString& folder)
{
    // leftJustified pads but does not cut, so a 60-character folder stays 60 long; '  /opt/x '
    // becomes '/opt/x' followed by 44 blanks.
    return Trim_Blanks(folder).leftJustified(kAppPathWidth, QLatin1Char(' '));
}

QString Data_Folder()
{
    const QString program = Program_Folder();
    const QString index = QStringLiteral("LAN_IDX.TXT");
    if (QFileInfo::exists(program + index))
        return program;
    // cleanPath folds the '..' away, so a program folder '/usr/bin/' leads to a folder under
    // '/usr/share/'.
    const QString installed = QDir::cleanPath(program + QStringLiteral("../share/calvex")) + QLatin1Char('/');
    if (QFileInfo::exists(installed + index))
        return installed;
    // When neither folder has the index file, the program folder is still returned, so callers
    // always get a folder.
    return program;
}

QString Default_ApplicationPath() { return Pad_ApplicationPath(Data_Folder()); }

QString Default_SaveFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents location counts only when it is reported and exists as a directory.
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return withSeparator(documents);
    return withSeparator(QDir::homePath());
}

// A SaveDir of blanks only counts as empty.
QString Save_Folder()
{
    const QString folder = Trim_Blanks(AppSettings.SaveDir);
    return folder.isEmpty() ? Default_SaveFolder() : folder;
}

QString User_DataFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty()) // no home folder at all
        folder = QDir::homePath();
    return withSeparator(folder);
}

QString Database_FilePath() { return User_DataFolder() + EditionStrings.DbFileName; }

QString CalRef_FilePath()
{
    QString path = Trim_Blanks(Store().get(kCalRefFileKey));
    if (path.isEmpty())
        path = QString::fromLatin1(kCalRefFileDefault);
    // absoluteFilePath leaves an absolute key value as it is and resolves a relative one against
    // Data_Folder(); 'ref/a.txt' becomes Data_Folder() + 'ref/a.txt'.
    return QDir(Data_Folder()).absoluteFilePath(path);
}

QString Support_Address()
{
    const Store st;
    // Each source is trimmed and skipped when blank, and the user's entry wins over the
    // installation-wide one.
    if (const QString user = st.get(kSupportAddressKey).trimmed(); !user.isEmpty())
        return user;
    if (const QString system = st.system(kSupportAddressKey).trimmed(); !system.isEmpty())
        return system;
    return EditionStrings.SupportAddress;
}

void Read_Settings()
{
    const Store st;
    // Any conversion failure throws away every value read so far, not just the bad one. The full
    // default set is then written, and a refusing store is reported once.
    if (!readStored(st)) {
        setDefaults(st);
        Save_SettingsOrTell();
        return;
    }
    // Only Version is written here; the other values that read well are not rewritten.
    if (AppSettings.Version != EditionStrings.AppVersion) {
        AppSettings.Version = EditionStrings.AppVersion;
        st.save("Version", AppSettings.Version);
    }
}

bool Save_Settings()
{
    const Store st;
    const AppSettingsRec& a = AppSettings;
    // The &= does not short-circuit, so every key is still tried after a refused one; the result
    // is false if any save failed.
    bool ok = true;
    ok &= st.save("TemperatureUnit", QString::number(a.TemperatureUnit));
    ok &= st.save("ComPort", QString::number(a.ComPort));
    ok &= st.save("Language", QString::number(a.Language));
    ok &= st.save("ApplicationPath", Pad_ApplicationPath(a.ApplicationPath));
    ok &= st.save("Password", a.Password);
    ok &= st.save("FiftyHz", QString::number(a.FiftyHz));
    ok &= st.save("Metric", QString::number(a.Metric));
    ok &= st.save("TemperatureStandard", QString::number(a.TemperatureStandard));
    ok &= st.save("SaveDir", a.SaveDir);
    ok &= st.save("FirstTime", a.FirstTime ? QStringLiteral("True") : QStringLiteral("False"));
    ok &= st.save("Version", a.Version);
    return ok;
}

// Only the program-folder override is dropped; AppSettings itself is reset by Reset_SharedState.
void Reset_Settings() { programFolderOverride().clear(); }

} // namespace calvex
