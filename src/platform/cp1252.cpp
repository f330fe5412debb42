/*
 * Converts between Windows-1252 bytes and QString one character at a time, using a 32-entry table
 * for the codes 0x80..0x9F; the buffer-level Decode and Encode just loop over DecodeChar and
 * EncodeChar.
 */
#include "platform/cp1252.h"

namespace calvex::cp1252 {
namespace {
// 0x80..0x9F; 0 marks the five unassigned codes, which decode as the C1 control of the same number.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
} // namespace

QChar DecodeChar(unsigned char b)
{
    // Only a code in 0x80..0x9F with a nonzero table entry is remapped; every other byte, the
    // unassigned codes included, becomes the character of the same number.
    if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0)
        return QChar(kHigh[b - 0x80]);
    return QChar(static_cast<char16_t>(b));
}

char EncodeChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == u && u != 0)
            return static_cast<char>(0x80 + i);
    }
    // An unassigned code decodes as the C1 control of the same number, so that control encodes
    // back to the same byte and the byte round-trips; anything else without a mapping becomes '?'.
    if (u >= 0x80 && u <= 0x9F && kHigh[u - 0x80] == 0)
        return static_cast<char>(u);
    return '?';
}

QString Decode(const char* data, qsizetype len)
{
    QString out;
    out.reserve(len);
    for (qsizetype i = 0; i < len; ++i)
        out.append(DecodeChar(static_cast<unsigned char>(data[i])));
    return out;
}

QString Decode(const QByteArray& bytes) { return Decode(bytes.constData(), bytes.size()); }

QByteArray Encode(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text)
        out.append(EncodeChar(c));
    return out;
}

} // namespace calvex::cp1252
