#include "core/conf_file.h"

#include "platform/cp1252.h"

#include <QtEndian>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace calvex {
namespace {

using Kind = TaggedValue::Kind;

// Reads fields one after the other; the first field that would run past the record length
// marks the read as failed and every later read does nothing.
class Reader {
public:
    Reader(const char* data, qsizetype size) : data_(data), size_(size < 0 ? 0 : size) {}
    bool ok() const { return ok_; }

    void i16(std::int16_t& v)
    {
        if (const char* p = take(2))
            v = qFromLittleEndian<qint16>(p);
    }
    void u8(std::uint8_t& v)
    {
        if (const char* p = take(1))
            v = static_cast<std::uint8_t>(*p);
    }
    void f32(float& v)
    {
        if (const char* p = take(4)) {
            const quint32 bits = qFromLittleEndian<quint32>(p);
            std::memcpy(&v, &bits, 4);
        }
    }
    void f64(double& v)
    {
        if (const char* p = take(8)) {
            const quint64 bits = qFromLittleEndian<quint64>(p);
            std::memcpy(&v, &bits, 8);
        }
    }
    template <std::size_t N>
    void text(FixedText<N>& t)
    {
        if (const char* p = take(static_cast<qsizetype>(N)))
            t.setRaw(p);
    }
    void tagged(TaggedValue& v)
    {
        std::int16_t code = 0;
        i16(code);
        if (!ok_)
            return;
        switch (static_cast<Kind>(code)) {
        case Kind::Empty: v = TaggedValue(); return;
        case Kind::Integer: { std::int16_t x = 0; i16(x); if (ok_) v = TaggedValue::integer(x); return; }
        case Kind::Single: { float x = 0; f32(x); if (ok_) v = TaggedValue::single(x); return; }
        case Kind::Double: { double x = 0; f64(x); if (ok_) v = TaggedValue::dbl(x); return; }
        case Kind::Date: { double x = 0; f64(x); if (ok_) v = TaggedValue::date(x); return; }
        case Kind::Flag: { std::int16_t x = 0; i16(x); if (ok_) v = TaggedValue::flag(x != 0); return; }
        case Kind::Text: {
            std::int16_t raw = 0;
            i16(raw);
            const qsizetype n = static_cast<quint16>(raw);
            if (const char* p = take(n))
                v = TaggedValue::text(cp1252::Decode(p, n));
            return;
        }
        }
        ok_ = false; // a type code this program does not know
    }
    // The 1470-byte layout's Filter: a plain Integer that becomes the Integer kind.
    void plainIntegerTagged(TaggedValue& v)
    {
        std::int16_t x = 0;
        i16(x);
        if (ok_)
            v = TaggedValue::integer(x);
    }

private:
    const char* take(qsizetype n)
    {
        if (!ok_ || n < 0 || n > size_ - pos_) {
            ok_ = false;
            return nullptr;
        }
        const char* p = data_ + pos_;
        pos_ += n;
        return p;
    }

    const char* data_;
    qsizetype size_;
    qsizetype pos_ = 0;
    bool ok_ = true;
};

// Appends fields in the file's encodings.
class Writer {
public:
    QByteArray out;

