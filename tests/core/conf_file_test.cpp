/*
 * Tests the codec of the configuration record. The current layout is written as 1490 bytes: a
 * content whose length depends on the kind of the tagged Filter, followed by zero filler. The
 * tests pin byte offsets and round-trip each Filter kind. They reject short input, unknown type
 * codes and overlong texts. They also convert the older 111-, 149-, 157-, 1462- and 1470-byte
 * layouts into an existing record, where a field a layout lacks either keeps the receiving value
 * or gets a fixed one. A sample record with a distinct value in each field feeds most tests, and
 * the day-count conversion of dates closes the file.
 */
#include "core/conf_file.h"

#include "conf_test_support.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

using namespace calvex;
using namespace calvex::test;

namespace {

// A record with a distinct value in every field.
TransConfRecord sampleRecord()
{
    // Every field gets its own value, so a field read or written at the wrong offset shows up in
    // the checks.
    TransConfRecord r;
    r.FormatCode = 31;
    r.FileDate = TaggedValue::date(45352.0);
    r.FileName = QStringLiteral("sample.kyb");
    r.InpType = 9;
    r.InpMin = -50.5f;
    r.InpMax = 1200.25f;
    r.Connection = 4;
    r.CjcMode = 1;
    r.ExtRefTemp = 23.5f;
    r.LinType = 3;
    r.OutType = 2;
    r.Filter = TaggedValue::flag(true);
    r.SensBreakOut = 21.5f;
    r.SensBreakOutMa = 3.6f;
    r.SensBreakOutV = 10.5f;
    // The non-ASCII letter is stored as a single byte, as the check at offset 62 shows.
    r.TagNo = QStringLiteral("TT-4711 Öl");
    r.RotarySwitch = 7;
    r.LowIsoOut = 3.8f;
    for (std::size_t i = 0; i < 7; ++i)
        r.LinPoints[i] = 12.5f * static_cast<float>(i + 1) + 0.25f;
    for (std::size_t i = 0; i < 4; ++i)
        r.CjcEmf[i] = 0.1f * static_cast<float>(i);
    r.TransType = 101;
    r.EngMin = -10;
    r.EngMax = 110;
    r.EngUnit = 18;
    r.CustEngUnit = QStringLiteral("m³/h");
    r.SensorErrorMin = 0.125f;
    r.SensorErrorMax = -0.25f;
    r.OutMin = 4;
    r.OutMax = 20;
    r.MinLimit = 3.8f;
    r.MaxLimit = 20.5f;
    r.PtXR0 = 500;
    r.IsoResLimit = 250;
    r.Spare = QStringLiteral("spare");
    r.TransText = QStringLiteral("Boiler house, line 3 – € €");
    r.CustNoOfPairs = 40;
    for (std::size_t i = 0; i < 42; ++i) {
        r.CustY[i] = static_cast<float>(i) * 1.5f;
        r.CustX[i] = static_cast<float>(i) * -2.0f;
    }
    for (std::size_t i = 0; i < 9; ++i)
        r.CustCJC[i] = static_cast<float>(i) / 7.0f;
    r.CustNoOfPoly = 3;
    for (std::size_t i = 0; i < 10; ++i)
        r.CustPoly[i] = {1.0 + static_cast<double>(i), 1e-3, -1e-7, 3e-11, -200.0 + static_cast<double>(i), 850.0};
    r.CustNoOfCJCPoly = 2;
    for (std::size_t i = 0; i < 6; ++i)
        r.CustCJCPoly[i] = {0.5, 0.04, static_cast<double>(i), 0, -50, 100};
    r.CustLinIsPoly = -1;
    r.DispMin = -99.5f;
    r.DispMax = 999.5f;
    return r;
}

QByteArray encoded(const TransConfRecord& r)
{
    const auto b = Encode_ConfRecord(r);
    // A failure fails the calling test without stopping it, and the empty array returned makes the
    // following size checks fail too.
    EXPECT_TRUE(b.has_value());
    return b.value_or(QByteArray());
}

} // namespace

