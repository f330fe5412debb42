/*
 * Tests the language layer: the quoted-text parser, the names of text and help files, the language
 * index, the built-in English texts, tool tips and month names, and the loading and writing of
 * numbered language files. The LanguageTest fixture points the application path at a fresh
 * temporary directory and writes a three-line index there. It routes menu captions and tool tips
 * to a RecordingWindow, so a test can check what reached the window as well as the global text
 * tables. Files are built with languageFile, so their length line matches their byte count unless
 * a case shifts it on purpose. The global tables persist between calls, so each test sets the
 * state it relies on before it checks it.
 */
#include "platform/cp1252.h"
#include "platform/platform.h"
#include "core/default_texts.h"
#include "core/lang_tables.h"
#include "core/language.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "support/fakes.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

using namespace calvex;

namespace {

// Records what reaches the main window's menus and tool bar.
class RecordingWindow final : public MenuTextSink, public ToolTipSink {
public:
    // Keeps the latest caption per item in the map and every call in captionOrder. A repeated item
    // would appear twice in the order but once in the map; tests use the order to count the calls
    // (48) and to check the first and last item.
    void SetMenuCaption(const QString& item, const QString& caption) override
    {
        captions[item] = caption;
        captionOrder << item;
    }
    // Keyed by menu index. An index that was never reported stays absent, so checked.size() tells
    // "reported false" apart from "never reported".
    void SetLanguageChecked(int index, bool checked) override { this->checked[index] = checked; }
    void SetToolTip(const QString& button, const QString& tip) override
    {
        tips[button] = tip;
        tipOrder << button;
    }
    // Returns the indexes whose last reported state is true, in ascending order because QMap
    // iterates by sorted key. Tests compare the result with single-element lists.
    QList<int> checkedItems() const
    {
        QList<int> out;
        for (auto it = checked.begin(); it != checked.end(); ++it)
            if (it.value())
                out << it.key();
        return out;
    }
    QMap<QString, QString> captions;
    QStringList captionOrder;
    QMap<int, bool> checked;
    QMap<QString, QString> tips;
    QStringList tipOrder;
};

// A language file: the length line, then the lines given, each ended by lineEnd.
QByteArray languageFile(const QList<QByteArray>& lines, const QByteArray& lineEnd = "\r\n", int lengthOffset = 0)
{
    QByteArray body;
    for (const QByteArray& l : lines)
        body += l + lineEnd;
    qsizetype total = body.size();
    for (int i = 0; i < 5; ++i) // the length line counts itself
        total = QByteArray::number(total).size() + lineEnd.size() + body.size();
    return QByteArray::number(total + lengthOffset) + lineEnd + body;
}

// n text lines "k: "text k"" numbered from 1.
QList<QByteArray> numberedLines(int n)
{
    // Each line has the form 1: "T1". Text k lands in the k-th slot of the group order, so an
    // entry holding "T131" shows which file line filled it.
    QList<QByteArray> out;
    for (int k = 1; k <= n; ++k)
        out << QByteArray::number(k) + ": \"T" + QByteArray::number(k) + "\"";
    return out;
}

class LanguageTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Each test starts from freshly set edition strings.
        // ExactTextsWithOddSpacingAndEditionPieces changes ProductName, and pieced texts take
        // their words from these strings.
        Init_Edition();
        // The trailing slash is added before padding. Tests expect files to be found and named as
        // dir.filePath(name), so every file the code reads lives in this fresh directory.
        AppSettings.ApplicationPath = Pad_ApplicationPath(dir.path() + QLatin1Char('/'));
        // Loads report captions, check marks and tips to the fixture window. TearDown sets both
        // sinks back to nullptr, so the globals never point at a window that has been destroyed.
        Set_MenuTextSink(&window);
        Set_ToolTipSink(&window);
        // Three CRLF-ended names. The reader drops the last line, so a load sees two names;
        // FullFileFillsEveryGroupInOrder checks this.
        writeFile("LAN_IDX.TXT", "English\r\nSvenska\r\nDeutsch\r\n");
    }
    void TearDown() override
    {
        Set_MenuTextSink(nullptr);
        Set_ToolTipSink(nullptr);
    }
    void writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        // A fatal assertion in a void helper only returns from the helper. The calling test
        // carries on, and gtest still marks it as failed.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void writeFile(const char* name, const QByteArray& bytes) { writeFile(QLatin1String(name), bytes); }
    // Texts of the message boxes shown through the fakes. They pile up across loads until a test
    // clears shown, as the looping tests do before each case.
    QStringList messages() const { return test::fakes().messages.texts(); }

    QTemporaryDir dir;
    RecordingWindow window;
};

