// The data-pair and polynomial file readers over arbitrary bytes, under the "C" number format
// and a comma one; the counts the editors rely on must stay within their rows.
#include "custlin/cust_files.h"

#include <QByteArray>
#include <QLocale>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t mode = data[0];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const QLocale loc = (mode & 2) ? QLocale(QLocale::German) : QLocale::c();
    if (mode & 1) {
        calvex::PolyBoxes b;
        calvex::Read_PolynomialText(bytes, b, loc);
        if (b.NoOfPoly < 1 || b.NoOfPoly > calvex::kMaxPoly || b.NoOfCJCPoly < 0 || b.NoOfCJCPoly > calvex::kMaxCjcPoly)
            __builtin_trap();
        (void)calvex::Write_PolynomialText(b, true, nullptr, loc);
    } else {
        calvex::DatapairBoxes b;
        calvex::Read_DatapairText(bytes, b, loc);
        if (b.NoOfPairs < 2 || b.NoOfPairs > calvex::kMaxPairs)
            __builtin_trap();
        (void)calvex::Write_DatapairText(b, true, loc);
    }
    return 0;
}
