#include "core/settings.h"

#include "core/settings_actions.h"

#include "platform/platform.h"
#include "core/numeric.h"
#include "core/password.h"
#include "core/shared_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

namespace calvex {

namespace {

QString& programFolderOverride()
{
    static QString f;
    return f;
}

QString withSeparator(const QString& folder)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

class Store {
public:
    Store() : s_(platform::services().settings), app_(EditionStrings.RegAppName), section_(QLatin1String(kSettingsSection)) {}
    QString get(const char* key, const QString& def = QString()) const
    {
        return s_ ? s_->Get(app_, section_, QLatin1String(key), def) : def;
    }
    bool save(const char* key, const QString& value) const
    {
        return s_ && s_->Save(app_, section_, QLatin1String(key), value);
    }

private:
    platform::SettingsStore* s_;
    QString app_;
    QString section_;
};

// One integer key: false when its value cannot be converted (into is then left as it was).
bool readInt(const Store& st, const char* key, std::int16_t& into, const QString& def = QString())
{
    const auto v = Settings_ToInt16(st.get(key, def));
    if (!v)
        return false;
    into = *v;
    return true;
}

// Steps 1 to 11 of reading: false as soon as a value cannot be converted.
bool readStored(const Store& st)
{
    AppSettingsRec& a = AppSettings;
    if (!readInt(st, "TemperatureUnit", a.TemperatureUnit) || !readInt(st, "ComPort", a.ComPort) ||
        !readInt(st, "Language", a.Language, QStringLiteral("0")))
        return false;
    a.ApplicationPath = Pad_ApplicationPath(st.get("ApplicationPath", Program_Folder()));

    QString pw = Trim_Blanks(st.get("Password"));
    if (Is_PlainPassword(pw)) {
        // A password an older installation kept in plain text: keep only its digest, at once.
        pw = Make_PasswordDigest(pw);
        st.save("Password", pw);
    }
    a.Password = pw;

    if (!readInt(st, "FiftyHz", a.FiftyHz) || !readInt(st, "Metric", a.Metric) ||
        !readInt(st, "TemperatureStandard", a.TemperatureStandard))
        return false;
    a.SaveDir = Trim_Blanks(st.get("SaveDir"));
    const auto first = Settings_ToBool(st.get("FirstTime"));
    if (!first)
        return false;
    a.FirstTime = *first;
    a.Version = st.get("Version");
    return true;
}

// The password to keep when everything else falls back to the defaults: a well-formed digest
// (or a plain password of an older installation, converted) survives a damaged neighbour key.
QString passwordSurvivingDefaults(const Store& st)
{
    const QString pw = Trim_Blanks(st.get("Password"));
    if (Is_PasswordDigest(pw))
        return pw;
    if (Is_PlainPassword(pw))
        return Make_PasswordDigest(pw);
    return QString();
}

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
    a.Password = passwordSurvivingDefaults(st);
    a.SaveDir = Program_Folder();
    a.FirstTime = true;
    a.Version = EditionStrings.AppVersion;
}

} // namespace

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
    static const QRegularExpression number(QStringLiteral("^[+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)$"));
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 40 || !number.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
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
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]{1,9}$"));
    if (whole.match(t).hasMatch())
        return t.toInt() != 0;
    return std::nullopt;
}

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
    return Trim_Blanks(folder).leftJustified(kAppPathWidth, QLatin1Char(' '));
}

QString Default_ApplicationPath() { return Pad_ApplicationPath(Program_Folder()); }

void Read_Settings()
{
    const Store st;
    if (!readStored(st)) {
        setDefaults(st);
        Save_SettingsOrTell();
        return;
    }
    if (AppSettings.Version != EditionStrings.AppVersion) {
        AppSettings.Version = EditionStrings.AppVersion;
        st.save("Version", AppSettings.Version);
    }
}

bool Save_Settings()
{
    const Store st;
    const AppSettingsRec& a = AppSettings;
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

void Reset_Settings() { programFolderOverride().clear(); }

} // namespace calvex
