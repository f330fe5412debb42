// The database export line: the fitted fields, each field rule, appending and a file that cannot
// be written.
#include "core/lang_tables.h"
#include "reports/database_export.h"
#include "reports/print_text.h"
#include "reports/report_test_support.h"
#include "shell/commands.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace calvex;

namespace {

const QDate kDay(2024, 3, 5);

class DatabaseExport : public test::ReportPage {
protected:
    void SetUp() override
    {
        ReportPage::SetUp();
        conf = test::Pt100Conf();
        InpUnitStr = QStringLiteral("°C");
    }
    // Reads one field of the export for the fixture's configuration before the 22-character
    // padding and tab, so a rule can be compared with a plain string.
    QString field(int i) { return Db_Fields(conf, kDay).at(i); }
    TransConfRecord conf;
};

TEST_F(DatabaseExport, LineHoldsElevenFieldsOf22CharactersAndTabs)
{
    const QString line = Db_ExportLine(conf, kDay);
    // Eleven fields of 22 characters each plus a tab make 11 × 23 = 253 characters, and CR LF
    // brings the line to 255.
    ASSERT_EQ(line.size(), 253 + 2);
    EXPECT_TRUE(line.endsWith(QStringLiteral("\t\r\n")));
    for (int i = 0; i < kDbFieldCount; ++i)
        EXPECT_EQ(line.at(23 * i + 22), QLatin1Char('\t')) << i;
    EXPECT_EQ(line.mid(0, 22), DateText(kDay).leftJustified(22));
    EXPECT_EQ(line.mid(23 * 3, 22), QStringLiteral("Pt100, 3 wires        "));
    EXPECT_EQ(line.mid(23 * 2, 22), QStringLiteral("TT-101                ")); // a short tag is padded
    // Fit_DbField cuts to 22 characters before appending the tab, so a 25-character text loses its
    // last three.
    EXPECT_EQ(Fit_DbField(QStringLiteral("12345678901234567890ABCDE")), QStringLiteral("12345678901234567890AB\t"));
}

TEST_F(DatabaseExport, FieldRules)
{
    struct Case {
        const char* what;
        std::function<void(TransConfRecord&)> set;
        int field;
        QString expected;
    };
    // The long diagnostic name pushes the CJC+ input text past 22 characters, so the cut can be
    // checked.
    EditionStrings.DiagFeatureName = QStringLiteral("VeryLongDiagnosticName");
    const QString tcK = LangCtrlText[13] + QStringLiteral(" K");
    // Each case changes a few fields of a fresh configuration and checks one field. The indices
    // are 1 model, 3 input, 4 input range, 6 output, 7 linearisation, 8 filter, 9 sensor break and
    // 10 low isolation.
    const std::vector<Case> cases = {
        {"K with CjcMode 1", [](auto& c) { c.InpType = 9; c.CjcMode = 1; c.Connection = 6; }, 3, tcK + ", CJC"},
        {"K with CjcMode 3", [](auto& c) { c.InpType = 9; c.CjcMode = 3; c.Connection = 4; }, 3, tcK},
        {"K with CjcMode 0", [](auto& c) { c.InpType = 9; c.CjcMode = 0; c.Connection = 3; }, 3, tcK + ", No CJC"},
        {"CJC+ cut at 22", [](auto& c) { c.InpType = 9; c.CjcMode = 2; c.Connection = 5; }, 3,
         (tcK + ", CJC+VeryLongDiagnosticName").left(22)},
        {"4 wires", [](auto& c) { c.Connection = 4; }, 3, "Pt100, 4 wires"},
        {"differential", [](auto& c) { c.Connection = 6; }, 3, "Pt100, Differential"},
        {"no suffix", [](auto& c) { c.Connection = 2; }, 3, "Pt100"},
        {"range degC", [](auto&) {}, 4, "0 - 600 °C"},
        {"output", [](auto&) {}, 6, "4 - 20 mA"},
        {"voltage output", [](auto& c) { c.OutType = 5; c.OutMin = 0; c.OutMax = 10; }, 6, "0 - 10 V"},
        {"model unknown", [](auto& c) { c.TransType = 50; }, 1, "Unknown"},
        {"linear mA", [](auto& c) { c.LinType = 1; c.InpType = 5; }, 7, "mA Linear"},
        {"linear mV", [](auto& c) { c.LinType = 1; c.InpType = 4; }, 7, "mV Linear"},
        {"resistance", [](auto& c) { c.LinType = 2; }, 7, "Resistance"},
        {"customised", [](auto& c) { c.LinType = 4; }, 7, "Customized"},
        {"gen1 filter off", [](auto& c) { c.Filter = TaggedValue::flag(false); }, 8, "No Filter"},
        {"gen1 filter on", [](auto&) {}, 8, "Low Pass"},
        {"gen2 filter", [](auto& c) { c.TransType = 102; c.Filter = TaggedValue::integer(2); }, 8, "2 s"},
        {"sensor break", [](auto&) {}, 9, "21.6 mA"},
        {"sensor break -1", [](auto& c) { c.SensBreakOut = -1; }, 9, "N/A"},
        {"sensor break 0", [](auto& c) { c.SensBreakOut = 0; }, 9, "0 mA"},
        {"sensor break current input", [](auto& c) { c.InpType = 5; }, 9, "N/A"},
        {"model 4 current output", [](auto& c) { c.TransType = 4; c.SensBreakOutMa = 3.5f; }, 9, "3.5 mA"},
        {"model 4 high-level voltage", [](auto& c) { c.TransType = 4; c.InpType = 30; }, 9, "N/A"},
        {"model 4 voltage output", [](auto& c) { c.TransType = 4; c.OutType = 6; c.InpType = 30; c.SensBreakOutV = 10.5f; }, 9,
         "10.5 V"},
        {"low isolation off", [](auto&) {}, 10, "N/A"},
        {"low isolation", [](auto& c) { c.Connection = 5; c.LowIsoOut = 3.6f; c.IsoResLimit = 100; }, 10,
         "3.6 mA @ 100 kOhm"},
        {"low isolation, thermocouple",
         [](auto& c) {
             c.InpType = 9;
             c.CjcMode = 3;
             c.LowIsoOut = 3.6f;
             c.IsoResLimit = 100;
         },
         10, "3.6 mA @ 100 kOhm"},
        // A stored value exports as it stands, also for an input the transmitter does not monitor.
        {"low isolation not monitored", [](auto& c) { c.Connection = 3; c.LowIsoOut = 3.6f; c.IsoResLimit = 50; },
         10, "3.6 mA @ 50 kOhm"},
        {"low isolation differential",
         [](auto& c) {
             c.Connection = 6;
             c.CjcMode = 3;
             c.LowIsoOut = 0;
             c.IsoResLimit = 100;
         },
         10, "0 mA @ 100 kOhm"},
    };
    for (const Case& c : cases) {
        // Resetting conf for each case keeps one case's changes out of the next.
        conf = test::Pt100Conf();
        c.set(conf);
        EXPECT_EQ(field(c.field), c.expected) << c.what;
    }
}

TEST_F(DatabaseExport, ModelNamesFollowTheModelList)
{
    for (int code : {0, 3, 4, 26, 101, 104}) {
        conf.TransType = static_cast<std::int16_t>(code);
        // The model field is the name from the edition's model list at ModelIndexOfCode of the
        // code, for each listed code.
        EXPECT_EQ(field(1), EditionStrings.ModelList[static_cast<std::size_t>(ModelIndexOfCode(code))].Name) << code;
    }
}

TEST_F(DatabaseExport, FahrenheitConvertsTemperatureInputsOnly)
{
    // Fahrenheit converts the range of a temperature input: -50 to 150 °C becomes -58 to 302 °F.
    AppSettings.TemperatureUnit = 0;
    InpUnitStr = QStringLiteral("°F");
    conf.InpMin = -50;
    conf.InpMax = 150;
    conf.SensorErrorMin = -0.5f;
    conf.SensorErrorMax = 1;
    EXPECT_EQ(field(4), QStringLiteral("-58 - 302 °F"));
    // The sensor errors are differences: no offset of 32.
    EXPECT_EQ(field(5), QStringLiteral("(-0.9 °F, 1.8 °F)"));
    // A current input keeps its own unit and values, and its sensor errors are not scaled either.
    conf.InpType = InpTypeCode::MilliAmp;
    conf.InpMin = 4;
    conf.InpMax = 20;
    InpUnitStr = QStringLiteral("mA");
    EXPECT_EQ(field(4), QStringLiteral("4 - 20 mA"));
    EXPECT_EQ(field(5), QStringLiteral("(-0.5 mA, 1 mA)"));
}

// The user's data folder of these tests: a fresh XDG_DATA_HOME, not yet holding the program's folder.
class UserDataHome {
public:
    UserDataHome(const QString& home) { qputenv("XDG_DATA_HOME", home.toUtf8()); }
    ~UserDataHome() { qunsetenv("XDG_DATA_HOME"); }
    static QString folder() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }
};

