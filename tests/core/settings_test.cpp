/*
 * These tests run Read_Settings and Save_Settings against the fake settings store from
 * test::fakes(). They check which of the eleven keys get written on a first run, on a damaged
 * value, on another version and on a plain password, and how integer and boolean texts convert.
 * SetUp fills the edition strings and replaces the program folder, so the default ApplicationPath
 * is known in advance. The helpers put, stored and has all build the key the same way, from the
 * edition's RegAppName, the "Settings" section and the key name. The last test plugs in the
 * Qt-backed store to check that the password comes from the raw text of its INI line.
 */
#include "platform/platform.h"
#include "core/password.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "support/fakes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <gtest/gtest.h>

using namespace calvex;

namespace {

// The folder given to Set_ProgramFolder with a trailing slash added. The tests expect the default
// ApplicationPath to be this text padded with blanks to 50 characters.
const QString kFolder = QStringLiteral("/opt/calvex/bin/");

class SettingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Must run before path() is used, since path() reads EditionStrings.RegAppName; the
        // expected Version also comes from EditionStrings.AppVersion.
        Init_Edition();
        // Passed without a trailing slash; the expectations built from kFolder show the reader
        // adds one.
        Set_ProgramFolder(QStringLiteral("/opt/calvex/bin"));
    }
    // This is one shared fake, so its values and its saves counter carry over between loop
    // iterations unless a test clears or resets them.
    test::FakeSettings& store() { return test::fakes().settings; }
    QString path(const char* key) const
    {
        return test::FakeSettings::Path(EditionStrings.RegAppName, QStringLiteral("Settings"), QLatin1String(key));
    }
    // Writes straight into the fake's map and is not counted in saves, so saves only counts writes
    // made by the code under test.
    void put(const char* key, const QString& value) { store().values.insert(path(key), value); }
    QString stored(const char* key) { return store().values.value(path(key)); }
    bool has(const char* key) { return store().values.contains(path(key)); }

    // A complete, valid set of settings as a previous run of this version left them.
    void putValid()
    {
        put("TemperatureUnit", QStringLiteral("0"));
        put("ComPort", QStringLiteral("3"));
        put("Language", QStringLiteral("2"));
        // Stored padded, the way Save_Settings writes it, so reading this value gives no reason to
        // rewrite it.
        put("ApplicationPath", Pad_ApplicationPath(QStringLiteral("/srv/calvex/")));
        put("Password", digest);
        put("FiftyHz", QStringLiteral("0"));
        put("Metric", QStringLiteral("0"));
        put("TemperatureStandard", QStringLiteral("0"));
        put("SaveDir", QStringLiteral("/home/tech/conf/"));
        put("FirstTime", QStringLiteral("False"));
        // Equal to the running version, so Read_Settings has no version key to rewrite.
        put("Version", EditionStrings.AppVersion);
    }
    // Computed once per fixture object. It is both the stored password and the password expected
    // to survive a reset.
    const QString digest = Make_PasswordDigest(QStringLiteral("Secret1"), 1000);
};

// The members as a first run or a reset leaves them. Only the password is a parameter, because a
// reset keeps a well-formed password: empty on a first run, the digest after a reset.
void expectDefaults(const QString& password)
{
    const AppSettingsRec& a = AppSettings;
    EXPECT_EQ(a.Metric, -1);
    EXPECT_EQ(a.FiftyHz, 1);
    EXPECT_EQ(a.TemperatureStandard, 1);
    EXPECT_EQ(a.TemperatureUnit, 1);
    EXPECT_EQ(a.ComPort, 0);
    EXPECT_EQ(a.Language, 0);
    // The program folder padded with blanks to 50 characters, the same form Save_Settings writes.
    EXPECT_EQ(a.ApplicationPath, kFolder.leftJustified(50, QLatin1Char(' ')));
    EXPECT_EQ(a.Password, password);
    // The saving folder is the user's, never the program's.
    EXPECT_EQ(a.SaveDir, Default_SaveFolder());
    EXPECT_NE(a.SaveDir, kFolder);
    EXPECT_TRUE(a.FirstTime);
    // Set to the running version even after a reset.
    EXPECT_EQ(a.Version, EditionStrings.AppVersion);
}

} // namespace