    void i16(const std::int16_t& v)
    {
        char b[2];
        qToLittleEndian<qint16>(v, b);
        out.append(b, 2);
    }
    void u8(const std::uint8_t& v) { out.append(static_cast<char>(v)); }
    void f32(const float& v)
    {
        quint32 bits = 0;
        std::memcpy(&bits, &v, 4);
        char b[4];
        qToLittleEndian<quint32>(bits, b);
        out.append(b, 4);
    }
    void f64(const double& v)
    {
        quint64 bits = 0;
        std::memcpy(&bits, &v, 8);
        char b[8];
        qToLittleEndian<quint64>(bits, b);
        out.append(b, 8);
    }
    template <std::size_t N>
    void text(const FixedText<N>& t)
    {
        out.append(t.bytes().data(), static_cast<qsizetype>(N));
    }
    void tagged(const TaggedValue& v)
    {
        i16(static_cast<std::int16_t>(v.kind()));
        switch (v.kind()) {
        case Kind::Empty: return;
        case Kind::Integer: i16(v.asInteger()); return;
        case Kind::Single: f32(v.asSingle()); return;
        case Kind::Double: f64(v.number()); return;
        case Kind::Date: f64(v.number()); return;
        case Kind::Flag: i16(v.asFlag() ? std::int16_t(-1) : std::int16_t(0)); return;
        case Kind::Text: {
            // Length and bytes; a text too long for its 16-bit length is cut, and such a record
            // never fits the record length anyway.
            QByteArray b = cp1252::Encode(v.asText());
            if (b.size() > 0xFFFF)
                b.truncate(0xFFFF);
            i16(static_cast<std::int16_t>(static_cast<quint16>(b.size())));
            out.append(b);
            return;
        }
        }
    }
};

template <class Ar, class A>
void singles(Ar& ar, A& a)
{
    for (auto& f : a)
        ar.f32(f);
}

template <class Ar, class A>
void polys(Ar& ar, A& a)
{
    for (auto& r : a) {
        ar.f64(r.P0);
        ar.f64(r.P1);
        ar.f64(r.P2);
        ar.f64(r.P3);
        ar.f64(r.LowLimit);
        ar.f64(r.HighLimit);
    }
}

// Every layout field by field in file order. The three short layouts of the first-generation era
// lack the fields the later ones added; the 1462-byte layout ends before the display range, and
// the 1470-byte one holds Filter as a plain Integer.
template <class Ar, class R>
void recordFields(Ar& ar, R& r, ConfLayout layout)
{
    const bool shortLayout =
        layout == ConfLayout::Rec111 || layout == ConfLayout::Rec149 || layout == ConfLayout::Rec157;
    if (layout != ConfLayout::Rec111)
        ar.i16(r.FormatCode);
    ar.tagged(r.FileDate);
    ar.text(r.FileName);
    ar.i16(r.InpType);
    ar.f32(r.InpMin);
    ar.f32(r.InpMax);
    ar.i16(r.Connection);
    ar.i16(r.CjcMode);
    if (!shortLayout)
        ar.f32(r.ExtRefTemp);
    ar.i16(r.LinType);
    ar.i16(r.OutType);
    if constexpr (std::is_same_v<Ar, Reader>) {
        if (layout == ConfLayout::Rec1470)
            ar.plainIntegerTagged(r.Filter);
        else
            ar.tagged(r.Filter);
    } else {
        ar.tagged(r.Filter);
    }
    ar.f32(r.SensBreakOut);
    if (layout != ConfLayout::Rec111 && layout != ConfLayout::Rec149) {
        ar.f32(r.SensBreakOutMa);
        ar.f32(r.SensBreakOutV);
    }
    ar.text(r.TagNo);
    ar.i16(r.RotarySwitch);
    ar.f32(r.LowIsoOut);
    singles(ar, r.LinPoints);
    singles(ar, r.CjcEmf);
    if (layout == ConfLayout::Rec111)
        return;
    ar.i16(r.TransType);
    ar.f32(r.EngMin);
    ar.f32(r.EngMax);
    ar.i16(r.EngUnit);
    if (!shortLayout)
        ar.text(r.CustEngUnit);
    ar.f32(r.SensorErrorMin);
    ar.f32(r.SensorErrorMax);
    ar.f32(r.OutMin);
    ar.f32(r.OutMax);
    if (!shortLayout) {
        ar.f32(r.MinLimit);
        ar.f32(r.MaxLimit);
    }
    ar.f32(r.PtXR0);
    ar.f32(r.IsoResLimit);
    if (shortLayout)
        return;
    ar.text(r.Spare);
    ar.text(r.TransText);
    ar.u8(r.CustNoOfPairs);
    singles(ar, r.CustY);
    singles(ar, r.CustX);
    singles(ar, r.CustCJC);
    ar.u8(r.CustNoOfPoly);
    polys(ar, r.CustPoly);
    ar.u8(r.CustNoOfCJCPoly);
    polys(ar, r.CustCJCPoly);
    ar.i16(r.CustLinIsPoly);
    if (layout == ConfLayout::Rec1462)
        return;
    ar.f32(r.DispMin);
    ar.f32(r.DispMax);
}

const QString& twelveBlanks()
{
    static const QString s(12, QLatin1Char(' '));
    return s;
}

// The fields every older layout provides (those of the 111-byte record).
void takeShortCommon(const TransConfRecord& d, TransConfRecord& to)
{
    to.FileName = d.FileName;
    to.FileDate = d.FileDate;
    to.InpType = d.InpType;
    to.InpMin = d.InpMin;
    to.InpMax = d.InpMax;
    to.Connection = d.Connection;
    to.CjcMode = d.CjcMode;
    to.LinType = d.LinType;
    to.OutType = d.OutType;
    to.Filter = d.Filter;
    to.SensBreakOut = d.SensBreakOut;
    to.TagNo = d.TagNo;
    to.RotarySwitch = d.RotarySwitch;
    to.LowIsoOut = d.LowIsoOut;
    to.LinPoints = d.LinPoints;
    to.CjcEmf = d.CjcEmf;
}

void takeModelAndRanges(const TransConfRecord& d, TransConfRecord& to)
{
    to.TransType = d.TransType;
    to.EngMin = d.EngMin;
    to.EngMax = d.EngMax;
    to.EngUnit = d.EngUnit;
    to.SensorErrorMin = d.SensorErrorMin;
    to.SensorErrorMax = d.SensorErrorMax;
    to.OutMin = d.OutMin;
    to.OutMax = d.OutMax;
    to.PtXR0 = d.PtXR0;
    to.IsoResLimit = d.IsoResLimit;
}

} // namespace

