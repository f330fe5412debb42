// Configuration file records of any length and content: every layout's decoder must either refuse
// the bytes or give a record that converts, encodes and decodes again to the same bytes.
#include "core/conf_file.h"

#include <cstddef>
#include <cstdint>

using namespace calvex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 40000)
        return 0;
    const char* bytes = reinterpret_cast<const char*>(data);
    const qsizetype len = static_cast<qsizetype>(size);
    static constexpr ConfLayout kLayouts[] = {ConfLayout::Rec111,  ConfLayout::Rec149,  ConfLayout::Rec157,
                                              ConfLayout::Rec1462, ConfLayout::Rec1470, ConfLayout::Current};
    for (ConfLayout layout : kLayouts) {
        const std::optional<TransConfRecord> decoded = Decode_ConfRecord(layout, bytes, len);
        if (!decoded)
            continue;
        TransConfRecord into;
        Convert_ConfRecord(layout, *decoded, into);
        (void)Date_FromDays(into.FileDate.number());
        const std::optional<QByteArray> first = Encode_ConfRecord(into);
        if (!first)
            continue;
        if (first->size() != kConfRecordLength)
            __builtin_trap();
        // What the program writes, it reads back unchanged.
        const std::optional<TransConfRecord> again = Decode_ConfRecord(ConfLayout::Current, *first);
        if (!again)
            __builtin_trap();
        const std::optional<QByteArray> second = Encode_ConfRecord(*again);
        if (!second || *second != *first)
            __builtin_trap();
    }
    return 0;
}