TEST_F(DatabaseExport, TwoExportsAppendTwoLines)
{
    QTemporaryDir dir;
    const UserDataHome home(dir.path());
    EditionStrings.DbFileName = QStringLiteral("kybdata.tab");
    CurConf = conf;
    // Each export appends one line. The file is written one byte per character, so it holds two
    // identical 255-byte lines.
    form_main::mnuFilExp_Click();
    form_main::mnuFilExp_Click();
    QFile f(UserDataHome::folder() + QStringLiteral("/kybdata.tab"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes.size(), 2 * 255);
    EXPECT_EQ(bytes.mid(0, 255), bytes.mid(255));
    EXPECT_TRUE(bytes.contains("0 - 600 \xB0" "C")); // Windows-1252
    EXPECT_TRUE(test::fakes().messages.shown.empty());
}

// The data folder is read-only once installed: the database lies in the user's data folder,
// which the first export creates.
TEST_F(DatabaseExport, ExportLandsInTheUsersDataFolderNotInTheDataFolder)
{
    QTemporaryDir dir;
    const UserDataHome home(dir.filePath(QStringLiteral("share")));
    // A plain file named data stands where the program's data folder would be, so nothing can be
    // created beneath it.
    QFile blocker(dir.filePath(QStringLiteral("data")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a data folder nobody can write into
    blocker.close();
    // ApplicationPath points below the blocker and is padded with spaces to 50 characters. The
    // database path must not depend on it.
    AppSettings.ApplicationPath = dir.filePath(QStringLiteral("data/calvex/")).leftJustified(50);
    EditionStrings.DbFileName = QStringLiteral("kybdata.tab");
    CurConf = conf;
    EXPECT_EQ(Db_FilePath(), UserDataHome::folder() + QStringLiteral("/kybdata.tab"));
    EXPECT_TRUE(Db_FilePath().startsWith(dir.filePath(QStringLiteral("share/"))));
    // The first export creates the user's data folder and writes a single 255-byte line without
    // any message.
    form_main::mnuFilExp_Click();
    EXPECT_TRUE(test::fakes().messages.shown.empty());
    EXPECT_EQ(QFileInfo(Db_FilePath()).size(), 255);
}

TEST_F(DatabaseExport, UnwritableFolderGivesOneMessageNamingThePath)
{
    QTemporaryDir dir;
    // A plain file named share takes the place of the data home, so the program's folder cannot be
    // made under it.
    QFile blocker(dir.filePath(QStringLiteral("share")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // the user's data folder cannot be made
    blocker.close();
    const UserDataHome home(blocker.fileName());
    EditionStrings.DbFileName = QStringLiteral("kybdata.tab");
    CurConf = conf;
    form_main::mnuFilExp_Click();
    ASSERT_EQ(test::fakes().messages.shown.size(), 1U);
    // The single message names the full database path that could not be written.
    EXPECT_TRUE(test::fakes().messages.shown[0].text.contains(Db_FilePath()));
    EXPECT_TRUE(test::fakes().messages.shown[0].text.startsWith(LangText[245]));
    // The blocking file stays empty, so nothing was written through it.
    EXPECT_EQ(QFileInfo(blocker.fileName()).size(), 0);
}

} // namespace
