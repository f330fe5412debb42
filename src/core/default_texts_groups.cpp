// English defaults of the language groups 1 to 10: the small tables, the message table LangMsg
// and the menu captions.
#include "core/default_texts.h"

namespace calvex::deftext {

// Group 1: "Continue" and the label placement text.
// Left as they are: none.
const Entry kLangMiscListed[] = {
    {3, "Continue"},
    {10, "Placement of label"},
};
// Ranges are inclusive: {0, 2} empties 0, 1 and 2, and {4, 9} empties six entries. Together with
// the listed 3 and 10, every index from 0 to 10 gets a set value and nothing above 10 is touched.
const Range kLangMiscEmptied[] = {{0, 2}, {4, 9}};
// The arrays bind to the spans with their full lengths, so adding an entry or a range to either
// list needs no count kept anywhere else.
const TableDefaults kLangMisc = {kLangMiscListed, kLangMiscEmptied};

// Group 2: [0] is the message shown when a language file is rejected.
// Left as they are: none.
const Entry kLangFieldCalListed[] = {
    {0, "Language file corrupted. English texts will be used instead"},
    {7, "Connect InputSignal at "},
    {9, ", then press OK."},
    {10, "Incorrect value, too large difference."},
};
// A range with equal ends empties one entry. {8, 8} and {11, 11} fill the gaps around the listed
// 7, 9 and 10, so indices 0 to 11 are all set.
const Range kLangFieldCalEmptied[] = {{1, 6}, {8, 8}, {11, 11}};
// The trailing blank of entry 7 and the leading comma and blank of entry 9 are part of the stored
// texts and are kept exactly as written.
const TableDefaults kLangFieldCal = {kLangFieldCalListed, kLangFieldCalEmptied};

// Group 3: voltage-output calibration prompts, sensor-break ranges and the output ranges of model 4.
const Entry kLangVoltCalListed[] = {
    {0, "Connect 5 V between terminal 5(+) and (1-), Press OK for continuing"},
    {1, "Connect 20 mA between terminal 6(+) and (1-), Press OK for continuing"},
    {2, "Selected output when Sensor Breaks must be in the range 0-23 mA"},
    {3, "Selected output when Sensor Breaks must be in the range 0-11 V"},
    {4, "Connect 5000 ohm with 4 wire connection, Press OK for continuing"},
    {5, "Value must be in the range 0-23 mA (Output Min 0-20 mA)"},
    {6, "Output Max must be in the range 0-20 mA"},
    {7, "Output Min must be in the range 0-10 V"},
    {8, "Output Max must be in the range 0-10 V"},
};
// The {} gives an empty span, so nothing is emptied and only entries 0 to 8 are written; any
// higher entry keeps what the language file put there, or stays empty.
const TableDefaults kLangVoltCal = {kLangVoltCalListed, {}};

// Group 4: voltage input and output texts.
// Left as they are: 17..19.
const Entry kLangVoltOutListed[] = {
    {0, "Volt (low level)"},
    {1, "Volt (high level)"},
    {2, "0 - 10 V"},
    {3, "2 - 10 V"},
    {4, "10 - 0 V"},
    {5, "10 - 2 V"},
    {6, "Other (mA)"},
    {7, "Other (V)"},
    {8, "Output Min (V)"},
    {9, "Output Max (V)"},
    {10, "0 - 20 mA"},
    {11, "20 - 0 mA"},
    {12, "Calibrate 2.00 V"},
    {13, "Calibrate 10.00 V"},
    {14, "Out (V)"},
    {15, "Sensor Break (V):"},
    {16, "Low Isolation (V):"},
};
// The listed entries run without a gap from 0 to 16 and nothing is emptied, which is why entries
// 17 to 19 keep the language file's texts.
const TableDefaults kLangVoltOut = {kLangVoltOutListed, {}};

// Group 5: the single text.
// Left as they are: none.
const Entry kLangLinErrFListed[] = {
    {0, " °F. Under this temperature the maximum linearization error will be "},
};
// The text starts with a blank and a degree sign and ends with a blank. The sign is held as UTF-8
// as the Entry field requires, and the blanks are kept as written.
const TableDefaults kLangLinErrF = {kLangLinErrFListed, {}};

// Group 6: sensor-error captions.
// Left as they are: none.
const Entry kLangSensorErrListed[] = {
    {0, "Sensor error, InMin(±):"},
    {1, "Sensor error, InMax(±):"},
};
// Both captions carry the plus-minus sign, a character outside ASCII, so they rely on the UTF-8
// encoding of the Entry text like the degree signs elsewhere in these tables.
const TableDefaults kLangSensorErr = {kLangSensorErrListed, {}};

// Group 7: parts of the linearisation-error sentence.
// Left as they are: none.
const Entry kLangLinErrListed[] = {
    {0, "Linearization error is "},
    {1, " % of span for temperatures > "},
    {2, " °C. Under this temperature the maximum linearization error will be "},
    {3, "of span."},
};
// The four pieces keep their leading and trailing blanks. After its degree unit, entry 2 has the
// same ending as the single degF text of group 5.
const TableDefaults kLangLinErr = {kLangLinErrListed, {}};

// Group 8: editor captions and transfer texts; [19] is the date text of the start dialog.
// Left as they are: none.
const Entry kLangCaptionListed[] = {
    {0, "Other"},
    {1, "Engineering Unit:"},
    {2, "Sensor error (±"},
    {3, "Sensor error (±"},
    {4, "Pt (Cust. a=3850)"},
    {5, "Pt100 (a=3902)"},
    {6, "Resistance (kOhm):"},
    {7, "Min, Engineering unit"},
    {8, "Max, Engineering unit"},
    {9, "Pt-Resistance at 0 °C:"},
    {10, "Read From Transmitter"},
    {11, "Data has successfully been transferred between the transmitter and the PC"},
    {12, "Welcome to {ProductName} {AppVersion}"},
    {13, "Transmitter Type:"},
    {14, "Sensor Break:"},
    {15, "Low Isolation:"},
    {16, "Output Min (mA)"},
    {17, "Output Max (mA)"},
    {18, "Instrument calibration"},
    {19, "September 2004"},
};
// Entry 12 is the only text of this group that names edition strings, so it depends on the product
// name and version in force when the defaults are set. Entries 2 and 3 hold the same text under
// separate indices.
const TableDefaults kLangCaption = {kLangCaptionListed, {}};

// Group 9: isolation, resistance, sensor-error, range and transfer messages.
// Left as they are: 52.
const Entry kLangMsgListed[] = {
    {0, "Resistance (kOhm):"},
    {1, "Specify limit for isolation resistance"},
    {2, "Isolation resistance must be between 50 kOhm and 500 kOhm"},
    {3, "Isolation resistance must be between 20 kOhm and 200 kOhm"},
    {4, "Specify resistance for 0 °C"},
    {5, "Resistance value must be between 10 and 1000 ohm"},
    {6, "No value in 'Sensor Error (Input Min)' - Box"},
    {7, "No value in 'Sensor Error (Input Max)' - Box"},
    {8, "Engineer Min must be between -100000 and 100000"},
    {9, "No value in 'Engineer Min' - Box"},
    {10, "Engineer Min and Engineer Max can't be equal"},
    {11, "Engineer Max must be between -100000 and 100000"},
    {12, "No value in 'Engineer Max' - Box"},
    {13, "Output Min must be between 4 and 20 mA"},
    {14, "No value in 'Output Min' - Box"},
    {15, "Output Max must be between 4 and 20 mA"},
    {16, "No value in 'Output Max' - Box"},
    {17, "Output span must be greater than 1 mA"},
    {18, "Input span (corresponding EMF) must be greater or equal to 2 mV"},
    {19, "No value in 'Resistance' - Box"},
    {20, "Configuration in 'Edit Configuration Window' will be changed. Do you still want to transfer from transmitter, if yes do not remove cable"},
    {21, "Connected transmitter doesn't correspond to selected transmitter in the 'Edit Configuration' window"},
    {22, "Resistance for 0 °C must be between 10 and 1000 ohm"},
    {23, "No value in 'Resistance 0 °C' - Box"},
    {24, "Sensor, Error (Input Min) must be lower than 10 % of the selected span"},
    {25, "Sensor, Error (Input Max) must be lower than 10 % of the selected span"},
    {26, "Selected output when Sensor Breaks must be in the range 3.5-22.8 mA"},
    {27, "Actual transmitter configuration is a pre-programmed range, Rotary switch="},
    {28, "Can't read thermocouple EMF (for 0, 25, 50 and 75 °C) for custom specified linearization"},
    {29, "For PtCustom Input Max must be lower than 2000 ohm"},
    {30, "Connect 4 mA between terminal 2(+) and (1-), Press OK for continuing"},
    {31, "Connect 8 mA between terminal 2(+) and (1-), Press OK for continuing"},
    {32, "Connect 40 mA between terminal 2(+) and (1-), Press OK for continuing"},
    {33, "File isn't compatible with {ProductName}"},
    {34, "Can't print label for {Model:1}/{Model:9}"},
    {35, "{FamilyName} has received and acknowledged the new transmitter data. Cable may be removed"},
    {36, "Instrument calibration is activated and will last for "},
    {37, "The Transmitter connected to the PC is right now forcing the output, Do you want to quit 'Instrument calibration' - mode"},
    {38, "Configuration in connected transmitter will be changed. Do you still want to transfer to transmitter, if yes do not remove cable"},
    {39, "Data in connected transmitter can't be read by this version of {ProductName}, please contact your distributor for updating {ProductName}"},
    {40, "Error occurred while trying to read drive "},
    {41, "Error occurred while trying to save file"},
    {42, "Configuration is already saved"},
    {43, "'View only Configuration' window will be closed"},
    {50, "Selected output when Sensor Breaks must be in the range 3.5-21.6 mA"},
    {51, "Resistance for 32°F must be between 10 and 1000 ohm"},
};
// Indices 0 to 43 are all listed, 44 to 49 (six entries) are emptied, and 50 and 51 are listed
// again, so every index below 52 is set.
const Range kLangMsgEmptied[] = {{44, 49}};
// Four texts name edition strings: 33 and 39 the product name, 35 the family name, and 34 the
// display names of model-list entries 1 and 9.
const TableDefaults kLangMsg = {kLangMsgListed, kLangMsgEmptied};

// Group 10: the menu captions, in the order of their lines in a language file.
const std::array<MenuDefault, kMenuTextCount> kMenuTexts = {{
    {"mnuFil", "&File"},
    {"mnuFilOpe", "&Open"},
    {"mnuFilSav", "&Save"},
    {"mnuFilSas", "Save &As"},
    {"mnuFilExi", "E&xit"},
    {"mnuPolyFil", "&File"},
    {"mnuPolyFilOpe", "&Open"},
    {"mnuPolyFilSav", "&Save"},
    {"mnuPolyFilSas", "Save &As"},
    {"mnuPolyFilExi", "E&xit"},
    {"mnuCon", "&Configuration"},
    {"mnuConEdi", "&Edit"},
    {"mnuConVie", "&View only"},
    {"mnuVie", "&View"},
    {"mnuVieInp", "&Input Signal Jumbo"},
    {"mnuVieOut", "Input and &Output Signals"},
    {"mnuVieSen", "&Sensor Status"},
    {"mnuPri", "&Print"},
    {"mnuPriTra", "Configuration in &Transmitter"},
    {"mnuPriLTr", "&Label Configuration in Transmitter"},
    {"mnuPriPC", "Configuration in &Edit Config.(Window)"},
    {"mnuPriLPC", "L&abel Configuration Edit Config.(Window)"},
    {"mnuOpt", "&Miscellaneous"},
    {"mnuMisTem", "&Temperature Unit (°C or °F)"},
    {"mnuMisTemC", "°&C"},
    {"mnuMisTemF", "°&F"},
    {"mnuOptMai", "&Reject Frequency (50 or 60 Hz)"},
    {"mnuOptMai50h", "&50 Hz"},
    {"mnuOptMai60h", "&60 Hz"},
    {"mnuOptFor", "&Output for Instrument Calibration"},
    {"mnuOptSer", "&Serial Port"},
    {"mnuOptSerNon", "&None"},
    {"mnuOptSerCo1", "Com &1"},
    {"mnuOptSerCo2", "Com &2"},
    {"mnuOptSerCo3", "Com &3"},
    {"mnuOptSerCo4", "Com &4"},
    {"mnuOptSerCo5", "Com &5"},
    {"mnuOptSerCo6", "Com &6"},
    {"mnuOptLang", "Change &Language"},
    {"mnuOptPas", "Change &Password"},
    {"mnuOptCal", "Basic &Calibration"},
    {"mnuFieldCal", "Field &Calibration"},
    {"mnuFieldCalOne", "&One Point"},
    {"mnuFieldCalTwo", "&Two Points"},
    {"mnuHel", "&Help"},
    {"mnuHelCon", "&Contents"},
    {"mnuHelAbo", "&About {ProductName}"},
    {"mnuPriDisplay", "Print labels for &display"},
}};

} // namespace calvex::deftext
