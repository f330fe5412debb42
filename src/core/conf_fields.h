// The fields of the configuration record, in file order, each with what the file layouts, the
// conversions of older files, the record copies and the change test do with it. The file codec,
// Convert_ConfRecord, the Copy_... family and Test_ConfUnchanged all walk this one list, so a
// field added to TransConfRecord is added here once and every one of them follows.
#pragma once

#include "core/shared_state.h"

#include <cstddef>

namespace calvex {

// Bits of the file layouts (see ConfLayout in core/conf_file.h).
namespace ConfIn {
constexpr unsigned Rec111 = 1u << 0, Rec149 = 1u << 1, Rec157 = 1u << 2, Rec1462 = 1u << 3, Rec1470 = 1u << 4,
                   Current = 1u << 5;
constexpr unsigned Long = Rec1462 | Rec1470 | Current;   // the layouts of the second-generation era
constexpr unsigned NotShort = Long;                        // absent from the 111-, 149- and 157-byte layouts
constexpr unsigned Not111 = Rec149 | Rec157 | Long;
constexpr unsigned All = Rec111 | Not111;
constexpr unsigned Short = Rec111 | Rec149 | Rec157;
} // namespace ConfIn

// What the record copies do with a field.
enum class ConfCopy {
    Never,      // each instance keeps its own (FormatCode)
    Always,     // every copy
    ModelFour,  // only the copies that keep the model-4 sensor-break outputs (not into TransConf)
};

// How the change test compares a field.
enum class ConfCompare {
    No,        // not compared (the file's identity: name, date, format code)
    Exact,     // equal values (texts character by character; polynomial coefficients exactly)
    Tolerance, // Singles within 0.001, element by element
    Tagged,    // tagged values by the Filter rules (FilterValuesEqual)
};

struct ConfField {
    const char* name;
    unsigned inLayouts;  // the file layouts that hold the field
    unsigned takenFrom;  // the older layouts whose conversion takes it from the file (ConfIn bits)
    ConfCopy copy;
    std::size_t copyCount; // elements of an array the copies take; 0 = all
    ConfCompare compare;
};

// Calls visit(field, &TransConfRecord::Member) for every field of the record in file order.
template <class Visit>
void ForEachConfField(Visit&& visit)
{
    using R = TransConfRecord;
    using C = ConfCopy;
    using Q = ConfCompare;
    namespace L = ConfIn;
    constexpr unsigned Old = L::Short | L::Rec1462; // the conversions that take the 111-byte fields
    constexpr unsigned Ranges = L::Rec149 | L::Rec157 | L::Rec1462;
    visit(ConfField{"FormatCode", L::Not111, 0, C::Never, 0, Q::No}, &R::FormatCode);
    visit(ConfField{"FileDate", L::All, Old, C::Always, 0, Q::No}, &R::FileDate);
    visit(ConfField{"FileName", L::All, Old, C::Always, 0, Q::No}, &R::FileName);
    visit(ConfField{"InpType", L::All, Old, C::Always, 0, Q::Exact}, &R::InpType);
    visit(ConfField{"InpMin", L::All, Old, C::Always, 0, Q::Tolerance}, &R::InpMin);
    visit(ConfField{"InpMax", L::All, Old, C::Always, 0, Q::Tolerance}, &R::InpMax);
    visit(ConfField{"Connection", L::All, Old, C::Always, 0, Q::Exact}, &R::Connection);
    visit(ConfField{"CjcMode", L::All, Old, C::Always, 0, Q::Exact}, &R::CjcMode);
    visit(ConfField{"ExtRefTemp", L::NotShort, 0, C::Always, 0, Q::Tolerance}, &R::ExtRefTemp);
    visit(ConfField{"LinType", L::All, Old, C::Always, 0, Q::Exact}, &R::LinType);
    visit(ConfField{"OutType", L::All, Old, C::Always, 0, Q::Exact}, &R::OutType);
    visit(ConfField{"Filter", L::All, Old, C::Always, 0, Q::Tagged}, &R::Filter);
    visit(ConfField{"SensBreakOut", L::All, Old, C::Always, 0, Q::Tolerance}, &R::SensBreakOut);
    visit(ConfField{"SensBreakOutMa", L::Rec157 | L::Long, L::Rec157, C::ModelFour, 0, Q::Tolerance},
          &R::SensBreakOutMa);
    visit(ConfField{"SensBreakOutV", L::Rec157 | L::Long, L::Rec157, C::ModelFour, 0, Q::Tolerance},
          &R::SensBreakOutV);
    visit(ConfField{"TagNo", L::All, Old, C::Always, 0, Q::Exact}, &R::TagNo);
    visit(ConfField{"RotarySwitch", L::All, Old, C::Always, 0, Q::Exact}, &R::RotarySwitch);
    visit(ConfField{"LowIsoOut", L::All, Old, C::Always, 0, Q::Tolerance}, &R::LowIsoOut);
    visit(ConfField{"LinPoints", L::All, Old, C::Always, 0, Q::Tolerance}, &R::LinPoints);
    visit(ConfField{"CjcEmf", L::All, Old, C::Always, 0, Q::Tolerance}, &R::CjcEmf);
    visit(ConfField{"TransType", L::Not111, Ranges, C::Always, 0, Q::Exact}, &R::TransType);
    visit(ConfField{"EngMin", L::Not111, Ranges, C::Always, 0, Q::Tolerance}, &R::EngMin);
    visit(ConfField{"EngMax", L::Not111, Ranges, C::Always, 0, Q::Tolerance}, &R::EngMax);
    visit(ConfField{"EngUnit", L::Not111, Ranges, C::Always, 0, Q::Exact}, &R::EngUnit);
    visit(ConfField{"CustEngUnit", L::NotShort, 0, C::Always, 0, Q::Exact}, &R::CustEngUnit);
    visit(ConfField{"SensorErrorMin", L::Not111, Ranges, C::Always, 0, Q::Tolerance}, &R::SensorErrorMin);
    visit(ConfField{"SensorErrorMax", L::Not111, Ranges, C::Always, 0, Q::Tolerance}, &R::SensorErrorMax);
    visit(ConfField{"OutMin", L::Not111, Ranges, C::Always, 0, Q::Tolerance}, &R::OutMin);
    visit(ConfField{"OutMax", L::Not111, Ranges, C::Always, 0, Q::Tolerance}, &R::OutMax);
    visit(ConfField{"MinLimit", L::NotShort, 0, C::Always, 0, Q::Tolerance}, &R::MinLimit);
    visit(ConfField{"MaxLimit", L::NotShort, 0, C::Always, 0, Q::Tolerance}, &R::MaxLimit);
    visit(ConfField{"PtXR0", L::Not111, Ranges, C::Always, 0, Q::Tolerance}, &R::PtXR0);
    visit(ConfField{"IsoResLimit", L::Not111, Ranges, C::Always, 0, Q::Tolerance}, &R::IsoResLimit);
    visit(ConfField{"Spare", L::NotShort, 0, C::Always, 0, Q::Exact}, &R::Spare);
    visit(ConfField{"TransText", L::NotShort, L::Rec1462, C::Always, 0, Q::Exact}, &R::TransText);
    visit(ConfField{"CustNoOfPairs", L::NotShort, L::Rec1462, C::Always, 0, Q::Exact}, &R::CustNoOfPairs);
    // The editors fill at most 40 pairs, 7 CJC voltages, 8 sections and 4 CJC sections; the
    // copies take no more than that.
    visit(ConfField{"CustY", L::NotShort, L::Rec1462, C::Always, 40, Q::Tolerance}, &R::CustY);
    visit(ConfField{"CustX", L::NotShort, L::Rec1462, C::Always, 40, Q::Tolerance}, &R::CustX);
    visit(ConfField{"CustCJC", L::NotShort, L::Rec1462, C::Always, 8, Q::Tolerance}, &R::CustCJC);
    visit(ConfField{"CustNoOfPoly", L::NotShort, L::Rec1462, C::Always, 0, Q::Exact}, &R::CustNoOfPoly);
    visit(ConfField{"CustPoly", L::NotShort, L::Rec1462, C::Always, 8, Q::Exact}, &R::CustPoly);
    visit(ConfField{"CustNoOfCJCPoly", L::NotShort, L::Rec1462, C::Always, 0, Q::Exact}, &R::CustNoOfCJCPoly);
    visit(ConfField{"CustCJCPoly", L::NotShort, L::Rec1462, C::Always, 4, Q::Exact}, &R::CustCJCPoly);
    visit(ConfField{"CustLinIsPoly", L::NotShort, L::Rec1462, C::Always, 0, Q::Exact}, &R::CustLinIsPoly);
    visit(ConfField{"DispMin", L::Rec1470 | L::Current, 0, C::Always, 0, Q::Tolerance}, &R::DispMin);
    visit(ConfField{"DispMax", L::Rec1470 | L::Current, 0, C::Always, 0, Q::Tolerance}, &R::DispMax);
}

} // namespace calvex
