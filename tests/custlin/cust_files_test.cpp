/*
 * Checks the text files for data pairs and polynomials: the writers' exact bytes, the readers that
 * parse them back under a given locale, and the open and save wrappers that add the extension, ask
 * before replacing and show messages. The Write_* functions turn editor boxes into CRLF-ended
 * lines. The Read_* functions fill boxes only when the whole text parses, so each refused case
 * below checks that preset sentinel values survive. All tests run on the CustLinTest fixture's
 * global configuration, and Shown() lists what the fake message sink has displayed so far.
 */
#include "custlin/cust_files.h"

#include "core/display_format.h"
#include "core/lang_tables.h"
#include "custlin_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace calvex;
using calvex::test::CustLinTest;

namespace {

// Group separators are omitted on output and refused on input, so a writer never emits "1,000" and
// a reader never takes a separator as part of a number.
const QLocale kC = [] {
    QLocale l(QLocale::C);
    l.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return l;
}();
// German uses a comma as decimal mark; with group separators refused, a "." is not accepted as a
// thousands mark when this locale reads a file.
const QLocale kComma = [] {
    QLocale l(QLocale::German, QLocale::Germany);
    l.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return l;
}();

// Appends CRLF after each line, including the last: Lines({"3", "0"}) gives "3\r\n0\r\n", the
// ending the writers produce.
QByteArray Lines(std::initializer_list<const char*> lines)
{
    QByteArray out;
    for (const char* l : lines)
        out += QByteArray(l) + "\r\n";
    return out;
}

// Three pairs with X ascending over 0..100 and one negative Y, shared by the round-trip and
// open/save tests.
DatapairBoxes ThreePairs()
{
    DatapairBoxes b;
    b.NoOfPairs = 3;
    b.X[0] = QStringLiteral("0");
    b.Y[0] = QStringLiteral("1.5");
    b.X[1] = QStringLiteral("50");
    b.Y[1] = QStringLiteral("2");
    b.X[2] = QStringLiteral("100");
    b.Y[2] = QStringLiteral("-3");
    return b;
}

} // namespace

using DapFile = CustLinTest;

