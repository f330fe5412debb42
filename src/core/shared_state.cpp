/*
 * Defines the program-wide records and flags declared in shared_state.h, and the operations on
 * them. These fill the edition strings and sensor tables, copy configuration records between their
 * roles, convert the linearisation work copy, and derive the unit texts into InpUnitStr,
 * OutUnitStr and EngUnitStr. Record copies walk the field list given by ForEachConfField, so which
 * fields travel is decided there. Reset_SharedState returns everything to its start values,
 * EditionStrings and AppSettings included. Init_Edition and Init_SensorLimits are what fill their
 * parts again.
 */
#include "core/shared_state.h"

#include "core/conf_fields.h"

#include <algorithm>

namespace calvex {

TransConfRecord CurConf;
TransConfRecord TransConf;
TransConfRecord PrintConf;
TransConfRecord DefConf;
TransConfRecord FileConf;
AppSettingsRec AppSettings;
EditionStringsRec EditionStrings;

std::int16_t ViewsFrozen = 0;
std::int16_t ViewsReread = 0;
std::int16_t ChartActive = 0;
std::int16_t EditConfOpen = 0;
std::int16_t EditReadActive = 0;
std::int16_t LiveViewOpen = 0;
QString InpUnitStr;
QString OutUnitStr;
QString EngUnitStr;
std::int16_t UnitModel = 0;

std::array<float, InpTypeCode::Count> SensMin{};
std::array<float, InpTypeCode::Count> SensMax{};
std::array<float, InpTypeCode::Count> SensMinSpan{};

PolyTextRec PolyText;
std::int16_t PolyFileLoading = 0;
std::array<float, 11> CustLinWork{};

void Init_Edition()
{
    EditionStringsRec& e = EditionStrings;
    e.FirmName = QStringLiteral("Kyb");
    e.ProductName = QStringLiteral("Calvex");
    e.FamilyName = QStringLiteral("Dravel / DL-X");
    e.AppVersion = QStringLiteral("4.32.01");
    e.ConfExt = QStringLiteral(".kyb");
    e.RegAppName = QStringLiteral("CALVEX_v4.32");
    e.DbFileName = QStringLiteral("kybdata.tab");
    e.DiagFeatureName = QStringLiteral("Rideduvirur");
    e.SupportAddress = QStringLiteral("support@kyb.example");
    e.MemoryLetterMTakesModel1Or11 = true;

    struct Slot { const char* name; bool enabled; };
    // By index; the model code of each index is kModelCodeOfIndex. Unfilled slots have no name.
    static constexpr Slot kSlots[kModelListSize] = {
        {"Ulvo-2", false},  {"Dravel / DL-X", true}, {"Ulvo-L", false}, {"Ulvo-L(mA)", false},
        {"", false},        {"", false},             {"", false},       {"", false},
        {"Ulvo-4L", false}, {"Dravel-X", true},      {"Ulvo-2X", false}, {"Ulvo-LX", false},
        {"", false},        {"", false},             {"Dravel+", true}, {"Ulvo-L+", false},
        {"", false},        {"", false}};
    // Named slots get a letter and unnamed ones an empty letter; offered slots get Enabled -1 and
    // the rest 0. Slot 1, for example, is named and offered, while slot 4 gets neither.
    for (int i = 0; i < kModelListSize; ++i) {
        ModelEntry& m = e.ModelList[static_cast<std::size_t>(i)];
        m.Name = QString::fromUtf8(kSlots[i].name);
        m.Letter = m.Name.isEmpty() ? QString() : QStringLiteral("k");
        m.Enabled = kSlots[i].enabled ? -1 : 0;
    }
}

// Linear search of kModelCodeOfIndex returning the first match; code 101 gives 14, and code 5
// gives -1.
int ModelIndexOfCode(int modelCode)
{
    for (int i = 0; i < kModelListSize; ++i) {
        if (kModelCodeOfIndex[static_cast<std::size_t>(i)] == modelCode)
            return i;
    }
    return -1;
}

int ModelCodeOfIndex(int index)
{
    if (index < 0 || index >= kModelListSize)
        return -1;
    return kModelCodeOfIndex[static_cast<std::size_t>(index)];
}

// ---- record copies ----------------------------------------------------------------------------
namespace {

// Plain members are assigned whole, and the count is ignored.
template <class T>
void copyField(T& to, const T& from, std::size_t)
{
    to = from;
}

template <class T, std::size_t N>
void copyField(std::array<T, N>& to, const std::array<T, N>& from, std::size_t count)
{
    // A count of 0 means the whole array; otherwise it is capped at N. On a 42-element array, 7
    // copies the first 7, and 50 copies all 42.
    const std::size_t n = count == 0 ? N : std::min(count, N);
    for (std::size_t i = 0; i < n; ++i)
        to[i] = from[i];
}

// The fields the field list marks as copied; the model-4 sensor-break outputs only when asked,
// the custom-linearisation arrays only as far as the editors fill them.
void copyRecord(TransConfRecord& to, const TransConfRecord& from, bool withModel4Outputs)
{
    // member is a pointer to member supplied by ForEachConfField and applied to both records.
    ForEachConfField([&](const ConfField& f, auto member) {
        // Never fields are always skipped; ModelFour fields travel only when withModel4Outputs is
        // true.
        if (f.copy == ConfCopy::Never || (f.copy == ConfCopy::ModelFour && !withModel4Outputs))
            return;
        copyField(to.*member, from.*member, f.copyCount);
    });
}

} // namespace

// Copies into TransConf leave its model-four fields as they were; copies into CurConf and
// PrintConf take them.
void Copy_CurToTrans() { copyRecord(TransConf, CurConf, false); }
void Copy_TransToCur() { copyRecord(CurConf, TransConf, true); }
void Copy_PrintToTrans() { copyRecord(TransConf, PrintConf, false); }
void Copy_CurToPrint() { copyRecord(PrintConf, CurConf, true); }
void Copy_TransToPrint() { copyRecord(PrintConf, TransConf, true); }

// Fills the table window's work copy: LinPoints go across unchanged into 0..6, and CjcEmf into
// 7..10.
void Copy_LinPointsToEdit()
{
    for (std::size_t k = 0; k < 7; ++k)
        CustLinWork[k] = CurConf.LinPoints[k];
    for (std::size_t j = 0; j < 4; ++j)
        CustLinWork[7 + j] = CurConf.CjcEmf[j];
}

void Calc_LinPctFromEdit(int linType)
{
    // A transmitter linearisation keeps its points in percent of the output span, the span its
    // table window shows them on; a sensor linearisation in percent of the input span.
    const float low = linType == 5 ? CurConf.OutMin : CurConf.InpMin;
    // With linType 5, OutMin 4 and OutMax 20, a work value of 12 becomes (12 - 4) / 16 * 100 = 50.
    const float span = (linType == 5 ? CurConf.OutMax : CurConf.InpMax) - low;
    for (std::size_t k = 0; k < 7; ++k) {
        // The table window opens only after the editor accepted the ranges, so the span is not 0;
        // should it be, the stored points are left alone rather than filled with infinities.
        if (span != 0.0f)
            CurConf.LinPoints[k] = (CustLinWork[k] - low) / span * 100.0f;
    }
    // The EMFs are copied whether or not the span is zero.
    for (std::size_t j = 0; j < 4; ++j)
        CurConf.CjcEmf[j] = CustLinWork[7 + j];
}

bool Test_PrintNonTempInput() { return InpTypeCode::IsPrintedElectrical(PrintConf.InpType); }

// ---- unit texts ------------------------------------------------------------------------------
namespace {

QString inpUnitOf(int inpType)
{
    switch (inpType) {
    case InpTypeCode::Resistance: return QStringLiteral("Ohm");
    // A custom thermocouple input gets mV like a millivolt input; every type not listed gets the
    // degree text.
    case InpTypeCode::MilliVolt: case InpTypeCode::TcCustom: return QStringLiteral("mV");
    case InpTypeCode::MilliAmp: return QStringLiteral("mA");
    case InpTypeCode::Volt: return QStringLiteral("V");
    default: return DegreeText();
    }
}

// Output types above 4 give 'V', so 5 gives 'V' and 4 gives 'mA'.
QString outUnitOf(int outType) { return outType > 4 ? QStringLiteral("V") : QStringLiteral("mA"); }

const char* const kEngUnitTexts[18] = {"%",  "°C", "°F", "bar", "mbar", "Pa", "kPa", "MPa", "us",
                                       "ms", "s",  "mA", "mV",  "V",    "pH", "ppm", "1/min", "ohm"};

void engUnit(int index, const TransConfRecord& rec, bool trimUserText)
{
    // Indices 0..17 take the fixed text, so 3 gives 'bar'.
    if (index >= 0 && index <= 17) {
        EngUnitStr = QString::fromUtf8(kEngUnitTexts[index]);
    } else if (index == EngUnitIndex::UserText) {
        if (TransTypeCode::IsBeforeGen2(UnitModel))
            EngUnitStr = QStringLiteral("-");
        else if (UnitModel <= 199)
            EngUnitStr = trimUserText ? rec.CustEngUnit.trimmed() : rec.CustEngUnit.shown();
    }
    // Applied last, so a custom thermocouple input shows the degree text whatever the index.
    if (rec.InpType == InpTypeCode::TcCustom)
        EngUnitStr = DegreeText();
}

} // namespace

void Get_InpUnit() { InpUnitStr = inpUnitOf(CurConf.InpType); }
void Get_TransInpUnit() { InpUnitStr = inpUnitOf(TransConf.InpType); }
void Get_OutUnit() { OutUnitStr = outUnitOf(CurConf.OutType); }
void Get_TransOutUnit() { OutUnitStr = outUnitOf(TransConf.OutType); }
// The CurConf variant shows the text as stored; the TransConf variant trims it.
void Get_EngUnit(int index) { engUnit(index, CurConf, false); }
void Get_TransEngUnit(int index) { engUnit(index, TransConf, true); }

void Init_SensorLimits()
{
    struct Row { int type; float min, max, span; };
    // Input types missing from the table (21 and 25 to 29) keep whatever the arrays held, which is
    // zero after Reset_SharedState.
    static constexpr Row kRows[] = {
        {0, -200, 1000, 10},  {1, -200, 200, 10},   {2, 0, 2000, 10},     {3, -60, 250, 10},
        {4, -10, 500, 2},     {5, -1, 50, 0.4f},    {6, 0, 1800, 700},    {7, -200, 1000, 50},
        {8, -200, 1000, 50},  {9, -200, 1350, 50},  {10, -200, 900, 50},  {11, -270, 1300, 100},
        {12, -50, 1750, 300}, {13, -50, 1750, 300}, {14, -200, 400, 50},  {15, -200, 600, 100},
        {16, -10, 500, 2},    {17, -10, 2300, 100}, {18, -100, 150, 10},  {19, -200, 1000, 10},
        {20, -200, 2000, 10}, {22, -70, 300, 10},   {23, -200, 1000, 10}, {24, -200, 260, 83},
        {30, -10, 50, 0.25f}};
    for (const Row& r : kRows) {
        SensMin[static_cast<std::size_t>(r.type)] = r.min;
        SensMax[static_cast<std::size_t>(r.type)] = r.max;
        SensMinSpan[static_cast<std::size_t>(r.type)] = r.span;
    }
}

void Clear_PolyTexts()
{
    // Every kept text goes, the CJC coefficients included: a kept coefficient would otherwise be
    // shown over the values of a polynomial file just loaded, and OK would store it.
    PolyText = PolyTextRec{};
    PolyFileLoading = 0;
}

// EditionStrings and AppSettings are emptied as well, so a settings Store built afterwards uses an
// empty application name until Init_Edition runs again.
void Reset_SharedState()
{
    CurConf = TransConfRecord{};
    TransConf = TransConfRecord{};
    PrintConf = TransConfRecord{};
    DefConf = TransConfRecord{};
    FileConf = TransConfRecord{};
    AppSettings = AppSettingsRec{};
    EditionStrings = EditionStringsRec{};
    InpUnitStr.clear();
    OutUnitStr.clear();
    EngUnitStr.clear();
    UnitModel = 0;
    SensMin.fill(0);
    SensMax.fill(0);
    SensMinSpan.fill(0);
    PolyText = PolyTextRec{};
    PolyFileLoading = 0;
    CustLinWork.fill(0);
    ViewsFrozen = 0;
    ViewsReread = 0;
    ChartActive = 0;
    EditConfOpen = 0;
    EditReadActive = 0;
    LiveViewOpen = 0;
}

} // namespace calvex
