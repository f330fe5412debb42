/*
 * Defines the language text tables, the language-name table with its count, and the month names,
 * with functions that store a name at its fixed width and that empty the tables. Clear_LangTables
 * leaves the names, their count and the month names alone; Clear_LangNames resets only those.
 */
#include "core/lang_tables.h"

namespace calvex {

TextTable<11> LangMisc;
TextTable<12> LangFieldCal;
TextTable<9> LangVoltCal;
TextTable<20> LangVoltOut;
QString LangLinErrF;
TextTable<2> LangSensorErr;
TextTable<4> LangLinErr;
TextTable<20> LangCaption;
TextTable<53> LangMsg;
TextTable<131> LangCtrlText;
TextTable<118> LangErr;
TextTable<30> LangPrint;
TextTable<251> LangText;
TextTable<21> LangErrCorr;
TextTable<21> LangCalZero;

TextTable<51> LangNames;
std::int16_t LangNameCount = 0;
TextTable<13> MonthName;

void Set_LangName(int i, const QString& name)
{
    if (i < 0 || static_cast<std::size_t>(i) >= LangNames.size())
        return;
    // Cutting before padding gives exactly 15 characters: "Portuguese (Brazil)" (19) keeps its
    // first 15, "Dansk" gets 10 blanks.
    LangNames[static_cast<std::size_t>(i)] = name.left(kLangNameWidth).leftJustified(kLangNameWidth, QLatin1Char(' '));
}

void Clear_LangNames()
{
    LangNames.clear();
    LangNameCount = 0;
    MonthName.clear();
}

void Clear_LangTables()
{
    LangMisc.clear();
    LangFieldCal.clear();
    LangVoltCal.clear();
    LangVoltOut.clear();
    LangLinErrF.clear();
    LangSensorErr.clear();
    LangLinErr.clear();
    LangCaption.clear();
    LangMsg.clear();
    LangCtrlText.clear();
    LangErr.clear();
    LangPrint.clear();
    LangText.clear();
    LangErrCorr.clear();
    LangCalZero.clear();
}

} // namespace calvex