TEST_F(DapFile, WrittenBytesAndRoundTrip)
{
    DatapairBoxes b = ThreePairs();
    b.CJC = {QStringLiteral("-1"), QStringLiteral("-0.5"), QStringLiteral("0"), QStringLiteral("1"),
             QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    // The count and flag lines carry a space on each side, while the six X/Y lines follow pair by
    // pair exactly as typed.
    EXPECT_EQ(Write_DatapairText(b, false, kC), Lines({" 3 ", " 0 ", "0", "1.5", "50", "2", "100", "-3"}));
    // With the flag set, the second line becomes " 1 " and the seven cold-junction boxes follow
    // the pairs, so the file ends with "3" and "4".
    const QByteArray withCjc = Write_DatapairText(b, true, kC);
    EXPECT_TRUE(withCjc.startsWith(Lines({" 3 ", " 1 "})));
    EXPECT_TRUE(withCjc.endsWith(Lines({"3", "4"})));

    DatapairBoxes back;
    // Read back, every box, including the seven CJC texts, matches what was written.
    ASSERT_TRUE(Read_DatapairText(withCjc, back, kC));
    EXPECT_EQ(back.NoOfPairs, 3);
    EXPECT_EQ(back.X, b.X);
    EXPECT_EQ(back.Y, b.Y);
    EXPECT_EQ(back.CJC, b.CJC);

    // Under a comma locale the boxes are written as typed and read back as the same numbers.
    b.Y[0] = QStringLiteral("1,5");
    const QByteArray comma = Write_DatapairText(b, false, kComma);
    EXPECT_TRUE(comma.contains("\r\n1,5\r\n"));
    DatapairBoxes commaBack;
    ASSERT_TRUE(Read_DatapairText(comma, commaBack, kComma));
    // The comma text is kept in the box, so the value is checked by parsing it with the same
    // locale.
    EXPECT_EQ(Parse_Number(commaBack.Y[0], kComma), 1.5);
}

TEST_F(DapFile, ReaderTable)
{
    // Each row gives the bytes, the expected result, and NoOfPairs, X[0], Y[1] and CJC[0]
    // afterwards; refused rows expect the sentinels 9, "9", "9" and "7" set below, which shows
    // nothing was touched.
    struct Case { QByteArray bytes; bool ok; int rows; const char* x0; const char* y1; const char* cjc0; };
    // In the first row the flag line is 0, so CJC[0] keeps its "7" while "12.50" comes back as
    // "12.5".
    const Case cases[] = {
        // Values re-texted as singles; LF alone accepted; the flag fills the CJC boxes.
        {QByteArray(" 2 \n 0 \n 12.50 \n1E3\n100\n20\n"), true, 2, "12.5", "20", "7"},
        {Lines({"2", "1", "0", "1", "100", "2", "-1", "-0.5", "0", "1", "2", "3", "4"}), true, 2, "0", "2", "-1"},
        // One pair short, or the last cold-junction line missing: refused, no box changed.
        {Lines({"3", "0", "5", "6", "7", "8"}), false, 9, "9", "9", "7"},
        {Lines({"2", "1", "0", "1", "100", "2", "-1", "-0.5", "0", "1", "2", "3"}), false, 9, "9", "9", "7"},
        // Counts outside 2..40, a missing flag, a value beyond a single: refused before any row.
        {Lines({"41", "0", "1", "2"}), false, 9, "9", "9", "7"},
        {Lines({"1", "0", "1", "2"}), false, 9, "9", "9", "7"},
        {Lines({"2"}), false, 9, "9", "9", "7"},
        {Lines({"2", "0", "1E39", "1"}), false, 9, "9", "9", "7"},
        {Lines({"abc"}), false, 9, "9", "9", "7"},
    };
    // Every case starts from the same sentinel boxes, so a partial fill by a refused read would be
    // visible.
    for (const Case& c : cases) {
        DatapairBoxes b;
        b.NoOfPairs = 9;
        b.X.fill(QStringLiteral("9"));
        b.Y.fill(QStringLiteral("9"));
        b.CJC.fill(QStringLiteral("7"));
        EXPECT_EQ(Read_DatapairText(c.bytes, b, kC), c.ok) << c.bytes.toStdString();
        EXPECT_EQ(b.NoOfPairs, c.rows) << c.bytes.toStdString();
        EXPECT_EQ(b.X[0], QString::fromUtf8(c.x0)) << c.bytes.toStdString();
        EXPECT_EQ(b.Y[1], QString::fromUtf8(c.y1)) << c.bytes.toStdString();
        EXPECT_EQ(b.CJC[0], QString::fromUtf8(c.cjc0)) << c.bytes.toStdString();
    }
}

using PolFile = CustLinTest;

TEST_F(PolFile, RoundTripSevenDigitsAndKeptValues)
{
    PolyBoxes b;
    b.NoOfPoly = 1;
    b.Rows[0].LowLimit = QStringLiteral("0");
    b.Rows[0].HighLimit = QStringLiteral("100");
    // One coefficient is given as text with nine significant digits and another as a number, so
    // both ways of filling a row reach the writer.
    b.Rows[0].Set_CoefficientText(1, QStringLiteral("0.123456789"));
    b.Rows[0].Set_Coefficient(2, -2.5e-7);
    const std::optional<QByteArray> bytes = Write_PolynomialText(b, false, nullptr, kC);
    ASSERT_TRUE(bytes);
    // After count and flag come P0..P3 and then the low and high limit; non-negative values get a
    // leading space where negatives carry their sign, and 0.123456789 is cut to seven significant
    // digits, 0.1234568.
    EXPECT_EQ(*bytes, Lines({" 1 ", " 0 ", " 0 ", " 0.1234568 ", "-2.5E-07 ", " 0 ", " 0 ", " 100 "}));

    PolyBoxes back;
    // The reader must leave these cold-junction values alone when the file's flag is 0.
    back.CJCRows[0].LowLimit = QStringLiteral("-50");
    back.NoOfCJCPoly = 3;
    ASSERT_TRUE(Read_PolynomialText(*bytes, back, kC));
    EXPECT_EQ(back.NoOfPoly, 1);
    // The box shows three significant digits in exponent form, while Coefficient(1) still returns
    // the seven-digit value read from the file.
    EXPECT_EQ(back.Rows[0].P[1], QStringLiteral("1.23E-01"));
    EXPECT_EQ(back.Rows[0].Coefficient(1), 0.1234568) << "the file's seven digits stay behind the box";
    EXPECT_EQ(back.Rows[0].HighLimit, QStringLiteral("100"));
    EXPECT_EQ(back.NoOfCJCPoly, 3) << "C = 0 keeps the cold-junction rows";
    EXPECT_EQ(back.CJCRows[0].LowLimit, QStringLiteral("-50"));
    // Written again unchanged, the kept value goes out, not the three shown digits.
    EXPECT_EQ(Write_PolynomialText(back, false, nullptr, kC), bytes);

    // A comma locale and the cold-junction part of a custom thermocouple.
    back.CJCRows[0] = b.Rows[0];
    back.NoOfCJCPoly = 1;
    const std::optional<QByteArray> comma = Write_PolynomialText(back, true, nullptr, kComma);
    ASSERT_TRUE(comma);
    EXPECT_TRUE(comma->contains(" 0,1234568 "));
    PolyBoxes commaBack;
    ASSERT_TRUE(Read_PolynomialText(*comma, commaBack, kComma));
    EXPECT_EQ(commaBack.NoOfCJCPoly, 1);
    EXPECT_EQ(commaBack.CJCRows[0].Coefficient(1), 0.1234568);
}

TEST_F(PolFile, SavedFileHasTheExactTextAndReadsBackEqual)
{
    // The user's number format is the C locale's for this test.
    struct DefaultLocale {
        QLocale kept;
        DefaultLocale() { QLocale::setDefault(QLocale::c()); }
        ~DefaultLocale() { QLocale::setDefault(kept); }
    } const cLocale;
    QTemporaryDir dir;
    PolyBoxes b;
    b.NoOfPoly = 2;
    b.NoOfCJCPoly = 1;
    // Sets all four coefficient texts and both limits of one row; the coefficients go through
    // Set_CoefficientText as a user's typing would.
    const auto fill = [](PolyRowBoxes& row, std::array<const char*, 4> p, const char* lo, const char* hi) {
        for (int j = 0; j < 4; ++j)
            row.Set_CoefficientText(j, QString::fromLatin1(p[static_cast<std::size_t>(j)]));
        row.LowLimit = QString::fromLatin1(lo);
        row.HighLimit = QString::fromLatin1(hi);
    };
    fill(b.Rows[0], {"0.5", "1.23456789", "-2.5E-7", "0"}, "0", "50");
    fill(b.Rows[1], {"-12.75", "1E10", "0", "3.25E-12"}, "50", "100");
    fill(b.CJCRows[0], {"0", "0.0395", "0", "0"}, "-50", "100");
    // Expected text of the two main rows, coefficients then limits: "1.23456789" is cut to "
    // 1.234568 " and "1E10" is written as " 1E+10 ".
    const QByteArray sections = Lines({" 0.5 ", " 1.234568 ", "-2.5E-07 ", " 0 ", " 0 ", " 50 ",    //
                                       "-12.75 ", " 1E+10 ", " 0 ", " 3.25E-12 ", " 50 ", " 100 "});
    // Returns "(missing)" when the file cannot be opened, so a failed comparison shows that
    // instead of an empty array.
    const auto saved = [&dir](const QString& name) {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    };

    // A custom thermocouple: the cold-junction section follows; the name gets its extension.
    MakeCustomTc();
    // The name "tc" has no ".", so the callback receives the path ending in ".pol", which is the
    // file read back below.
    ASSERT_TRUE(Save_CustFile(dir.filePath(QStringLiteral("tc")), true,
                              [&b](const QString& path) { return SavePolynomials(path, b); }));
    // Header " 2 " (rows) and " 1 " (cold-junction section present), then the main rows, then the
    // single cold-junction row.
    const QByteArray tc = Lines({" 2 ", " 1 "}) + sections + Lines({" 0 ", " 0.0395 ", " 0 ", " 0 ", "-50 ", " 100 "});
    EXPECT_EQ(saved(QStringLiteral("tc.pol")), tc);
    // Any other input: line 2 is 0 and the cold-junction boxes stay out of the file.
    CurConf.InpType = InpTypeCode::MilliVolt;
    ASSERT_TRUE(SavePolynomials(dir.filePath(QStringLiteral("mv.pol")), b));
    EXPECT_EQ(saved(QStringLiteral("mv.pol")), Lines({" 2 ", " 0 "}) + sections);

    // Read back, the boxes hold the file's values and save to the same text.
    MakeCustomTc();
    PolyBoxes back;
    ASSERT_TRUE(OpenPolynomials(dir.filePath(QStringLiteral("tc.pol")), back));
    EXPECT_EQ(back.NoOfPoly, 2);
    EXPECT_EQ(back.NoOfCJCPoly, 1);
    const std::array<double, 4> row1{-12.75, 1e10, 0, 3.25e-12};
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(back.Rows[1].Coefficient(j), row1[static_cast<std::size_t>(j)]) << j;
    // 1.234568 rather than the typed 1.23456789: the boxes take the file's seven digits.
    EXPECT_EQ(back.Rows[0].Coefficient(1), 1.234568);
    EXPECT_EQ(back.CJCRows[0].Coefficient(1), 0.0395);
    EXPECT_EQ((QStringList{back.Rows[0].LowLimit, back.Rows[0].HighLimit, back.Rows[1].LowLimit,
                           back.Rows[1].HighLimit, back.CJCRows[0].LowLimit, back.CJCRows[0].HighLimit}),
              (QStringList{"0", "50", "50", "100", "-50", "100"}));
    ASSERT_TRUE(SavePolynomials(dir.filePath(QStringLiteral("again.pol")), back));
    // A byte-for-byte match shows that reading and saving again lose nothing from what the writer
    // produced.
    EXPECT_EQ(saved(QStringLiteral("again.pol")), tc);
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(QLatin1Char('|')).toStdString();
}

TEST_F(PolFile, RefusedFileChangesNoBox)
{
    // Counts out of range, a second section or a cold-junction section cut short.
    const QByteArray six = Lines({"1", "2", "3", "4", "5", "6"});
    // The cases: count 9, flag 5, count 0, flag "x", count 2 with one row, and a cold-junction
    // section where six.left(6) takes six bytes, "1\r\n2\r\n", so only two of its six lines.
    for (const QByteArray& bytes : {Lines({"9", "0"}) + six, Lines({"1", "5"}) + six, Lines({"0", "0"}) + six,
                                    Lines({"1", "x"}) + six, Lines({"2", "0"}) + six, Lines({"1", "1"}) + six + six.left(6)}) {
        // The preset counts differ from what any of these files would set, so an early write into
        // the boxes would show.
        PolyBoxes b;
        b.NoOfPoly = 3;
        b.NoOfCJCPoly = 2;
        EXPECT_FALSE(Read_PolynomialText(bytes, b, kC)) << bytes.toStdString();
        EXPECT_EQ(b.NoOfPoly, 3) << bytes.toStdString();
        EXPECT_EQ(b.NoOfCJCPoly, 2) << bytes.toStdString();
        // "8", "0" and "0" are what a fresh PolyBoxes holds in these boxes, and a refused read
        // leaves them as they were.
        EXPECT_EQ(b.NoOfPolynomials, QStringLiteral("8")) << bytes.toStdString();
        EXPECT_EQ(b.Rows[0].P[0], QStringLiteral("0")) << bytes.toStdString();
        EXPECT_EQ(b.Rows[0].HighLimit, QStringLiteral("0")) << bytes.toStdString();
    }
}

TEST_F(PolFile, CoefficientTooSmallForTheFileShowsAsStored)
{
    // A file line, a stored coefficient and a typed text below what a single holds all show
    // (and store and save) as 0; the smallest a single holds stays.
    PolyBoxes b;
    // "1E-50" is below the smallest single and becomes 0, while "1E-44" is representable as a
    // subnormal single and keeps its value.
    ASSERT_TRUE(Read_PolynomialText(Lines({"1", "0", "1E-50", "1E-44", "0", "0", "0", "100"}), b, kC));
    EXPECT_EQ(b.Rows[0].P[0], QStringLiteral("0.00E+00"));
    EXPECT_EQ(b.Rows[0].Coefficient(0), 0.0);
    EXPECT_EQ(b.Rows[0].P[1], QStringLiteral("1.00E-44"));

    CurConf.CustNoOfPoly = 1;
    // Four coefficients then the limits 0 and 100; the tiny negative first coefficient loads as
    // "0.00E+00", without a sign.
    CurConf.CustPoly[0] = {-1e-50, 1, 0, 0, 0, 100};
    PolyBoxes loaded;
    Load_PolyBoxes(loaded);
    EXPECT_EQ(loaded.Rows[0].P[0], QStringLiteral("0.00E+00"));

    loaded.Rows[0].P[2] = QStringLiteral("1E-50");
    // Coefficient parses the box text with the same flush to 0 that storing applies.
    EXPECT_EQ(loaded.Rows[0].Coefficient(2), 0.0) << "as OK would store it, also before the box is left";
    // Leaving the box rewrites its text and also the shared PolyText copy for that row.
    EXPECT_TRUE(PolyBox_Left(loaded, CustBox::P2, 0));
    EXPECT_EQ(loaded.Rows[0].P[2], QStringLiteral("0.00E+00"));
    EXPECT_EQ(PolyText.P2[0], QStringLiteral("0.00E+00"));
    // 2E-45 rounds to the smallest nonzero single, so the typed text is left as it is.
    loaded.Rows[0].P[3] = QStringLiteral("2E-45");
    EXPECT_TRUE(PolyBox_Left(loaded, CustBox::P3, 0));
    EXPECT_EQ(loaded.Rows[0].P[3], QStringLiteral("2E-45"));
    EXPECT_TRUE(Shown().isEmpty());
    // Clears the shared PolyText so later tests do not start with the text left by PolyBox_Left.
    Clear_PolyTexts();
}

TEST_F(PolFile, OpenSaveMessagesAndFailedSave)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pairs.dap"));
    DatapairBoxes b = ThreePairs();
    // A saved .dap file opens back to the same boxes.
    ASSERT_TRUE(SaveDatapairs(path, b));
    DatapairBoxes back;
    ASSERT_TRUE(OpenDatapairs(path, back));
    EXPECT_EQ(back.Y[2], QStringLiteral("-3"));

    QFile corrupt(dir.filePath(QStringLiteral("bad.pol")));
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
    // Count 1 and flag 0, but only one of the six lines a row needs.
    corrupt.write("1\r\n0\r\n1\r\n");
    corrupt.close();
    PolyBoxes p;
    EXPECT_FALSE(OpenPolynomials(corrupt.fileName(), p));
    EXPECT_FALSE(OpenDatapairs(corrupt.fileName(), back));
    // One message per refused open, in call order: LangText[43] for the polynomial file and
    // LangText[61] for the data pairs.
    EXPECT_EQ(Shown(), (QStringList{LangText[43], LangText[61]}));

    // The missing-file message names the file in capitals; a name without "." gets the extension.
    ClearShown();
    bool read = false;
    // The file does not exist, so the reader callback is never called and the open returns false.
    EXPECT_FALSE(Open_CustFile(dir.filePath(QStringLiteral("none")), false, [&](const QString&) { return read = true; }));
    EXPECT_FALSE(read);
    EXPECT_EQ(Shown(), QStringList{dir.filePath(QStringLiteral("none.dap")).toUpper() + QLatin1Char('\n') +
                                   LangText[164] + QLatin1Char('\n') + LangText[165]});
    QString saved;
    // A name without "." gets ".pol" when the polynomial flag is set; "curve.txt" below keeps its
    // own extension.
    EXPECT_TRUE(Save_CustFile(dir.filePath(QStringLiteral("curve")), true, [&](const QString& n) { saved = n; return true; }));
    EXPECT_EQ(saved, dir.filePath(QStringLiteral("curve.pol")));
    EXPECT_TRUE(Save_CustFile(dir.filePath(QStringLiteral("curve.txt")), true, [&](const QString& n) { saved = n; return true; }));
    EXPECT_EQ(saved, dir.filePath(QStringLiteral("curve.txt")));

    // A save that cannot be written says so and leaves the existing file as it was.
    ClearShown();
    // On Linux /proc/version exists but cannot be opened for writing, which makes the save fail
    // without touching a real file.
    QFile existing(QStringLiteral("/proc/version"));
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    const QByteArray before = existing.readAll();
    existing.close();
    EXPECT_FALSE(SaveDatapairs(existing.fileName(), b));
    ASSERT_EQ(Shown().size(), 1);
    // The failure message begins with the path and a newline.
    EXPECT_TRUE(Shown()[0].startsWith(QStringLiteral("/proc/version\n")));
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    // The failed save leaves the existing content unchanged.
    EXPECT_EQ(existing.readAll(), before);
}

