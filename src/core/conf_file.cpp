/*
 * Encodes and decodes the configuration record by walking the shared field list once, with either
 * a Reader or a Writer. io sends each member, by its C++ type, to the matching little-endian
 * primitive, and steps into arrays one element at a time. recordFields skips the fields whose
 * layout bits exclude the chosen layout, so one walk serves all six layouts. The only
 * layout-specific case is reading Filter from the 1470-byte layout. Encoding always uses the
 * current layout and pads to the fixed length; decoding fails as a whole on any field that runs
 * short.
 */
#include "core/conf_file.h"

#include "core/conf_fields.h"
#include "core/numeric.h"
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
    // A negative size counts as zero, so the first take fails instead of reading outside the
    // buffer.
    Reader(const char* data, qsizetype size) : data_(data), size_(size < 0 ? 0 : size) {}
    bool ok() const { return ok_; }

    void i16(std::int16_t& v)
    {
        // On failure the target is left unchanged; callers check ok() once, after the whole
        // record, not after each field.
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
            // memcpy moves the raw IEEE bits into the float without breaking the aliasing rules.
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
        // The code is read first, and each case reads its payload only while the reader is still
        // ok.
        switch (static_cast<Kind>(code)) {
        case Kind::Empty: v = TaggedValue(); return;
        case Kind::Integer: { std::int16_t x = 0; i16(x); if (ok_) v = TaggedValue::integer(x); return; }
        case Kind::Single: { float x = 0; f32(x); if (ok_) v = TaggedValue::single(x); return; }
        case Kind::Double: { double x = 0; f64(x); if (ok_) v = TaggedValue::dbl(x); return; }
        case Kind::Date: { double x = 0; f64(x); if (ok_) v = TaggedValue::date(x); return; }
        // Any nonzero value reads as true; the writer stores true as -1.
        case Kind::Flag: { std::int16_t x = 0; i16(x); if (ok_) v = TaggedValue::flag(x != 0); return; }
        case Kind::Text: {
            std::int16_t raw = 0;
            i16(raw);
            // The 16-bit length is taken as unsigned, so a stored -1 means 65535 bytes, which take
            // then rejects when it runs past the record.
            const qsizetype n = static_cast<quint16>(raw);
            if (const char* p = take(n))
                v = TaggedValue::text(cp1252::Decode(p, n));
            return;
        }
        }
        // Codes outside the switch fall through to here: the value stays untouched and the whole
        // decode fails.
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
        // Comparing n with the remaining bytes, rather than pos_ + n with size_, cannot overflow.
        // After the first failure every later call fails too.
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
        // The kind goes first as its 16-bit code, which is what Reader::tagged switches on.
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
            // Casting through quint16 keeps lengths of 32768 to 65535 as their bit pattern in the
            // signed field.
            i16(static_cast<std::int16_t>(static_cast<quint16>(b.size())));
            out.append(b);
            return;
        }
        }
    }
};

// A trait to recognise FixedText of any N, which is_same cannot match.
template <class T>
struct IsFixedText : std::false_type {};
template <std::size_t N>
struct IsFixedText<FixedText<N>> : std::true_type {};

// One field (or array of fields) through a reader or a writer, in the file's encoding.
template <class Ar, class T>
void io(Ar& ar, T& v)
{
    using U = std::remove_const_t<T>;
    // remove_const lets the Writer pass const members through the same dispatch. A CustPolyRec is
    // six doubles in this fixed order. Any other type is assumed to be an array and is handled
    // element by element.
    if constexpr (std::is_same_v<U, std::int16_t>) {
        ar.i16(v);
    } else if constexpr (std::is_same_v<U, std::uint8_t>) {
        ar.u8(v);
    } else if constexpr (std::is_same_v<U, float>) {
        ar.f32(v);
    } else if constexpr (std::is_same_v<U, TaggedValue>) {
        ar.tagged(v);
    } else if constexpr (std::is_same_v<U, CustPolyRec>) {
        ar.f64(v.P0);
        ar.f64(v.P1);
        ar.f64(v.P2);
        ar.f64(v.P3);
        ar.f64(v.LowLimit);
        ar.f64(v.HighLimit);
    } else if constexpr (IsFixedText<U>::value) {
        ar.text(v);
    } else {
        for (auto& e : v)
            io(ar, e);
    }
}