TEST_F(SettingsTest, FirstRunWritesEveryDefault)
{
    Read_Settings();
    expectDefaults(QString());
    struct Key { const char* key; QString value; };
    // The exact stored texts. Booleans are written as "True"/"False", numbers in decimal, and the
    // Password key exists but holds empty text.
    const Key keys[] = {{"TemperatureUnit", "1"}, {"ComPort", "0"}, {"Language", "0"},
                        {"ApplicationPath", kFolder.leftJustified(50, QLatin1Char(' '))},
                        {"Password", ""}, {"FiftyHz", "1"}, {"Metric", "-1"}, {"TemperatureStandard", "1"},
                        {"SaveDir", Default_SaveFolder()}, {"FirstTime", "True"}, {"Version", "4.32.01"}};
    for (const Key& k : keys) {
        EXPECT_TRUE(has(k.key)) << k.key;
        EXPECT_EQ(stored(k.key), k.value) << k.key;
    }
    // Exactly eleven entries, so nothing beyond the listed keys is written.
    EXPECT_EQ(store().values.size(), 11);
}

TEST_F(SettingsTest, ValidSettingsAreReadWithoutWriting)
{
    putValid();
    Read_Settings();
    const AppSettingsRec& a = AppSettings;
    EXPECT_EQ(a.TemperatureUnit, 0);
    EXPECT_EQ(a.ComPort, 3);
    EXPECT_EQ(a.Language, 2);
    EXPECT_EQ(a.ApplicationPath, QStringLiteral("/srv/calvex/").leftJustified(50, QLatin1Char(' ')));
    EXPECT_EQ(a.Password, digest);
    EXPECT_EQ(a.FiftyHz, 0);
    EXPECT_EQ(a.Metric, 0);
    EXPECT_EQ(a.TemperatureStandard, 0);
    EXPECT_EQ(a.SaveDir, QStringLiteral("/home/tech/conf/"));
    EXPECT_FALSE(a.FirstTime);
    // No write at all: a complete, current set of values is only read.
    EXPECT_EQ(store().saves, 0);
}