// A data-pair or polynomial file picked in the save dialog that is already there is replaced only
// after the overwrite question, which names it; a new file is written without a question.
TEST_F(PolFile, SavingOverAnExistingFileAsksNamingIt)
{
    QTemporaryDir dir;
    for (const bool polynomial : {false, true}) {
        const QString name = polynomial ? QStringLiteral("curve.pol") : QStringLiteral("curve.dap");
        const QString path = dir.filePath(name);
        // The question is LangErr[7], a newline, and the full native path with the added
        // extension.
        const QString question = LangErr[7] + QLatin1Char('\n') + QDir::toNativeSeparators(path);
        // No is tried first, then Yes; the file is recreated holding "kept" before each attempt.
        for (const int answer : {platform::AnsNo, platform::AnsYes}) {
            SCOPED_TRACE(testing::Message() << name.toStdString() << " answer " << answer);
            {
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write("kept");
            }
            ClearShown();
            // The fake message box returns this queued answer to the next question.
            test::fakes().messages.Queue(answer);
            bool written = false;
            // Chosen without the extension: the question names the file the writer would replace.
            EXPECT_EQ(Save_CustFile(dir.filePath(QStringLiteral("curve")), polynomial,
                                    [&](const QString&) { return written = true; }),
                      answer == platform::AnsYes);
            ASSERT_EQ(Shown(), QStringList{question});
            // The question is shown with Yes/No buttons and a question icon.
            EXPECT_EQ(test::fakes().messages.shown.front().style, platform::YesNo | platform::Question);
            EXPECT_EQ(written, answer == platform::AnsYes);
        }
        // A new file: no question.
        ClearShown();
        // With the file removed, the save goes ahead without any message.
        QFile::remove(path);
        EXPECT_TRUE(Save_CustFile(path, polynomial, [](const QString&) { return true; }));
        EXPECT_TRUE(Shown().isEmpty());
    }
}