// Offsets of the current layout with a flag Filter. Integers take 16 bits, floats 4 bytes and
// dates 8-byte doubles. Texts have a fixed width padded with spaces, and counts take one byte. 18
// zero bytes of filler follow the 1472 bytes of content.
TEST(ConfRecord, FlagFilterRecordHasTheDocumentedOffsetsAndFiller)
{
    const TransConfRecord r = sampleRecord();
    const QByteArray b = encoded(r);
    ASSERT_EQ(b.size(), 1490);
    EXPECT_EQ(ConfRecord_ContentLength(r), 1472);
    EXPECT_EQ(get16(b, 0), 31);
    // FileDate is itself tagged: type code 7 at offset 2, then the day count as a double at 4.
    EXPECT_EQ(get16(b, 2), 7);
    EXPECT_EQ(getD(b, 4), 45352.0);
    EXPECT_EQ(b.mid(12, 12), QByteArray("sample.kyb  "));
    EXPECT_EQ(get16(b, 24), 9);
    EXPECT_EQ(getF(b, 38), 23.5f);
    // The Filter's type code. A flag takes code 11 and a 16-bit value, -1 for true.
    EXPECT_EQ(get16(b, 46), 11); // flag
    EXPECT_EQ(get16(b, 48), -1);
    EXPECT_EQ(getF(b, 50), 21.5f); // SensBreakOut
    EXPECT_EQ(b.mid(62, 15), QByteArray("TT-4711 \xD6l     "));
    EXPECT_EQ(getF(b, 83), r.LinPoints[0]);
    EXPECT_EQ(get16(b, 127), 101);
    EXPECT_EQ(b.mid(139, 8), QByteArray("m\xB3/h    "));
    EXPECT_EQ(b.mid(179, 12), QByteArray("spare       "));
    // The custom pair count is one byte, and the CustY floats start at 320, so CustY[1] (1.5) sits
    // at 324.
    EXPECT_EQ(static_cast<unsigned char>(b[319]), 40u);
    EXPECT_EQ(getF(b, 320 + 4), 1.5f);
    EXPECT_EQ(static_cast<unsigned char>(b[692]), 3u);
    // Each polynomial takes six doubles (48 bytes), so CustPoly[1] starts at 693 + 48.
    EXPECT_EQ(getD(b, 693 + 48), 2.0); // CustPoly[1].P0
    EXPECT_EQ(static_cast<unsigned char>(b[1173]), 2u);
    // CustLinIsPoly sits at 1462, then DispMin and DispMax end the content at 1472.
    EXPECT_EQ(get16(b, 1462), -1);
    EXPECT_EQ(getF(b, 1464), -99.5f);
    EXPECT_EQ(getF(b, 1468), 999.5f);
    EXPECT_EQ(b.mid(1472), QByteArray(18, '\0'));
}

// The content is 46 bytes before the Filter, 1422 bytes after it, and the Filter's own size
// between.
TEST(ConfRecord, EveryTaggedKindRoundTripsWithItsSize)
{
    struct Case {
        TaggedValue filter;
        int contentLength;
    };
    // An empty Filter is its 2-byte type code alone (1470). A single adds 4 bytes (1474), and a
    // double or date adds 8 (1478). A text adds a 2-byte length and one byte per character, so "5"
    // gives 1473 and 18 characters give 1490.
    const Case cases[] = {
        {TaggedValue(), 1470},
        {TaggedValue::integer(-3), 1472},
        {TaggedValue::single(2.5f), 1474},
        {TaggedValue::dbl(0.1), 1478},
        {TaggedValue::date(45352.75), 1478},
        {TaggedValue::text(QStringLiteral("5")), 1473},
        {TaggedValue::text(QString()), 1472},
        {TaggedValue::text(QStringLiteral("12345678901234567\xE9")), 1490}, // 18 characters
        {TaggedValue::flag(false), 1472},
        {TaggedValue::flag(true), 1472},
    };
    for (const Case& c : cases) {
        TransConfRecord r = sampleRecord();
        r.Filter = c.filter;
        SCOPED_TRACE(c.contentLength);
        EXPECT_EQ(ConfRecord_ContentLength(r), c.contentLength);
        const QByteArray b = encoded(r);
        ASSERT_EQ(b.size(), 1490);
        // For example, the flag case gives 1472 - 1422 = 50, the SensBreakOut offset the previous
        // test reads; DispMax lies 1418 bytes further on.
        const int f = c.contentLength - 1422; // offset behind Filter
        EXPECT_EQ(getF(b, f), 21.5f);
        EXPECT_EQ(getF(b, f + 1418), 999.5f);
        const auto back = Decode_ConfRecord(ConfLayout::Current, b);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->Filter, c.filter);
        EXPECT_EQ(back->Filter.kind(), c.filter.kind());
        EXPECT_EQ(back->FileDate, r.FileDate);
        EXPECT_EQ(encoded(*back), b); // every other field came back as it was
    }
}

