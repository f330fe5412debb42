// The configuration records, settings, edition strings and other program-wide state that
// every part of the program uses. The link keeps its own frame buffers and registers
// (link/); each subsystem's own state lives with it and is reset by Reset_ProgramState().
#pragma once

#include "core/domain_rules.h"
#include "core/fixed_text.h"
#include "core/tagged_value.h"

#include <QString>
#include <array>
#include <cstdint>

namespace calvex {

// One cubic section y = P0 + P1 x + P2 x^2 + P3 x^3 for LowLimit <= x <= HighLimit.
struct CustPolyRec {
    double P0 = 0, P1 = 0, P2 = 0, P3 = 0, LowLimit = 0, HighLimit = 0;
    bool operator==(const CustPolyRec&) const = default;
};

// One complete transmitter configuration; the fields in the order the configuration file stores them.
struct TransConfRecord {
    std::int16_t FormatCode = 0;
    TaggedValue FileDate;
    FixedText<12> FileName;
    std::int16_t InpType = 0;
    float InpMin = 0;
    float InpMax = 0;
    std::int16_t Connection = 0;
    std::int16_t CjcMode = 0;
    float ExtRefTemp = 0;
    std::int16_t LinType = 0;
    std::int16_t OutType = 0;
    TaggedValue Filter;
    float SensBreakOut = 0;
    float SensBreakOutMa = 0;
    float SensBreakOutV = 0;
    FixedText<15> TagNo;
    std::int16_t RotarySwitch = 0;
    float LowIsoOut = 0;
    std::array<float, 7> LinPoints{};
    std::array<float, 4> CjcEmf{};
    std::int16_t TransType = 0;
    float EngMin = 0;
    float EngMax = 0;
    std::int16_t EngUnit = 0;
    FixedText<8> CustEngUnit;
    float SensorErrorMin = 0;
    float SensorErrorMax = 0;
    float OutMin = 0;
    float OutMax = 0;
    float MinLimit = 0;
    float MaxLimit = 0;
    float PtXR0 = 0;
    float IsoResLimit = 0;
    FixedText<12> Spare;
    FixedText<128> TransText;
    std::uint8_t CustNoOfPairs = 0;
    std::array<float, 42> CustY{};
    std::array<float, 42> CustX{};
    std::array<float, 9> CustCJC{};
    std::uint8_t CustNoOfPoly = 0;
    std::array<CustPolyRec, 10> CustPoly{};
    std::uint8_t CustNoOfCJCPoly = 0;
    std::array<CustPolyRec, 6> CustCJCPoly{};
    std::int16_t CustLinIsPoly = 0;
    float DispMin = 0;
    float DispMax = 0;
};

extern TransConfRecord CurConf;   // the configuration being edited
extern TransConfRecord TransConf; // the configuration of the connected transmitter
extern TransConfRecord PrintConf; // the source of every print-out
extern TransConfRecord DefConf;   // last loaded or saved, for the change test
extern TransConfRecord FileConf;  // the configuration file last opened

// The user settings; one member per key of the settings section "Settings".
struct AppSettingsRec {
    std::int16_t Language = 0;
    std::int16_t ComPort = 0;            // 1..15, 0 = no serial port
    std::int16_t FiftyHz = 0;            // 1 = 50 Hz, 0 = 60 Hz
    std::int16_t TemperatureUnit = 0;    // 1 = degC, 0 = degF
    std::int16_t TemperatureStandard = 0; // non-zero = ITS-90, 0 = IPTS-68
    QString Password;                    // stored (digest) form; "" or "0" = none
    QString ApplicationPath;             // folder of the program's data files, ending in the separator
    std::int16_t Metric = 0;             // -1 mm, 0 inches
    QString SaveDir;
    bool FirstTime = false;
    QString Version;
};
extern AppSettingsRec AppSettings;

namespace EngUnitIndex {
constexpr std::int16_t UserText = 18;
}

// Edition strings.
struct ModelEntry {
    QString Name;
    QString Letter;
    std::int16_t Enabled = 0; // -1 offered by this edition
};
constexpr int kModelListSize = 18;
// The fixed relation between a ModelList index and its model code.
constexpr std::array<std::int16_t, kModelListSize> kModelCodeOfIndex = {0,  1,  2,  3,  26, 27, 22,  23,  4,
                                                                        11, 10, 12, 24, 25, 101, 102, 103, 104};
struct EditionStringsRec {
    QString FirmName;
    QString ProductName;
    QString FamilyName;
    QString AppVersion;
    std::array<ModelEntry, kModelListSize> ModelList;
    QString ConfExt;
    QString RegAppName;
    QString DbFileName;
    QString DiagFeatureName;
    // Where questions about this edition go; the setting "SupportAddress" may name another.
    QString SupportAddress;
    // This edition's transmitters answering with the memory letter "m" accept the configuration
    // of model 1 or 11 alike (identification).
    bool MemoryLetterMTakesModel1Or11 = false;
};
extern EditionStringsRec EditionStrings;

void Init_Edition();
// Index into ModelList of a model code, or -1 when the code has no slot.
int ModelIndexOfCode(int modelCode);
// Model code of a ModelList index (0..17), or -1.
int ModelCodeOfIndex(int index);

// Unit texts and the model whose engineering unit is wanted.
extern QString InpUnitStr;
extern QString OutUnitStr;
extern QString EngUnitStr;
extern std::int16_t UnitModel;

// Flags the editor, the live views and the chart recorder share. The freeze handshake: the
// editor's read and transfer set ViewsFrozen (-1) when they start talking to the transmitter and
// ViewsReread (-1) when they end; a view's re-read tick clears both.
extern std::int16_t ViewsFrozen;
extern std::int16_t ViewsReread;
extern std::int16_t ChartActive;    // -1 while the chart recorder is open
extern std::int16_t EditConfOpen;   // -1 while the configuration editor is open
extern std::int16_t EditReadActive; // 1 while the editor's Read From Transmitter runs
extern std::int16_t LiveViewOpen;   // -1 while one of the five live views is open

// Sensor range tables per input type 0..30.
extern std::array<float, InpTypeCode::Count> SensMin;
extern std::array<float, InpTypeCode::Count> SensMax;
extern std::array<float, InpTypeCode::Count> SensMinSpan;

// Texts the polynomial window keeps between its openings.
struct PolyTextRec {
    QString NoOfPolynomials;
    std::array<QString, 10> LowLimit, HighLimit, P0, P1, P2, P3;
    QString NoOfCJCPolynomials;
    std::array<QString, 6> CJCLowLimit, CJCHighLimit, CJCP0, CJCP1, CJCP2, CJCP3;
};
extern PolyTextRec PolyText;
extern std::int16_t PolyFileLoading;

// Work copy of the first-generation custom linearisation table window:
// 0..6 the table outputs, 7..10 the CJC EMFs in mV.
extern std::array<float, 11> CustLinWork;

// Record copies.
void Copy_CurToTrans();
void Copy_TransToCur();
void Copy_PrintToTrans();
void Copy_CurToPrint();
void Copy_TransToPrint();
void Copy_LinPointsToEdit();
// Stores the table window's work copy: the points in percent of the output span for a
// transmitter linearisation (linType 5), else of the input span; the four EMFs as they are.
void Calc_LinPctFromEdit(int linType);
bool Test_PrintNonTempInput();

// Unit texts and tables.
void Get_InpUnit();
void Get_TransInpUnit();
void Get_OutUnit();
void Get_TransOutUnit();
void Get_EngUnit(int index);
void Get_TransEngUnit(int index);
void Init_SensorLimits();
void Clear_PolyTexts();

// Resets the state of this file to its start-of-run values.
void Reset_SharedState();

} // namespace calvex