// Equals the default of LangFieldCal[0], as ExactTextsWithOddSpacingAndEditionPieces checks.
const QString kCorrupted = QStringLiteral("Language file corrupted. English texts will be used instead");

} // namespace

// The rule the cases fix: take the text after the first quote, or the whole line if it has none.
// Then drop trailing spaces (not tabs), then drop one final quote. For example, "\"a\"   " becomes
// a" and then a, while "\"a\"  \t" ends in a tab and stays a"  \t. Leading spaces are kept.
TEST(QuotedText, TakesTheTextAfterTheFirstQuote)
{
    struct Case { const char* line; const char* text; };
    const Case cases[] = {
        {"Continue", "Continue"},
        {"Continue   ", "Continue"},
        {"  Continue", "  Continue"},
        {"\"", ""},
        {"\"\"", ""},
        {"12 \"Continue\"", "Continue"},
        {"12 \"Connect InputSignal at \"", "Connect InputSignal at "},
        {"12 \"Connect InputSignal at ", "Connect InputSignal at"},
        {"\" Input(%)\"", " Input(%)"},
        {"\" Input(%)", " Input(%)"},
        {"\"say \"hi\"\"", "say \"hi\""},
        {"\"a\"  \t", "a\"  \t"},
        {"\"a\"   ", "a"},
        {"x\"a\"\"  ", "a\""},
        {"\"value\"\"", "value\""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Get_QuotedText(QString::fromLatin1(c.line)), QString::fromLatin1(c.text)) << c.line;
}

// Numbers below 10 are padded to two digits, 123 keeps three digits, and -1 gives empty names for
// both files.
TEST(LanguageFiles, NamesOfTextAndHelpFiles)
{
    struct Case { int n; const char* text; const char* help; };
    const Case cases[] = {{0, "LAN40_00.TXT", "LAN40_00.HTM"}, {5, "LAN40_05.TXT", "LAN40_05.HTM"},
                          {9, "LAN40_09.TXT", "LAN40_09.HTM"}, {10, "LAN40_10.TXT", "LAN40_10.HTM"},
                          {12, "LAN40_12.TXT", "LAN40_12.HTM"}, {123, "LAN40_123.TXT", "LAN40_123.HTM"},
                          {-1, "", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(Language_TextFileName(c.n), QLatin1String(c.text)) << c.n;
        EXPECT_EQ(Language_HelpFileName(c.n), QLatin1String(c.help)) << c.n;
    }
}

// Whether or not the last name ends with a line end, the last name line is dropped. Two lines give
// one name, 51 give 50, and 60 stop at the cap of 50. A lone CR also ends a line.
TEST(LanguageIndex, LastLineIsNeverTakenAndFiftyAtMost)
{
    struct Case { int lines; const char* end; bool finalEnd; int names; };
    const Case cases[] = {{1, "\r\n", true, 0},   {2, "\r\n", true, 1},   {2, "\r\n", false, 1},
                          {3, "\r", true, 2},     {50, "\r\n", true, 49}, {51, "\r\n", true, 50},
                          {51, "\r", false, 50},  {60, "\r\n", true, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines << " lines");
        Clear_LangNames();
        QByteArray bytes;
        for (int k = 0; k < c.lines; ++k) {
            bytes += "Lang" + QByteArray::number(k);
            if (k + 1 < c.lines || c.finalEnd)
                bytes += c.end;
        }
        ASSERT_TRUE(Read_LanguageIndex(bytes));
        EXPECT_EQ(LangNameCount, c.names);
        if (c.names > 0) {
            // Names come back padded, so the comparison trims them.
            EXPECT_EQ(LangNames[static_cast<std::size_t>(c.names - 1)].trimmed(),
                      QStringLiteral("Lang%1").arg(c.names - 1));
        }
        // The slot just past the last name must stay empty after Clear_LangNames. This also reads
        // slot 50 in the 50-name cases.
        EXPECT_TRUE(LangNames[static_cast<std::size_t>(c.names)].isEmpty());
    }
}

TEST(LanguageIndex, NamesAreTrimmedCutAndPadded)
{
    // Shows a name cut or padded to 15 characters: "English" takes eight trailing spaces and the
    // long name is cut at "lan". The byte E7 is read as ç.
    ASSERT_TRUE(Read_LanguageIndex("  English  \r\nA very long language name\r\nFran\xE7" "ais\r\nend"));
    EXPECT_EQ(LangNameCount, 3);
    EXPECT_EQ(LangNames[0], QStringLiteral("English        "));
    EXPECT_EQ(LangNames[1], QStringLiteral("A very long lan"));
    EXPECT_EQ(LangNames[2], QStringLiteral("Fran\u00e7ais       "));

    // No index: the names stay as they were.
    EXPECT_FALSE(Read_LanguageIndex(QByteArray()));
    // Empty input and input with a NUL byte both return false. The count of 3 from the previous
    // read shows the names were left untouched.
    EXPECT_FALSE(Read_LanguageIndex(QByteArray("Eng\0lish\r\nx", 11)));
    EXPECT_EQ(LangNameCount, 3);
}

TEST(DefaultTexts, EveryTableHasItsListedTexts)
{
    Init_Edition();
    Set_DefaultTexts();
    struct Count { const char* table; int listed; int filled; };
    // Counts non-empty entries, so a table with more slots than default texts still compares with
    // its listed count; slots without a default stay empty.
    auto filled = [](const auto& t) {
        int n = 0;
        for (std::size_t i = 0; i < t.size(); ++i)
            n += t[i].isEmpty() ? 0 : 1;
        return n;
    };
    // LangText holds thirteen texts of the program that no language file carries (indexes 216,
    // 220, 230..237, 240, 245, 246).
    const Count counts[] = {
        {"LangMisc", 2, filled(LangMisc)},         {"LangFieldCal", 4, filled(LangFieldCal)},
        {"LangVoltCal", 9, filled(LangVoltCal)},   {"LangVoltOut", 17, filled(LangVoltOut)},
        {"LangSensorErr", 2, filled(LangSensorErr)}, {"LangLinErr", 4, filled(LangLinErr)},
        {"LangCaption", 20, filled(LangCaption)},  {"LangMsg", 46, filled(LangMsg)},
        {"LangCtrlText", 109, filled(LangCtrlText)}, {"LangErr", 95, filled(LangErr)},
        {"LangPrint", 19, filled(LangPrint)},      {"LangText", 228, filled(LangText)},
        {"LangErrCorr", 19, filled(LangErrCorr)},  {"LangCalZero", 2, filled(LangCalZero)},
    };
    for (const Count& c : counts)
        EXPECT_EQ(c.filled, c.listed) << c.table;
    EXPECT_FALSE(LangLinErrF.isEmpty());
}

TEST(DefaultTexts, ExactTextsWithOddSpacingAndEditionPieces)
{
    Init_Edition();
    Set_DefaultTexts();
    // Holds a reference to each global entry, so the comparison reads the value after
    // Set_DefaultTexts has run.
    struct Case { const QString& actual; QString expected; };
    const Case cases[] = {
        {LangMisc[3], "Continue"},
        {LangFieldCal[0], "Language file corrupted. English texts will be used instead"},
        {LangFieldCal[7], "Connect InputSignal at "},
        {LangLinErrF, QStringLiteral(" \u00b0F. Under this temperature the maximum linearization error will be ")},
        {LangSensorErr[0], QStringLiteral("Sensor error, InMin(\u00b1):")},
        {LangLinErr[1], " % of span for temperatures > "},
        {LangCaption[12], "Welcome to Calvex 4.32.01"},
        {LangCaption[19], "September 2004"},
        {LangMsg[33], "File isn't compatible with Calvex"},
        {LangMsg[34], "Can't print label for Dravel / DL-X/Dravel-X"},
        {LangMsg[35], "Dravel / DL-X has received and acknowledged the new transmitter data. Cable may be removed"},
        {LangMsg[51], QStringLiteral("Resistance for 32\u00b0F must be between 10 and 1000 ohm")},
        {LangCtrlText[18], "3 w, Rideduvirur"},
        {LangCtrlText[61], "Kyb Ulvo-2"},
        {LangCtrlText[72], "Calvex will be terminated, please start Calvex again."},
        {LangCtrlText[73], " Input(%)"},
        {LangCtrlText[82], "Bad Password"},
        {LangCtrlText[88], " , Date of file: "},
        {LangCtrlText[111], "Calvex"},
        {LangCtrlText[113], "Programming Dravel / DL-X"},
        {LangErr[16], "Ulvo-2 has received and acknowledged the new transmitter data. Cable may be removed"},
        {LangErr[30], "Output(Input=25 % of Span ) must be at least 1 % higher than output(Input=12.5 % of Span)"},
        {LangErr[74], "Filenames must have extension .kyb"},
        {LangErr[80], "Communication Error, Check Communication Port and Communication Cable"},
        {LangErr[82], "Calvex is already communicating with Dravel / DL-X"},
        {LangErr[107], "Output(Input=87,5 % of Span)isn't a number"},
        {LangErr[111], QStringLiteral("Output value isn\u00b4t a number")},
        {LangErr[114], "Output value must be higher than the minimum value\""},
        {LangPrint[12], ", With cold junc.comp. Rideduvirur"},
        {LangPrint[15], " No cold junc.comp. Rideduvirur"},
        {LangText[123], "  x Calibration equipment:"},
        {LangText[214], "Transmitter Description"},
        {LangErrCorr[19], "The entered values for the digital display are too high. The maximum value that can be "
                          "displayed on the digital display is +/- 1999. The range will automatically be decreased "
                          "to a tenth of the entered values."},
        {LangCalZero[2], "Connect 0 mV between terminal 2(+) and (1-), Press OK for continuing"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected);

    // Pieced texts take the edition strings in force at the call.
    EditionStrings.ProductName = QStringLiteral("Other");
    // Rebuilding must take the ProductName in force now, so the welcome caption changes.
    // ProductName stays changed after this test; tests that need the normal value call
    // Init_Edition first.
    Set_DefaultTexts();
    EXPECT_EQ(LangCaption[12], QStringLiteral("Welcome to Other 4.32.01"));
}

TEST(DefaultTexts, EmptiedAndUnchangedEntries)
{
    Init_Edition();
    auto fill = [](auto& t) {
        for (std::size_t i = 0; i < t.size(); ++i)
            t[i] = QStringLiteral("file text");
    };
    // The comma operator runs the fills in order within one statement. LangSensorErr, LangLinErr
    // and LangCaption are not filled.
    fill(LangMisc), fill(LangFieldCal), fill(LangVoltCal), fill(LangVoltOut), fill(LangMsg), fill(LangCtrlText),
        fill(LangErr), fill(LangPrint), fill(LangText), fill(LangErrCorr), fill(LangCalZero);
    Set_DefaultTexts();
    struct Case { const QString& entry; bool emptied; };
    // Entries marked true are emptied by Set_DefaultTexts; the others have no default and keep the
    // fill text.
    const Case cases[] = {
        {LangMisc[0], true},      {LangMisc[9], true},       {LangFieldCal[11], true}, {LangMsg[44], true},
        {LangMsg[49], true},      {LangCtrlText[25], true},  {LangErrCorr[20], true},  {LangVoltOut[18], false},
        {LangVoltOut[17], false}, {LangMsg[52], false},      {LangCtrlText[110], false}, {LangCtrlText[129], false},
        {LangErr[12], false},     {LangErr[117], false},     {LangPrint[0], false},   {LangText[215], false},
        {LangText[250], false},   {LangErrCorr[0], false},   {LangCalZero[0], false}, {LangCalZero[20], false},
    };
    // The case index in the message identifies the failing entry, since the references print only
    // their values.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].entry, cases[i].emptied ? QString() : QStringLiteral("file text")) << "case " << i;
}

TEST(DefaultTexts, MenuCaptionsAndEnglishMarked)
{
    Init_Edition();
    RecordingWindow w;
    Set_MenuTextSink(&w);
    // All thirteen items start checked, so the result shows that the defaults report every index
    // 0..12 and leave only 0 checked. A size of 13 shows that no other index was added.
    for (int i = 0; i < 13; ++i)
        w.checked[i] = true;
    Set_DefaultTexts();
    Set_MenuTextSink(nullptr);
    EXPECT_EQ(w.captionOrder.size(), 48);
    EXPECT_EQ(w.captionOrder.first(), QStringLiteral("mnuFil"));
    EXPECT_EQ(w.captionOrder.last(), QStringLiteral("mnuPriDisplay"));
    EXPECT_EQ(w.captions.value(QStringLiteral("mnuConEdi")), QStringLiteral("&Edit"));
    EXPECT_EQ(w.captions.value(QStringLiteral("mnuOptCal")), QStringLiteral("Basic &Calibration"));
    EXPECT_EQ(w.captions.value(QStringLiteral("mnuHelAbo")), QStringLiteral("&About Calvex"));
    EXPECT_EQ(w.captions.value(QStringLiteral("mnuMisTem")), QStringLiteral("&Temperature Unit (\u00b0C or \u00b0F)"));
    // These six captions are not sent by the defaults; a full load fills them from LangText
    // entries (see the T475 and T647 checks below).
    for (const char* tableDriven : {"mnuFilExp", "mnuVieGau", "mnuVieBar", "mnuVieLin", "mnuMisSet", "mnuMisFieldCal"})
        EXPECT_FALSE(w.captions.contains(QLatin1String(tableDriven))) << tableDriven;
    EXPECT_EQ(w.checkedItems(), QList<int>{0});
    EXPECT_EQ(w.checked.size(), 13);
}

TEST(LanguageTexts, ToolTipsAndMonthNames)
{
    Init_Edition();
    Set_DefaultTexts();
    RecordingWindow w;
    Set_ToolTipSink(&w);
    Set_ToolTips();
    Set_ToolTipSink(nullptr);
    const QStringList buttons = {"Cmd_Open",    "Cmd_Print",   "Cmd_EdiConf",  "Cmd_VieConf",  "Cmd_VieInp",
                                 "Cmd_VieInOut", "Cmd_VieGau", "Cmd_VieBarg",  "Cmd_VieSenS",  "Cmd_VieLinp",
                                 "Cmd_InstrCal", "Cmd_FieldCal2", "Cmd_Misc",  "Cmd_Help",     "Cmd_Exit"};
    EXPECT_EQ(w.tipOrder, buttons);
    EXPECT_EQ(w.tips.value("Cmd_Open"), QStringLiteral("Open"));
    EXPECT_EQ(w.tips.value("Cmd_VieLinp"), QStringLiteral("View chart recorder"));
    EXPECT_EQ(w.tips.value("Cmd_InstrCal"), QStringLiteral("Instrument calibration"));
    EXPECT_EQ(w.tips.value("Cmd_FieldCal2"), QStringLiteral("Error Correction"));
    EXPECT_EQ(w.tips.value("Cmd_Exit"), QStringLiteral("Exit"));

    // Numbers 1..6 give their own month names, while 0, 7, 13 and -1 give the English ones.
    // MonthName[0] stays empty, so indexes 1..12 match month numbers.
    struct Case { std::int16_t n; const char* feb; const char* aug; };
    const Case months[] = {{0, "February", "August"}, {1, "Februari", "Augusti"},
                           {2, "Februar", "August"},  {3, "Helmikuu", "Elokuu"},
                           {4, "Febrero", "Agosto"},  {5, "F\xc3\xa9vrier", "Ao\xc3\xbbt"},
                           {6, "Februari", "Augustus"}, {7, "February", "August"},
                           {13, "February", "August"}, {-1, "February", "August"}};
    for (const Case& c : months) {
        Set_MonthNames(c.n);
        EXPECT_EQ(MonthName[2], QString::fromUtf8(c.feb)) << c.n;
        EXPECT_EQ(MonthName[8], QString::fromUtf8(c.aug)) << c.n;
        EXPECT_TRUE(MonthName[0].isEmpty());
    }
    Set_MonthNames(2);
    EXPECT_EQ(MonthName[3], QStringLiteral("M\u00e4rz"));
    EXPECT_EQ(MonthName[12], QStringLiteral("Dezember"));
}

// A full file: the length line, the 693 texts in group order, and the closing line.
TEST_F(LanguageTest, FullFileFillsEveryGroupInOrder)
{
    // 694 lines: T1..T693 fill the groups and T694 is the closing line, which is never taken.
    writeFile("LAN40_02.TXT", languageFile(numberedLines(694)));
    writeFile("LAN40_02.HTM", "help");
    Load_Language(2);
    // No message shows that the file was accepted; the matching help file exists, so it is chosen.
    EXPECT_TRUE(messages().isEmpty());
    struct Case { const QString& entry; const char* text; };
    const Case cases[] = {
        {LangMisc[0], "T1"},        {LangMisc[10], "T11"},      {LangFieldCal[0], "T12"},
        {LangVoltCal[0], "T24"},    {LangVoltOut[19], "T52"},   {LangLinErrF, "T53"},
        {LangSensorErr[1], "T55"},  {LangLinErr[3], "T59"},     {LangCaption[19], "T79"},
        {LangMsg[51], "T131"},      {LangCtrlText[0], "T180"},  {LangCtrlText[130], "T310"},
        {LangErr[116], "T427"},     {LangPrint[0], "T428"},     {LangText[214], "T672"},
        {LangErrCorr[1], "T673"},   {LangErrCorr[19], "T691"},  {LangCalZero[1], "T692"},
        {LangCalZero[2], "T693"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.entry, QLatin1String(c.text)) << c.text;
    // Entries beyond the file's lines.
    EXPECT_TRUE(LangMsg[52].isEmpty());
    EXPECT_TRUE(LangErr[117].isEmpty());
    EXPECT_TRUE(LangErrCorr[0].isEmpty());
    EXPECT_TRUE(LangErrCorr[20].isEmpty());
    EXPECT_TRUE(LangText[215].isEmpty());

    // Menu captions straight from lines 133..180, then the six from the tables.
    EXPECT_EQ(window.captions.value("mnuFil"), QStringLiteral("T132"));
    EXPECT_EQ(window.captions.value("mnuPriDisplay"), QStringLiteral("T179"));
    EXPECT_EQ(window.captions.value("mnuFilExp"), QStringLiteral("T475")); // LangText[17]
    EXPECT_EQ(window.captions.value("mnuVieGau"), QStringLiteral("T647")); // LangText[189]
    EXPECT_EQ(window.captions.value("mnuVieBar"), QStringLiteral("T648"));
    EXPECT_EQ(window.captions.value("mnuVieLin"), QStringLiteral("T649"));
    EXPECT_EQ(window.captions.value("mnuMisSet"), QStringLiteral("T469"));
    EXPECT_EQ(window.captions.value("mnuMisFieldCal"), QStringLiteral("T673"));

    // The checked menu index equals the language number.
    EXPECT_EQ(window.checkedItems(), QList<int>{2});
    EXPECT_EQ(AppSettings.Language, 2);
    // The number is saved as the string "2" under the edition's application name, section
    // Settings, key Language. "?" is returned only if the key is missing.
    EXPECT_EQ(test::fakes().settings.Get(EditionStrings.RegAppName, "Settings", "Language", "?"), QStringLiteral("2"));
    EXPECT_EQ(AppHelpFile, dir.filePath("LAN40_02.HTM"));
    EXPECT_EQ(LangNameCount, 2); // three lines in the index, the last never taken
    EXPECT_EQ(LangNames[1].trimmed(), QStringLiteral("Svenska"));
}

// Shows the rule on the last line and on overflow. With 693 lines, T693 is the closing line, so
// LangCalZero[2] keeps its default. With 700 lines, T1..T693 fill the groups, T694..T699 wrap to
// LangMisc[0..5], and T700 is dropped.
TEST_F(LanguageTest, LineCountsDecideTheLastEntryAndWrapAround)
{
    struct Case { int lines; const char* calZero2; const char* misc0; const char* misc1; };
    // lines = text lines after the length line
    const Case cases[] = {
        {693, "Connect 0 mV between terminal 2(+) and (1-), Press OK for continuing", "T1", "T2"},
        {694, "T693", "T1", "T2"},
        {695, "T693", "T694", "T2"},
        {700, "T693", "T694", "T695"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        writeFile("LAN40_01.TXT", languageFile(numberedLines(c.lines)));
        Load_Language(1);
        EXPECT_TRUE(messages().isEmpty());
        EXPECT_EQ(LangCalZero[2], QString::fromLatin1(c.calZero2));
        EXPECT_EQ(LangMisc[0], QString::fromLatin1(c.misc0));
        EXPECT_EQ(LangMisc[1], QString::fromLatin1(c.misc1));
    }
}

TEST_F(LanguageTest, ShortFileKeepsDefaultsWithoutMessage)
{
    writeFile("LAN40_10.TXT", languageFile({"1 \"Weiter\"", "2 \"x\"", "3 \"Fortsetzen\"", "closing"}));
    Load_Language(10);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(LangMisc[0], QStringLiteral("Weiter"));
    EXPECT_EQ(LangMisc[2], QStringLiteral("Fortsetzen"));
    EXPECT_EQ(LangMisc[3], QStringLiteral("Continue")); // the closing line is never taken
    EXPECT_EQ(LangMisc[10], QStringLiteral("Placement of label"));
    EXPECT_EQ(LangErr[80], QStringLiteral("Communication Error, Check Communication Port and Communication Cable"));
    EXPECT_EQ(AppSettings.Language, 10);
    EXPECT_EQ(window.checkedItems(), QList<int>{10});
    // No LAN40_10.HTM: the fallback help file, unchecked.
    EXPECT_EQ(AppHelpFile, dir.filePath("LAN40_00.HTM"));
}

TEST_F(LanguageTest, LineEndsAndCodePage)
{
    const QList<QByteArray> lines = {"1 \"Fortfahren \xB0\"", "2 \"a\nb\"", "end"};
    for (const char* end : {"\r\n", "\r"}) {
        // end[1] is non-zero only for CR LF.
        SCOPED_TRACE(end[1] ? "CR LF" : "CR");
        // The body is identical for both line ends. The byte B0 is expected to read as a degree
        // sign.
        writeFile("LAN40_03.TXT", languageFile(lines, end));
        Load_Language(3);
        EXPECT_TRUE(messages().isEmpty());
        EXPECT_EQ(LangMisc[0], QStringLiteral("Fortfahren \u00b0"));
        EXPECT_EQ(LangMisc[1], QStringLiteral("a\nb")); // a lone LF is no line end
    }
    // A file with LF line ends is one line: its first line is no number.
    writeFile("LAN40_04.TXT", languageFile(lines, "\n"));
    Load_Language(4);
    EXPECT_EQ(messages(), QStringList{kCorrupted});
}

TEST_F(LanguageTest, LanguageAboveTheMenuMarksNothing)
{
    // Menu items run 0..12 (see MenuCaptionsAndEnglishMarked), so language 13 is applied and saved
    // but checks no item.
    writeFile("LAN40_13.TXT", languageFile(numberedLines(3)));
    Load_Language(13);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(AppSettings.Language, 13);
    EXPECT_TRUE(window.checkedItems().isEmpty());
}

TEST_F(LanguageTest, RejectedFilesLeaveEnglishAndSayItOnce)
{
    // A first language has been applied; its texts and settings are the state to keep.
    writeFile("LAN40_06.TXT", languageFile(numberedLines(694)));
    writeFile("LAN40_06.HTM", "help");
    Load_Language(6);
    ASSERT_TRUE(messages().isEmpty());
    // The help file chosen for language 6, which every rejected load must leave in place.
    const QString help = AppHelpFile;

    // A valid ten-text file, used as the base for the faulty cases.
    const QByteArray good = languageFile(numberedLines(10));
    // Cases default to an existing index and language 7, whose text file is written per case.
    struct Case { const char* what; QByteArray bytes; bool index = true; int n = 7; };
    const Case cases[] = {
        {"missing file", QByteArray()},
        {"shorter than 10 bytes", "9\r\n1\r\n\"x\""},
        {"length one byte over", languageFile(numberedLines(10), "\r\n", 1)},
        {"length one byte under", languageFile(numberedLines(10), "\r\n", -1)},
        {"length not a number", "abc\r\n" + good.mid(good.indexOf('\n') + 1)},
        {"empty length line", "\r\n" + good},
        {"NUL byte", QByteArray(good).replace("T3", QByteArray("T\0", 2))},
        {"larger than any language file", languageFile({QByteArray(kMaxLanguageFileBytes, 'x'), "end"})},
        {"no language index", good, false},
        {"negative language number", good, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::fakes().messages.shown.clear();
        test::fakes().settings.saves = 0;
        // The file is removed first, so an empty bytes case means a missing file rather than the
        // previous case's file.
        QFile::remove(dir.filePath("LAN40_07.TXT"));
        if (!c.bytes.isEmpty())
            writeFile("LAN40_07.TXT", c.bytes);
        if (!c.index)
            QFile::remove(dir.filePath("LAN_IDX.TXT"));
        // LangVoltOut[18] has no default (see EmptiedAndUnchangedEntries), so this marker shows
        // that the fallback applied defaults without wiping every entry.
        LangVoltOut[18] = QStringLiteral("kept");
        // Cleared so that checkedItems shows only what this load reported.
        window.checked.clear();

        Load_Language(static_cast<std::int16_t>(c.n));

        // Exactly one message per rejection, shown with OK only and an exclamation icon.
        ASSERT_EQ(test::fakes().messages.shown.size(), 1u);
        EXPECT_EQ(test::fakes().messages.shown[0].text, kCorrupted);
        EXPECT_EQ(test::fakes().messages.shown[0].style, platform::OkOnly | platform::Exclamation);
        // LangMisc[0] is emptied by the defaults, so it proves the English fallback ran.
        EXPECT_EQ(LangMisc[0], QString());
        EXPECT_EQ(LangMisc[3], QStringLiteral("Continue"));
        EXPECT_EQ(LangCalZero[2], QStringLiteral("Connect 0 mV between terminal 2(+) and (1-), Press OK for continuing"));
        EXPECT_EQ(LangVoltOut[18], QStringLiteral("kept")); // no default: left as it was
        EXPECT_EQ(window.checkedItems(), QList<int>{0});
        EXPECT_EQ(window.captions.value("mnuConEdi"), QStringLiteral("&Edit"));
        EXPECT_EQ(window.captions.value("mnuVieGau"), QStringLiteral("T647")); // table-driven: as before
        // The earlier language stays in the settings: nothing is saved and the help file is
        // unchanged.
        EXPECT_EQ(AppSettings.Language, 6);
        EXPECT_EQ(test::fakes().settings.saves, 0);
        EXPECT_EQ(AppHelpFile, help);
        // Puts the index back so the next case has one.
        if (!c.index)
            writeFile("LAN_IDX.TXT", "English\r\nSvenska\r\nDeutsch\r\n");
    }
}

TEST_F(LanguageTest, LengthLineNotations)
{
    const QByteArray body = "1 \"Eins\"\r\n2 \"Zwei\"\r\nend\r\n";
    struct Case { QByteArray first; bool accepted; };
    // Tries lengths 10..199 until the file size equals the number written. For "%", the body is 25
    // bytes and 2+2+25 gives 29. An empty result means no length fitted, which the ASSERT in the
    // loop catches.
    auto withLength = [&](const QByteArray& pattern) {
        // pattern holds "%" where the length goes; the length counts the whole file.
        for (int len = 10; len < 200; ++len) {
            QByteArray f = QByteArray(pattern).replace('%', QByteArray::number(len)) + "\r\n" + body;
            if (f.size() == len)
                return f;
        }
        return QByteArray();
    };
    const Case cases[] = {
        {withLength("%"), true},
        {withLength("  %  "), true},
        {withLength("%.0"), true},
        {withLength("%.4"), true}, // rounded to the whole number
        {withLength("+%"), true},
        {withLength("%x"), false},
        {withLength("% 1"), false},
        {withLength("\t%"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first.left(c.first.indexOf('\r')).toStdString());
        ASSERT_FALSE(c.first.isEmpty());
        // Cleared per case, since messages would otherwise pile up across iterations.
        test::fakes().messages.shown.clear();
        writeFile("LAN40_08.TXT", c.first);
        Load_Language(8);
        EXPECT_EQ(messages().isEmpty(), c.accepted);
        // A rejected load applies the defaults, which leave LangMisc[0] empty.
        EXPECT_EQ(LangMisc[0], c.accepted ? QStringLiteral("Eins") : QString());
    }
}

TEST_F(LanguageTest, HelpFileOfTheLanguageOrTheFallback)
{
    struct Case { int n; const char* present; const char* chosen; };
    // Written files stay for the later cases. LAN40_3.HTM lacks the padded digit, so language 3
    // falls back. The fallback name is chosen even though no LAN40_00.HTM was written.
    const Case cases[] = {{9, "LAN40_09.HTM", "LAN40_09.HTM"}, {10, "LAN40_10.HTM", "LAN40_10.HTM"},
                          {12, nullptr, "LAN40_00.HTM"},       {3, "LAN40_3.HTM", "LAN40_00.HTM"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        if (c.present)
            writeFile(c.present, "help");
        Choose_HelpFile(c.n);
        EXPECT_EQ(AppHelpFile, dir.filePath(QLatin1String(c.chosen)));
    }
}

// The English language files the build writes from the defaults read back to exactly the
// defaults: every table entry of every group and every menu caption, so they cannot drift.
TEST(LanguageWriter, EnglishFileReadsBackAsTheDefaults)
{
    Init_Edition();
    RecordingWindow defaults;
    // The captions reported while the English file is built become the reference for the
    // read-back.
    Set_MenuTextSink(&defaults);
    const std::optional<QByteArray> file = Make_EnglishLanguageText();
    ASSERT_TRUE(file.has_value());
    // Flattens every table in file group order, with LangLinErrF between LangVoltOut and
    // LangSensorErr, matching the T52/T53/T55 order in the full-file test.
    auto snapshot = [] {
        QStringList all;
        auto add = [&all](const auto& table) {
            for (std::size_t i = 0; i < table.size(); ++i)
                all << table[i];
        };
        add(LangMisc), add(LangFieldCal), add(LangVoltCal), add(LangVoltOut), all << LangLinErrF;
        add(LangSensorErr), add(LangLinErr), add(LangCaption), add(LangMsg), add(LangCtrlText), add(LangErr);
        add(LangPrint), add(LangText), add(LangErrCorr), add(LangCalZero);
        return all;
    };
    // Taken before reading the file, so the comparison is against the defaults alone.
    const QStringList expected = snapshot();
    ASSERT_EQ(defaults.captions.size(), 48);

    // Reading sets the defaults and then every line of the file over them: a line that differs
    // from its default shows; the line count shows one missing.
    RecordingWindow read;
    Set_MenuTextSink(&read);
    // Reads the bytes directly, without a file on disk.
    ASSERT_EQ(Apply_LanguageText(*file), LanguageFileResult::Applied);
    Set_MenuTextSink(nullptr);
    EXPECT_EQ(snapshot(), expected);
    EXPECT_EQ(read.captions, defaults.captions);
    // The length line holds the file's own size, followed by CRLF.
    EXPECT_TRUE(file->startsWith(QByteArray::number(file->size()) + "\r\n"));
    // One LF per line: the length line, kLanguageTextLines texts, and the closing line.
    EXPECT_EQ(file->count('\n'), 1 + kLanguageTextLines + 1);

    // The reader drops the last line, so reading back one name shows the written index carries a
    // further line after that name.
    EXPECT_TRUE(Read_LanguageIndex(Make_LanguageIndex({QStringLiteral("English")})));
    EXPECT_EQ(LangNameCount, 1);
    EXPECT_EQ(LangNames.at(0).trimmed(), QStringLiteral("English"));
}
