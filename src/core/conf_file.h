// The configuration file record: encoder of the current 1490-byte layout and decoders of the
// current layout and of the five older layouts (111, 149, 157, 1462 and 1470 bytes), with the
// conversions that bring an older record into a configuration instance. Pure functions on byte
// buffers: no file access, no messages, no program-wide state.
#pragma once

#include "core/shared_state.h"

#include <QByteArray>
#include <QDate>
#include <optional>

namespace calvex {

// Record length of a configuration file written by this program.
constexpr int kConfRecordLength = 1490;

// The layouts a configuration file may have. The older ones are told apart by file length alone.
enum class ConfLayout {
    Rec111,  // no FormatCode, no ExtRefTemp, ends with CjcEmf
    Rec149,  // FormatCode, the 111-byte fields, the model, engineering range and output fields
    Rec157,  // as 149, with SensBreakOutMa and SensBreakOutV behind SensBreakOut
    Rec1462, // the current layout without DispMin and DispMax
    Rec1470, // the current layout with Filter as a plain Integer
    Current, // 1490-byte record, Filter a tagged value
};

// Number of bytes the record takes in the current layout (FileDate and Filter with their sizes);
// a record longer than kConfRecordLength cannot be written.
int ConfRecord_ContentLength(const TransConfRecord& rec);

// The record in the current layout, padded with zero bytes to kConfRecordLength; nothing when
// its content does not fit (a Filter text of more than 18 characters with a date in FileDate).
std::optional<QByteArray> Encode_ConfRecord(const TransConfRecord& rec);

// Decodes a record of the given layout from the start of data; size is the record length, and a
// field that would run past it fails the whole decode, as does a tagged value with an unknown
// type code. Fields the layout does not hold are left at their start-of-run values. Bytes behind
// the record's content are ignored.
std::optional<TransConfRecord> Decode_ConfRecord(ConfLayout layout, const char* data, qsizetype size);
inline std::optional<TransConfRecord> Decode_ConfRecord(ConfLayout layout, const QByteArray& bytes)
{
    return Decode_ConfRecord(layout, bytes.constData(), bytes.size());
}

// Brings a decoded record into a receiving instance: the fields the layout provides are taken,
// the fields an older layout lacks are set to their fixed values or left as the instance had
// them. For the current and the 1470-byte layout every field is taken.
void Convert_ConfRecord(ConfLayout layout, const TransConfRecord& decoded, TransConfRecord& into);

// Dates of the date kind count days since 1899-12-30, the fraction being the time of day.
double Days_FromDate(const QDate& date);
// The calendar day of a day count; an invalid date for a count that is not a finite number or
// lies outside the years 100 to 9999.
QDate Date_FromDays(double days);

} // namespace calvex
