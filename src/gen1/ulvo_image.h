// The first-generation memory map: where the calibration constants, the parameter block, the
// configuration copy, the custom points, model 4's output limits and the rotary-switch presets
// lie in the transmitter's D memory, and the packers and unpackers between them and WriteImage /
// ReadImage.
//
// Packers write their fields in ascending address order, and a 24-bit field always stores three
// bytes, so a field that starts one or two bytes later replaces the upper bytes of the one
// before: the order of the writes is part of the format. Bytes of a written block that no field
// covers are packed as 0, so that an image depends on the configuration alone. The packers
// expect values that fit their fields: Calc_UlvoParams refuses a configuration whose values
// would not.
#pragma once

#include <cstdint>

namespace calvex {

// D addresses.
namespace UlvoMap {
constexpr int kParamFirst = 52;
constexpr int kParamEndRotary = 143;  // models 0 and 10
constexpr int kParamEnd = 159;        // the other models
constexpr int kTagRotary = 128;
constexpr int kTag = 144;
constexpr int kRangeMaxRead = 137;    // range maximum of the models other than 0 and 10
constexpr int kOutType = 140;         // model 4
constexpr int kCopyFirst = 176;       // configuration copy D 176..207
constexpr int kCopyLength = 32;
constexpr int kPointsFirst = 208;     // custom points D 208..243
constexpr int kPointsLength = 36;
constexpr int kLimitsFirst = 248;     // model 4's output limits, written as D 248..251
constexpr int kSlotFirstShort = 284;  // slots 1..24, 28 bytes each
constexpr int kSlotFirstLong = 956;   // slots 25..33, 52 bytes each
constexpr int kSlotFirstBrief = 1476; // slots 34, 35, 16 bytes each
constexpr int kFormatCode = 31;
} // namespace UlvoMap

// First address and length of preset slot n (1..35); length 0 for another number.
int Ulvo_SlotBase(int n);
int Ulvo_SlotLength(int n);

// The parameter block and the configuration copy D 176..207 of CurConf and UlvoParams, by the
// layout of CurConf.TransType; the format code written is 31.
void Put_ConfigImage();
// The custom points D 208..243 from CurConf.LinPoints and CurConf.CjcEmf.
void Put_ImageLinPoints();
// Model 4's output limits D 248 and D 250 from CurConf.MinLimit / MaxLimit and the output
// calibration counts; nothing for an output type without a rule or a count that does not fit.
void Put_SensBreakImage();
// The same from counts already computed (the parameter computation packs them on success).
void Pack_LimitDacs(std::int32_t minDac, std::int32_t maxDac);
// The parameter-block fields from AdCode1 on into preset slot n (1..35); nothing for another n.
void Put_CalibSlotImage(int n);

// CalConst from the calibration-constant block in ReadImage, by CurConf.TransType.
void Get_ImageCalibData();
// TransConf.LinPoints and TransConf.CjcEmf from D 208..240 in ReadImage.
void Get_ImageLinPoints();
// TransConf.LinPoints from the working breakpoints C 202..214 in ReadImage (CjcEmf kept).
void Get_ImageLinPoints16();
// ValLong := ValLong - 65536 x q, q = ValLong / 65536 cut toward zero.
void Keep_Low16();

} // namespace calvex
