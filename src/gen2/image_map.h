// The D memory of a second-generation transmitter as the program writes it: the calibration
// area, the readable copy of the configuration (the mirror), and the control bytes that no
// encoder computes (connection word, filter code, byte 860, date and time stamp). All routines
// work on WriteImage / ReadImage and the configuration records; none sends a frame.
//
// Mirror layout (byte = one unsigned byte, float = the 3-byte float of the codecs):
//   2 byte 10 | 288 InpType | 289, 292 float InpMin, InpMax (without the sensor-error corrections)
//   295..298 Connection, CjcMode, LinType, OutType | 299 float Filter | 302 SensBreakOut
//   305 LowIsoOut | 308, 311 EngMin, EngMax | 314 PtXR0 | 317 IsoResLimit | 320, 323 OutMin, OutMax
//   326, 329 SensorErrorMin, SensorErrorMax | 336..350 TagNo (351 and 352 become 0)
//   512 CustNoOfPoly | 513 CustNoOfCJCPoly | 514 1 when entered as polynomials
//   515 + 15i (i 0..7) P0..P3, LowLimit of CustPoly(i) | 635 CustPoly(7).HighLimit
//   638 + 15i (i 0..3) the same of CustCJCPoly(i), 698 its last HighLimit (all 0 for data pairs)
//   701, 704 MinLimit, MaxLimit | 707..714 CustEngUnit | 715 EngUnit | 716 ExtRefTemp
//   776, 779 DispMin, DispMax (written by the display encoder)
#pragma once

#include "core/tagged_value.h"


namespace calvex {

// Calibration area: byte 0 := 22, set B at 16..31, the mV counts at 34 and 740..749, CalCjc 37,
// CalTemp 40, CalDac4 43, CalDac20 45; from firmware 14 on also set A at 801..816, 841, 844.
void Put_CalConstImage();

// The mirror from CurConf.
void Put_ConfigMirror();
// The mirror from ReadImage into TransConf, for models 101..104 only (false and nothing touched
// otherwise). Section limits are chained: each HighLimit is the next section's LowLimit. Both
// PtXR0 and IsoResLimit are taken, whichever the input uses: the mirror keeps both, and a
// configuration written back from this record (a field calibration) leaves both as they were.
bool Get_ConfigMirror();

// Byte 864: the filter code of CurConf.Filter (seconds).
void Set_ImageFilter();
// Long at 861: 524288 for a three-wire resistance input (connection 3 or 5), 0 for four-wire
// and for every other input; a differential resistance input leaves 861..863 as they are.
void Set_ImageConnWord();
// Byte 860 := 255.
void Set_ImageByte860();
// Bytes 900..905: year - 2000, months since the start of 2000 (modulo 256), day, hour, minute,
// second, of the local time (platform::LocalNow).
void Set_ImageDateStamp();

// A filter time as a number of seconds (a text as typed in the editor; 0 when it is none).
float FilterSeconds(const TaggedValue& filter);

} // namespace calvex