// One damaged key resets every member and writes them all, but keeps a well-formed password.
TEST_F(SettingsTest, DamagedKeyResetsEverythingButThePassword)
{
    // The cases cover non-numbers, empty text, values outside 16 bits (70000, -32769), a decimal
    // comma, hex, and non-boolean text for FirstTime. Each must count as damaged.
    struct Case { const char* key; const char* value; };
    const Case cases[] = {
        {"TemperatureUnit", "abc"}, {"TemperatureUnit", ""},  {"ComPort", "70000"},   {"ComPort", "-32769"},
        {"Language", "x1"},         {"FiftyHz", "1,5"},       {"Metric", "0x10"},      {"TemperatureStandard", "ITS"},
        {"FirstTime", "maybe"},     {"FirstTime", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        store().values.clear();
        // The record is reset too, so a member the reader fails to set cannot pass by keeping an
        // earlier case's value.
        AppSettings = AppSettingsRec{};
        putValid();
        put(c.key, QLatin1String(c.value));
        Read_Settings();
        expectDefaults(digest);
        // The store holds the defaults, so the reset was written back and not only held in memory.
        EXPECT_EQ(stored("ComPort"), QStringLiteral("0"));
        EXPECT_EQ(stored("FirstTime"), QStringLiteral("True"));
        EXPECT_EQ(stored("Password"), digest);
    }
}

TEST_F(SettingsTest, MissingKeysWithDefaultsOrTextCauseNoReset)
{
    struct Case { const char* key; };
    // These four keys may be absent without a reset. The damaged-key test shows that for other
    // keys even an empty value resets.
    const Case cases[] = {{"SaveDir"}, {"Password"}, {"Language"}, {"ApplicationPath"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        store().values.clear();
        // Reset each round because the counter adds up across iterations.
        store().saves = 0;
        putValid();
        store().values.remove(path(c.key));
        Read_Settings();
        // ComPort stays at the stored 3 and not the default 0, so no reset happened.
        EXPECT_EQ(AppSettings.ComPort, 3);
        EXPECT_EQ(store().saves, 0);
    }
    // What each missing key reads as.
    store().values.remove(path("SaveDir"));
    store().values.remove(path("Password"));
    store().values.remove(path("Language"));
    store().values.remove(path("ApplicationPath"));
    Read_Settings();
    // A missing SaveDir reads as empty text, unlike a first run, which writes Default_SaveFolder.
    EXPECT_EQ(AppSettings.SaveDir, QString());
    EXPECT_EQ(AppSettings.Password, QString());
    EXPECT_EQ(AppSettings.Language, 0);
    // A missing ApplicationPath falls back to the padded program folder.
    EXPECT_EQ(AppSettings.ApplicationPath, kFolder.leftJustified(50, QLatin1Char(' ')));
}

TEST_F(SettingsTest, OtherVersionRewritesOnlyTheVersionKey)
{
    // Compared as exact text: a trailing blank, an empty value and a missing key all count as
    // another version.
    const char* versions[] = {"4.31.07", "4.32.01 ", "", nullptr};
    for (const char* v : versions) {
        SCOPED_TRACE(v ? v : "(missing)");
        store().values.clear();
        putValid();
        if (v)
            put("Version", QLatin1String(v));
        else
            store().values.remove(path("Version"));
        // Reset after the previous round's version write, so this round counts only its own saves.
        store().saves = 0;
        Read_Settings();
        EXPECT_EQ(store().saves, 1);
        EXPECT_EQ(stored("Version"), QStringLiteral("4.32.01"));
        EXPECT_EQ(AppSettings.Version, QStringLiteral("4.32.01"));
        // The other values are kept, so another version is no reason to reset.
        EXPECT_EQ(AppSettings.ComPort, 3);
    }
}

TEST_F(SettingsTest, PlainPasswordIsConvertedAndRewrittenAtOnce)
{
    putValid();
    // The blanks around the text are not part of the password: the digest verifies against
    // "Secret1" without them.
    put("Password", QStringLiteral("  Secret1 "));
    Read_Settings();
    EXPECT_TRUE(Is_PasswordDigest(AppSettings.Password));
    EXPECT_EQ(stored("Password"), AppSettings.Password);
    EXPECT_EQ(store().saves, 1); // the password key only
    EXPECT_TRUE(Verify_PasswordDigest(QStringLiteral("Secret1"), stored("Password")));
    // Letter case matters.
    EXPECT_FALSE(Verify_PasswordDigest(QStringLiteral("secret1"), stored("Password")));
}

TEST_F(SettingsTest, PasswordKeptOrDroppedOnReset)
{
    struct Case { QString password; bool kept; bool digestAfter; };
    const Case cases[] = {
        {digest, true, true},                           // well-formed digest survives
        {QStringLiteral("abc"), true, true},             // plain password of an older installation, converted
        {QStringLiteral("pbkdf2-sha256$12$xx$yy"), true, false},  // damaged: kept, so the gate says so
        {QStringLiteral("0"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password.toStdString());
        store().values.clear();
        putValid();
        put("Password", c.password);
        // An unparseable Metric forces the reset, so each case shows what the reset does with its
        // password.
        put("Metric", QStringLiteral("mm"));
        Read_Settings();
        // ComPort back at 0 proves the reset ran.
        EXPECT_EQ(AppSettings.ComPort, 0);
        EXPECT_EQ(Is_PasswordDigest(AppSettings.Password), c.digestAfter);
        if (!c.kept) {
            EXPECT_EQ(AppSettings.Password, QString());
        }
        // Whatever the reset keeps, or drops to empty, is also what gets written back.
        EXPECT_EQ(stored("Password"), AppSettings.Password);
    }
}

TEST_F(SettingsTest, IntegerAndBooleanConversions)
{
    struct IntCase { const char* text; std::optional<int> value; };
    // For integers: blanks are trimmed, a plus sign is accepted, and the range is the signed 16
    // bits. Fractions round halves to even (1.5→2, 2.5→2). Exponents, hex, inner blanks and a lone
    // sign are rejected.
    const IntCase ints[] = {{"1", 1},          {"0", 0},          {"-1", -1},         {" 12 ", 12},
                            {"+7", 7},         {"32767", 32767},  {"-32768", -32768}, {"32768", std::nullopt},
                            {"-32769", std::nullopt}, {"70000", std::nullopt}, {"1.5", 2}, {"2.5", 2},
                            {"", std::nullopt}, {"  ", std::nullopt}, {"abc", std::nullopt}, {"1e3", std::nullopt},
                            {"0x10", std::nullopt}, {"1 2", std::nullopt}, {"-", std::nullopt}};
    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.text);
        const auto v = Settings_ToInt16(QLatin1String(c.text));
        // Presence is compared first, so an expected nullopt is never dereferenced.
        EXPECT_EQ(v.has_value(), c.value.has_value());
        if (v && c.value) {
            EXPECT_EQ(*v, *c.value);
        }
    }
    struct BoolCase { const char* text; std::optional<bool> value; };
    // For booleans: "True"/"False" in any case with blanks trimmed, plus "-1" and "0". Other
    // texts, including a prefix such as "Tru", give nullopt.
    const BoolCase bools[] = {{"True", true},  {"False", false}, {"true", true},         {"FALSE", false},
                              {" True ", true}, {"-1", true},     {"0", false},           {"yes", std::nullopt},
                              {"", std::nullopt}, {"Tru", std::nullopt}};
    for (const BoolCase& c : bools) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Settings_ToBool(QLatin1String(c.text)), c.value);
    }
}

