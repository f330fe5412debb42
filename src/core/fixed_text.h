// Fixed-width text fields of the configuration record: exactly N single-byte (Windows-1252)
// characters, blank-padded on the right when a shorter text is assigned and cut after N.
// A field never assigned holds N characters of code 0, which show as nothing.
#pragma once

#include "platform/cp1252.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <array>
#include <cstring>

namespace calvex {

template <std::size_t N>
class FixedText {
public:
    FixedText() { bytes_.fill('\0'); }
    FixedText(const QString& s) { assign(s); } // NOLINT: assignment from text is the natural use

    FixedText& operator=(const QString& s)
    {
        assign(s);
        return *this;
    }

    void assign(const QString& s) { assignBytes(cp1252::Encode(s)); }
    void assignBytes(const QByteArray& b) { assignBytes(b.constData(), static_cast<std::size_t>(b.size())); }
    void assignBytes(const char* data, std::size_t len)
    {
        const std::size_t n = std::min(len, N);
        std::memcpy(bytes_.data(), data, n);
        std::fill(bytes_.begin() + static_cast<std::ptrdiff_t>(n), bytes_.end(), ' ');
    }
    // Raw copy of exactly N bytes (file and memory-image decoding).
    void setRaw(const char* data) { std::memcpy(bytes_.data(), data, N); }

    // All N characters, padding included.
    QString str() const { return cp1252::Decode(bytes_.data(), static_cast<qsizetype>(N)); }
    // The text as windows show it and print-outs print it: NUL characters (a field never
    // assigned, an old file, a transmitter) are left out.
    QString shown() const { return str().remove(QChar(u'\0')); }
    // As shown, without leading and trailing blanks.
    QString trimmed() const { return shown().trimmed(); }
    const std::array<char, N>& bytes() const { return bytes_; }
    static constexpr std::size_t size() { return N; }

    bool operator==(const FixedText& o) const { return bytes_ == o.bytes_; }
    bool operator!=(const FixedText& o) const { return !(*this == o); }

private:
    std::array<char, N> bytes_;
};

} // namespace calvex