TEST(ConfRecord, DoubleFilterPutsSensBreakOutAt56)
{
    TransConfRecord r = sampleRecord();
    r.Filter = TaggedValue::dbl(2.0);
    const QByteArray b = encoded(r);
    EXPECT_EQ(get16(b, 46), 5);
    EXPECT_EQ(getD(b, 48), 2.0);
    EXPECT_EQ(getF(b, 56), 21.5f);
    EXPECT_EQ(ConfRecord_ContentLength(r), 1478);
}

// 18 characters fill the record to exactly 1490 bytes. A 19th needs 1491, which the fixed size
// cannot hold, so encoding fails; it also fails for 70000 characters.
TEST(ConfRecord, TextFilterOf19CharactersCannotBeWritten)
{
    TransConfRecord r = sampleRecord();
    r.Filter = TaggedValue::text(QString(18, QLatin1Char('x')));
    EXPECT_TRUE(Encode_ConfRecord(r).has_value());
    r.Filter = TaggedValue::text(QString(19, QLatin1Char('x')));
    // The length is still reported even though the record cannot be written.
    EXPECT_EQ(ConfRecord_ContentLength(r), 1491);
    EXPECT_FALSE(Encode_ConfRecord(r).has_value());
    r.Filter = TaggedValue::text(QString(70000, QLatin1Char('x')));
    EXPECT_FALSE(Encode_ConfRecord(r).has_value());
}

// Decoding must succeed exactly when at least the 1472 content bytes are given, tried here for
// every length from 0 to 1490; a null pointer fails too.
TEST(ConfRecord, ARecordThatRunsPastItsLengthFails)
{
    const QByteArray b = encoded(sampleRecord()); // content 1472
    for (int len = 0; len <= 1490; ++len) {
        const auto d = Decode_ConfRecord(ConfLayout::Current, b.constData(), len);
        EXPECT_EQ(d.has_value(), len >= 1472) << len;
    }
    EXPECT_FALSE(Decode_ConfRecord(ConfLayout::Current, nullptr, 1490).has_value());
}

TEST(ConfRecord, UnknownTypeCodesAndOverlongTextsFail)
{
    QByteArray b = encoded(sampleRecord());
    // Codes the decoder does not know, -1 and large values among them, make the whole record fail.
    for (int code : {1, 3, 6, 9, 10, 12, 17, 8192, -1}) {
        QByteArray bad = b;
        put16(bad, 46, code);
        EXPECT_FALSE(Decode_ConfRecord(ConfLayout::Current, bad).has_value()) << code;
    }
    QByteArray badDate = b;
    // An unknown type code in the FileDate slot fails as it does in the Filter slot.
    put16(badDate, 2, 99);
    EXPECT_FALSE(Decode_ConfRecord(ConfLayout::Current, badDate).has_value());
    // A text whose length runs past the record, and one whose length reads as negative.
    for (int len : {2000, 0x7FFF, -1}) {
        QByteArray bad = b;
        // Code 8 marks a text, whose 16-bit length follows at offset 48.
        put16(bad, 46, 8);
        put16(bad, 48, len);
        EXPECT_FALSE(Decode_ConfRecord(ConfLayout::Current, bad).has_value()) << len;
    }
    // A text that fits is read with its bytes as they stand, bytes behind the content ignored.
    QByteArray text = b;
    // A buffer longer than 1490 bytes is still accepted; only the content is read.
    text.resize(1600);
    put16(text, 46, 8);
    put16(text, 48, 3);
    std::memcpy(text.data() + 50, "\x80\x81z", 3);
    const auto d = Decode_ConfRecord(ConfLayout::Current, text);
    ASSERT_TRUE(d.has_value());
    // Each of the three bytes written at offset 50 becomes one character, as the expected string
    // shows.
    EXPECT_EQ(d->Filter.asText(), QStringLiteral("€\u0081z"));
}