TEST_F(SettingsTest, SaveWritesEveryKeyInItsFormat)
{
    AppSettingsRec& a = AppSettings;
    a.TemperatureUnit = 0;
    a.ComPort = 15;
    a.Language = 12;
    a.ApplicationPath = QStringLiteral("/data/");
    a.Password = digest;
    a.FiftyHz = 1;
    a.Metric = -1;
    a.TemperatureStandard = 0;
    // Blanks around SaveDir are written as they are; only ApplicationPath is padded.
    a.SaveDir = QStringLiteral(" /x/ ");
    a.FirstTime = false;
    a.Version = QStringLiteral("4.32.01");
    EXPECT_TRUE(Save_Settings());
    struct Key { const char* key; QString value; };
    const Key keys[] = {{"TemperatureUnit", "0"}, {"ComPort", "15"}, {"Language", "12"},
                        {"ApplicationPath", QStringLiteral("/data/").leftJustified(50, QLatin1Char(' '))},
                        {"Password", digest}, {"FiftyHz", "1"}, {"Metric", "-1"}, {"TemperatureStandard", "0"},
                        {"SaveDir", " /x/ "}, {"FirstTime", "False"}, {"Version", "4.32.01"}};
    for (const Key& k : keys)
        EXPECT_EQ(stored(k.key), k.value) << k.key;
    // One save per key, eleven in all.
    EXPECT_EQ(store().saves, 11);

    // Makes the fake report failure, which Save_Settings passes on as false.
    store().failSaves = true;
    EXPECT_FALSE(Save_Settings());
}

