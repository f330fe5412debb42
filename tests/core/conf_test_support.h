// Helpers of the configuration file tests: little-endian field writers and readers for records
// built byte by byte, the encoded form of a record, and hand-built files of the short layouts.
#pragma once

#include "core/conf_file.h"

#include <QByteArray>
#include <QtEndian>
#include <cstring>

namespace calvex::test {

inline void put16(QByteArray& b, int off, int v) { qToLittleEndian<qint16>(static_cast<qint16>(v), b.data() + off); }
inline void putF(QByteArray& b, int off, float v) { qToLittleEndian<float>(v, b.data() + off); }
inline void putD(QByteArray& b, int off, double v) { qToLittleEndian<double>(v, b.data() + off); }
inline void putText(QByteArray& b, int off, const char* text, int width)
{
    const QByteArray t = QByteArray(text).leftJustified(width, ' ', true);
    std::memcpy(b.data() + off, t.constData(), static_cast<std::size_t>(width));
}
// A tagged value of the date kind.
inline void putDate(QByteArray& b, int off, double days)
{
    put16(b, off, 7);
    putD(b, off + 2, days);
}
inline int get16(const QByteArray& b, int off) { return qFromLittleEndian<qint16>(b.constData() + off); }
inline float getF(const QByteArray& b, int off) { return qFromLittleEndian<float>(b.constData() + off); }
inline double getD(const QByteArray& b, int off) { return qFromLittleEndian<double>(b.constData() + off); }

// The record as the program writes it; empty when it cannot be written.
inline QByteArray fileOf(const TransConfRecord& r) { return Encode_ConfRecord(r).value_or(QByteArray()); }

// A file of the 111-, 149- or 157-byte layout with a date and an empty Filter. The 149- and
// 157-byte layouts put FormatCode (77 here, never taken) in front of the 111-byte fields and add
// the model, engineering range and output fields behind them; the 157-byte one also holds the two
// model-4 outputs behind SensBreakOut.
//   taken by all three: FileDate 36000, FileName "old.kyb", InpType 8, InpMin -20, InpMax 300,
//     Connection 3, CjcMode 2, LinType 4, OutType 1, SensBreakOut 22, TagNo "TAG-OLD",
//     RotarySwitch 5, LowIsoOut 3.5, LinPoints 10, 20 .. 70, CjcEmf 0, 0.5, 1, 1.5
//   149 and 157: TransType 11, EngMin -5, EngMax 55, EngUnit 3, SensorErrorMin 0.5,
//     SensorErrorMax -0.5, OutMin 0, OutMax 10, PtXR0 1000, IsoResLimit 50
//   157: SensBreakOutMa 22.5, SensBreakOutV 10.25
inline QByteArray shortLayoutFile(int length)
{
    const int h = length == 111 ? 0 : 2; // FormatCode
    const int s = length == 157 ? 8 : 0; // the model-4 outputs
    QByteArray b(length, '\0');
    if (h != 0)
        put16(b, 0, 77);
    putDate(b, h + 0, 36000.0);
    putText(b, h + 10, "old.kyb", 12);
    put16(b, h + 22, 8);
    putF(b, h + 24, -20.0f);
    putF(b, h + 28, 300.0f);
    put16(b, h + 32, 3);
    put16(b, h + 34, 2);
    put16(b, h + 36, 4);
    put16(b, h + 38, 1);
    put16(b, h + 40, 0); // empty Filter
    putF(b, h + 42, 22.0f);
    if (s != 0) {
        putF(b, 48, 22.5f);
        putF(b, 52, 10.25f);
    }
    putText(b, h + s + 46, "TAG-OLD", 15);
    put16(b, h + s + 61, 5);
    putF(b, h + s + 63, 3.5f);
    for (int i = 0; i < 7; ++i)
        putF(b, h + s + 67 + 4 * i, static_cast<float>(10 * (i + 1)));
    for (int i = 0; i < 4; ++i)
        putF(b, h + s + 95 + 4 * i, 0.5f * static_cast<float>(i));
    if (length == 111)
        return b;
    put16(b, 113 + s, 11);
    putF(b, 115 + s, -5.0f);
    putF(b, 119 + s, 55.0f);
    put16(b, 123 + s, 3);
    putF(b, 125 + s, 0.5f);
    putF(b, 129 + s, -0.5f);
    putF(b, 133 + s, 0.0f);
    putF(b, 137 + s, 10.0f);
    putF(b, 141 + s, 1000.0f);
    putF(b, 145 + s, 50.0f);
    return b;
}

} // namespace calvex::test
