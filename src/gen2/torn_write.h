// Writing a computed image into a second-generation transmitter: the configuration write, the
// correction write of field calibration and the calibration save.
#pragma once

#include <QString>
#include <functional>

namespace calvex {

// ":G" ":I", firmware version, calibration constants, the image computed (Calc_ConfigImage), the
// configuration blocks, for LinType 3 or 5 the mirror's polynomial blocks, the text, ":F"; with
// the progress window. Success is CommError 0. A communication failure before the first block or
// in a tested block ends the write without ":F"; any other failed block is reported after ":F"
// (CommError -1). A configuration the encoders refuse ends the write before any block: the
// window closes, ":F" goes out, CommError -1 and WriteRefused -1.
void Torn_WriteConfig();

// The same image without the control bytes 860..867 and without the text, no window; ":P" is
// asked first so that the constants are read in the transmitter's own layout.
void Torn_WriteConfigCorr();

// The calibration default configuration into CurConf (Pt100 0..100 degC four-wire, 4-20 mA,
// break 22.8, limits 3.8 / 20.5, low isolation 3.5, display 0..100) and its image over 0..255
// with the calibration area; false when it was refused or the coefficient read failed.
bool Set_CalDefaultConfig();

// The calibration save: ":G" ":I", the default configuration, 408 bytes in 29 blocks with the
// elapsed-time texts, the date stamp; after a failure anywhere the retry question (LangErr 78,
// OK repeats from ":G"). Afterwards CalMsgAnswer is 0 (saved) or 2 (given up or refused) and
// CommError 0. Sends no ":F". setTimeText, when given, receives the texts of the save window's
// elapsed-time panel (Pnl_Time) as the blocks go out.
void Torn_WriteCalibration(const std::function<void(const QString&)>& setTimeText = {});

} // namespace calvex