// Install folders are often longer than 50 characters: the path is padded, never cut.
TEST_F(SettingsTest, ApplicationPathIsPaddedButNeverCut)
{
    const QString longFolder = QStringLiteral("/home/technician/applications/calvex-4.32/installation/bin");
    // Guards that the folder plus its slash really is longer than 50 characters, so the uncut case
    // is exercised.
    ASSERT_GT(longFolder.size() + 1, 50);
    Set_ProgramFolder(longFolder);
    Read_Settings();
    EXPECT_EQ(AppSettings.ApplicationPath, longFolder + QLatin1Char('/'));
    EXPECT_EQ(stored("ApplicationPath"), longFolder + QLatin1Char('/'));

    // A value written by Save_Settings reads back as the folder once its blanks are removed.
    store().values.clear();
    putValid();
    // Three blanks, twelve characters, three blanks. The reader gives a 50-character value whose
    // Trim_Blanks is the folder, and saving it writes the same text back.
    put("ApplicationPath", QStringLiteral("   /srv/calvex/   "));
    Read_Settings();
    EXPECT_EQ(AppSettings.ApplicationPath.size(), 50);
    EXPECT_EQ(Trim_Blanks(AppSettings.ApplicationPath), QStringLiteral("/srv/calvex/"));
    ASSERT_TRUE(Save_Settings());
    EXPECT_EQ(stored("ApplicationPath"), AppSettings.ApplicationPath);

    // Without a replacement the program's folder is the executable's own.
    Set_ProgramFolder(QString());
    // The application directory gets the same trailing slash as a replaced folder.
    EXPECT_EQ(Program_Folder(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
}

// The password is the raw text of its line in the settings file: a hand-written plain password
// holding characters the store reads as list, comment, quote or escape survives as typed, and a
// digest the program wrote reads back as written.
TEST_F(SettingsTest, PasswordReadAsTheRawTextOfItsLine)
{
    // InstallQtServices replaces every service. The saved set is restored and only the Qt settings
    // store is taken over, so the other services stay as they were.
    platform::Services saved = platform::services();
    platform::InstallQtServices();
    platform::SettingsStore* qt = platform::services().settings;
    platform::services() = saved;
    platform::services().settings = qt;

    QString file;
    {
        // Used only to learn the INI file path for user scope; the block destroys the object
        // before the file is written by hand.
        QSettings s(QSettings::IniFormat, QSettings::UserScope, EditionStrings.RegAppName, EditionStrings.RegAppName);
        file = s.fileName();
    }
    // Creates the folder so that opening the file for writing succeeds.
    QDir().mkpath(QFileInfo(file).absolutePath());
    const QString digestWritten = Make_PasswordDigest(QStringLiteral("x=y"), 1000);
    struct Case { QByteArray line; QString password; };
    // Commas, quotes, semicolons, "@@" and backslashes are kept literally. A line fully wrapped in
    // quotes loses only its outer quotes.
    const Case cases[] = {
        {"abc,def", QStringLiteral("abc,def")}, {"\"ab\"cd", QStringLiteral("\"ab\"cd")},
        {"ab;cd", QStringLiteral("ab;cd")},     {"@@x", QStringLiteral("@@x")},
        {"a\\b\\c", QStringLiteral("a\\b\\c")}, {"\"abc,def\"", QStringLiteral("abc,def")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Each line is a complete settings set, so the password handling is tested after a normal
        // read.
        f.write("[Settings]\nTemperatureUnit=1\nComPort=0\nLanguage=0\nPassword=" + c.line +
                "\nFiftyHz=1\nMetric=-1\nTemperatureStandard=1\nSaveDir=/tmp\nFirstTime=False\nVersion=x\n");
        f.close();
        Read_Settings();
        // Each plain password read from the line is turned into a digest at once.
        ASSERT_TRUE(Is_PasswordDigest(AppSettings.Password));
        EXPECT_TRUE(Verify_PasswordDigest(c.password, AppSettings.Password));
        // What the store now holds is the digest itself, read back the same way.
        EXPECT_EQ(qt->GetLine(EditionStrings.RegAppName, QStringLiteral("Settings"), QStringLiteral("Password")),
                  AppSettings.Password);
    }
    // A digest written through the store comes back whole; two Password lines are no one text.
    ASSERT_TRUE(qt->Save(EditionStrings.RegAppName, QStringLiteral("Settings"), QStringLiteral("Password"),
                         digestWritten));
    EXPECT_EQ(qt->GetLine(EditionStrings.RegAppName, QStringLiteral("Settings"), QStringLiteral("Password")),
              digestWritten);
    // A key repeated in its section, or a missing section, gives nullopt and no text.
    EXPECT_EQ(platform::IniLineValue("[Settings]\nPassword=a\nPassword=b\n", QStringLiteral("Settings"),
                                     QStringLiteral("Password")),
              std::nullopt);
    EXPECT_EQ(platform::IniLineValue("[Other]\nPassword=a\n", QStringLiteral("Settings"), QStringLiteral("Password")),
              std::nullopt);
    // Removes the hand-written file so later runs start without it.
    QFile::remove(file);
}