int ConfRecord_ContentLength(const TransConfRecord& rec)
{
    Writer w;
    recordFields(w, rec, ConfLayout::Current);
    return static_cast<int>(w.out.size());
}

std::optional<QByteArray> Encode_ConfRecord(const TransConfRecord& rec)
{
    Writer w;
    w.out.reserve(kConfRecordLength + 64);
    recordFields(w, rec, ConfLayout::Current);
    if (w.out.size() > kConfRecordLength)
        return std::nullopt;
    w.out.append(QByteArray(kConfRecordLength - w.out.size(), '\0'));
    return w.out;
}

std::optional<TransConfRecord> Decode_ConfRecord(ConfLayout layout, const char* data, qsizetype size)
{
    if (data == nullptr)
        size = 0;
    Reader r(data, size);
    TransConfRecord rec;
    recordFields(r, rec, layout);
    if (!r.ok())
        return std::nullopt;
    return rec;
}

void Convert_ConfRecord(ConfLayout layout, const TransConfRecord& d, TransConfRecord& to)
{
    if (layout == ConfLayout::Current || layout == ConfLayout::Rec1470) {
        to = d;
        return;
    }
    takeShortCommon(d, to);
    if (layout == ConfLayout::Rec111) {
        to.TransType = 0;
        to.EngMin = 0.0f;
        to.EngMax = 100.0f;
        to.EngUnit = 0;
        to.SensorErrorMin = 0.0f;
        to.SensorErrorMax = 0.0f;
        to.OutMin = 4.0f;
        to.OutMax = 20.0f;
        to.PtXR0 = 100.0f;
        to.IsoResLimit = 100.0f;
    } else {
        takeModelAndRanges(d, to);
    }
    // Only the 157-byte layout brings the two model-4 outputs; the 1462-byte one holds them, yet
    // they are cleared.
    const bool withModel4Outputs = layout == ConfLayout::Rec157;
    to.SensBreakOutMa = withModel4Outputs ? d.SensBreakOutMa : 0.0f;
    to.SensBreakOutV = withModel4Outputs ? d.SensBreakOutV : 0.0f;
    to.Spare = twelveBlanks();
    if (layout == ConfLayout::Rec1462) {
        to.TransText = d.TransText;
        to.CustNoOfPairs = d.CustNoOfPairs;
        to.CustY = d.CustY;
        to.CustX = d.CustX;
        to.CustCJC = d.CustCJC;
        to.CustNoOfPoly = d.CustNoOfPoly;
        to.CustPoly = d.CustPoly;
        to.CustNoOfCJCPoly = d.CustNoOfCJCPoly;
        to.CustCJCPoly = d.CustCJCPoly;
        to.CustLinIsPoly = d.CustLinIsPoly;
    }
}

namespace {
const QDate kDayZero(1899, 12, 30);
constexpr double kFirstDay = -657434.0; // 0100-01-01
constexpr double kLastDay = 2958465.0;  // 9999-12-31
} // namespace

double Days_FromDate(const QDate& date)
{
    return date.isValid() ? static_cast<double>(kDayZero.daysTo(date)) : 0.0;
}

QDate Date_FromDays(double days)
{
    if (!std::isfinite(days))
        return {};
    // The fraction is the time of day, also before day zero (-1.5 is noon of 1899-12-29).
    const double whole = std::trunc(days);
    if (whole < kFirstDay || whole > kLastDay)
        return {};
    return kDayZero.addDays(static_cast<qint64>(whole));
}

} // namespace calvex