// The return after the switch covers an enum value outside the listed layouts.
unsigned layoutBit(ConfLayout layout)
{
    switch (layout) {
    case ConfLayout::Rec111: return ConfIn::Rec111;
    case ConfLayout::Rec149: return ConfIn::Rec149;
    case ConfLayout::Rec157: return ConfIn::Rec157;
    case ConfLayout::Rec1462: return ConfIn::Rec1462;
    case ConfLayout::Rec1470: return ConfIn::Rec1470;
    case ConfLayout::Current: return ConfIn::Current;
    }
    return ConfIn::Current;
}

// Every field the layout holds, in file order (the field list says which).
template <class Ar, class R>
void recordFields(Ar& ar, R& r, ConfLayout layout)
{
    const unsigned bit = layoutBit(layout);
    // member is a pointer to member whose type differs from field to field, so the lambda has to
    // be generic.
    ForEachConfField([&](const ConfField& f, auto member) {
        if ((f.inLayouts & bit) == 0)
            return;
        // Only reading needs the exception, since the writer always uses the current layout.
        if constexpr (std::is_same_v<Ar, Reader>) {
            // This compile-time test limits the comparison with &Filter to TaggedValue members;
            // for any other member type that comparison would not compile.
            if constexpr (std::is_same_v<decltype(member), TaggedValue TransConfRecord::*>) {
                // The 1470-byte layout holds Filter as a plain Integer.
                if (layout == ConfLayout::Rec1470 && member == &TransConfRecord::Filter) {
                    ar.plainIntegerTagged(r.*member);
                    return;
                }
            }
        }
        io(ar, r.*member);
    });
}

const QString& twelveBlanks()
{
    static const QString s(12, QLatin1Char(' '));
    return s;
}

} // namespace

int ConfRecord_ContentLength(const TransConfRecord& rec)
{
    Writer w;
    // The length is found by encoding into a throwaway writer, so it always matches what
    // Encode_ConfRecord produces.
    recordFields(w, rec, ConfLayout::Current);
    return static_cast<int>(w.out.size());
}

std::optional<QByteArray> Encode_ConfRecord(const TransConfRecord& rec)
{
    Writer w;
    // The extra room lets an oversized record be built in full before the size check rejects it.
    w.out.reserve(kConfRecordLength + 64);
    recordFields(w, rec, ConfLayout::Current);
    if (w.out.size() > kConfRecordLength)
        return std::nullopt;
    // Pads with zero bytes up to the record length; for example, 1400 bytes of content get 90
    // zeros.
    w.out.append(QByteArray(kConfRecordLength - w.out.size(), '\0'));
    return w.out;
}

std::optional<TransConfRecord> Decode_ConfRecord(ConfLayout layout, const char* data, qsizetype size)
{
    // A null buffer counts as empty, so the first field fails the decode.
    if (data == nullptr)
        size = 0;
    Reader r(data, size);
    // Fields the layout does not hold keep the default-constructed values.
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
    const unsigned bit = layoutBit(layout);
    ForEachConfField([&](const ConfField& f, auto member) {
        // For Rec149, for example, both the 111-byte fields and the range fields are copied.
        // Fields with takenFrom 0, such as ExtRefTemp, keep the value the receiving instance had.
        if ((f.takenFrom & bit) != 0)
            to.*member = d.*member;
    });
    if (layout == ConfLayout::Rec111) {
        // The 111-byte layout has none of the range fields, so they get these fixed values instead
        // of the instance's.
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
    }
    // Only the 157-byte layout brings the two model-4 outputs; the 1462-byte one holds them, yet
    // they are cleared.
    if (layout != ConfLayout::Rec157) {
        to.SensBreakOutMa = 0.0f;
        to.SensBreakOutV = 0.0f;
    }
    // Every older layout leaves Spare as twelve blanks.
    to.Spare = twelveBlanks();
}

namespace {
const QDate kDayZero(1899, 12, 30);
constexpr double kFirstDay = -657434.0; // 0100-01-01
constexpr double kLastDay = 2958465.0;  // 9999-12-31
} // namespace

double Days_FromDate(const QDate& date)
{
    // An invalid date maps to 0, the same count as day zero itself.
    return date.isValid() ? static_cast<double>(kDayZero.daysTo(date)) : 0.0;
}

QDate Date_FromDays(double days)
{
    if (!std::isfinite(days))
        return {};
    // The fraction is the time of day, also before day zero (-1.5 is noon of 1899-12-29).
    const double whole = num::TowardZero(days);
    // The whole-day part is checked against the bounds for years 100 and 9999. For example, 1.0
    // gives 1899-12-31.
    if (whole < kFirstDay || whole > kLastDay)
        return {};
    return kDayZero.addDays(static_cast<qint64>(whole));
}

} // namespace calvex