// The model, range and output fields of the 149- and 157-byte fixtures.
static void rangesOfTheFixture(TransConfRecord& e)
{
    e.TransType = 11;
    e.EngMin = -5.0f;
    e.EngMax = 55.0f;
    e.EngUnit = 3;
    e.SensorErrorMin = 0.5f;
    e.SensorErrorMax = -0.5f;
    e.OutMin = 0.0f;
    e.OutMax = 10.0f;
    e.PtXR0 = 1000.0f;
    e.IsoResLimit = 50.0f;
}

TEST(ConfRecord, ShortLayoutFixturesConvert)
{
    // What the hand-built files hold (conf_test_support.h), written into the receiving record;
    // every other field keeps the receiving record's value.
    const auto fromAllThree = [](TransConfRecord& e) {
        e.FileDate = TaggedValue::date(36000.0);
        e.FileName = QStringLiteral("old.kyb");
        e.InpType = 8;
        e.InpMin = -20.0f;
        e.InpMax = 300.0f;
        e.Connection = 3;
        e.CjcMode = 2;
        e.LinType = 4;
        e.OutType = 1;
        e.Filter = TaggedValue();
        e.SensBreakOut = 22.0f;
        e.TagNo = QStringLiteral("TAG-OLD");
        e.RotarySwitch = 5;
        e.LowIsoOut = 3.5f;
        e.LinPoints = {10, 20, 30, 40, 50, 60, 70};
        e.CjcEmf = {0.0f, 0.5f, 1.0f, 1.5f};
        // All three conversions clear these two and reset Spare to spaces; the 157-byte case then
        // writes over the two with the values its file holds.
        e.SensBreakOutMa = 0.0f;
        e.SensBreakOutV = 0.0f;
        e.Spare = QString(12, QLatin1Char(' '));
    };
    struct Case {
        int length;
        ConfLayout layout;
        void (*expect)(TransConfRecord&);
    };
    const Case cases[] = {
        {111, ConfLayout::Rec111,
         [](TransConfRecord& e) { // the fixed values of the model, range and output fields
             e.TransType = 0;
             e.EngMin = 0.0f;
             e.EngMax = 100.0f;
             e.EngUnit = 0;
             e.SensorErrorMin = 0.0f;
             e.SensorErrorMax = 0.0f;
             e.OutMin = 4.0f;
             e.OutMax = 20.0f;
             e.PtXR0 = 100.0f;
             e.IsoResLimit = 100.0f;
         }},
        {149, ConfLayout::Rec149, &rangesOfTheFixture},
        {157, ConfLayout::Rec157,
         [](TransConfRecord& e) {
             rangesOfTheFixture(e);
             e.SensBreakOutMa = 22.5f;
             e.SensBreakOutV = 10.25f;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const QByteArray file = shortLayoutFile(c.length);
        const auto d = Decode_ConfRecord(c.layout, file);
        ASSERT_TRUE(d.has_value());
        TransConfRecord into = sampleRecord();
        // Because the expected record starts as a copy of the receiving one, fields the conversion
        // keeps need no listing.
        TransConfRecord expected = into;
        fromAllThree(expected);
        c.expect(expected);
        Convert_ConfRecord(c.layout, *d, into);
        // The encoded record holds every field; FormatCode (never taken) is among them.
        EXPECT_EQ(encoded(into), encoded(expected));
        // One byte short of the layout fails.
        EXPECT_FALSE(Decode_ConfRecord(c.layout, file.left(c.length - 1)).has_value());
    }
}

// The 1462-byte layout is the current one with an empty Filter (content 1470) minus DispMin and
// DispMax (8 bytes). Its conversion takes the range and custom-table fields, zeroes the two
// model-4 outputs and resets Spare.
TEST(ConfRecord, Layout1462TakesTheCustomTableButClearsModel4Outputs)
{
    TransConfRecord src = sampleRecord();
    src.Filter = TaggedValue();
    QByteArray b = encoded(src).left(1462); // the current layout without DispMin and DispMax
    const auto d = Decode_ConfRecord(ConfLayout::Rec1462, b);
    ASSERT_TRUE(d.has_value());
    // The receiving record holds marker values in the fields the conversion must leave alone.
    TransConfRecord into;
    into.FormatCode = 5;
    into.ExtRefTemp = 1.0f;
    into.CustEngUnit = QStringLiteral("keep");
    into.MinLimit = 2.0f;
    into.MaxLimit = 3.0f;
    into.DispMin = 4.0f;
    into.DispMax = 5.0f;
    into.SensBreakOutMa = 9.0f;
    into.Spare = QStringLiteral("x");
    Convert_ConfRecord(ConfLayout::Rec1462, *d, into);
    EXPECT_EQ(into.FormatCode, 5);
    EXPECT_EQ(into.ExtRefTemp, 1.0f);
    EXPECT_EQ(into.CustEngUnit.trimmed(), QStringLiteral("keep"));
    EXPECT_EQ(into.MinLimit, 2.0f);
    EXPECT_EQ(into.MaxLimit, 3.0f);
    EXPECT_EQ(into.DispMin, 4.0f);
    EXPECT_EQ(into.DispMax, 5.0f);
    EXPECT_EQ(into.SensBreakOutMa, 0.0f);
    EXPECT_EQ(into.SensBreakOutV, 0.0f);
    EXPECT_EQ(into.Spare.str(), QString(12, QLatin1Char(' ')));
    EXPECT_EQ(into.InpMax, src.InpMax);
    EXPECT_EQ(into.IsoResLimit, src.IsoResLimit);
    EXPECT_EQ(into.TransText, src.TransText);
    EXPECT_EQ(into.CustNoOfPairs, 40);
    EXPECT_EQ(into.CustX, src.CustX);
    EXPECT_EQ(into.CustCJC, src.CustCJC);
    EXPECT_EQ(into.CustPoly, src.CustPoly);
    EXPECT_EQ(into.CustCJCPoly, src.CustCJCPoly);
    EXPECT_EQ(into.CustNoOfCJCPoly, 2);
    EXPECT_EQ(into.CustLinIsPoly, -1);
    // One byte short of 1462 fails, as with the shorter layouts.
    EXPECT_FALSE(Decode_ConfRecord(ConfLayout::Rec1462, b.left(1461)).has_value());
}

// The 1470-byte layout stores the Filter as a bare 16-bit integer at offset 46 with no type code,
// so every later field sits 2 bytes earlier than in the current layout.
TEST(ConfRecord, Layout1470ReadsAPlainIntegerFilter)
{
    TransConfRecord src = sampleRecord();
    src.Filter = TaggedValue::integer(0);
    const QByteArray current = encoded(src);
    // The 1470-byte layout: the Integer filter without its type code.
    QByteArray b = current.left(46) + current.mid(48, 1424);
    ASSERT_EQ(b.size(), 1470);
    EXPECT_EQ(getF(b, 48), 21.5f);
    const auto d = Decode_ConfRecord(ConfLayout::Rec1470, b);
    ASSERT_TRUE(d.has_value());
    TransConfRecord into;
    // Converting into a default record gives the Filter the Integer kind and takes every other
    // field.
    Convert_ConfRecord(ConfLayout::Rec1470, *d, into);
    EXPECT_EQ(into.Filter.kind(), TaggedValue::Kind::Integer);
    EXPECT_EQ(into.Filter.asInteger(), 0);
    EXPECT_EQ(into.FormatCode, 31);
    EXPECT_EQ(into.Spare.str(), QStringLiteral("spare       "));
    EXPECT_EQ(into.DispMax, 999.5f);
    // Re-encoding matches the original bytes, so the conversion restored every field, the Filter's
    // type code included.
    EXPECT_EQ(encoded(into), current);
}

// Dates count days from 30 December 1899 as day 0, so 1 March 2024 is day 45352.
TEST(ConfRecord, DayCountsOfDates)
{
    EXPECT_EQ(Days_FromDate(QDate(1899, 12, 30)), 0.0);
    EXPECT_EQ(Days_FromDate(QDate(2024, 3, 1)), 45352.0);
    // The fraction is dropped toward zero: 45352.99 is still 1 March, and -1.5 becomes day -1, 29
    // December 1899, not day -2.
    EXPECT_EQ(Date_FromDays(45352.99), QDate(2024, 3, 1));
    EXPECT_EQ(Date_FromDays(-1.5), QDate(1899, 12, 29));
    // NaN, and values far outside the date range, give an invalid date.
    EXPECT_FALSE(Date_FromDays(std::nan("")).isValid());
    EXPECT_FALSE(Date_FromDays(1e300).isValid());
    EXPECT_FALSE(Date_FromDays(-1e9).isValid());
}
