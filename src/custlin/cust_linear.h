// The seven-point custom linearisation table of a first-generation transmitter: the columns its
// window shows (from CurConf, or from TransConf for the read-only view), and the OK checks that
// parse, test and store the eleven entries.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace calvex {

// -1 while every test of the table passed, 0 after the first failure.
extern std::int16_t CheckOK;

// The texts of the table window's columns.
struct CustLinColumns {
    QString SenCha;                 // title of the table (empty: keeps the design text)
    QString InpText, OutText;       // column headers (empty: unchanged)
    QString InpGrc;                 // header of the CJC temperatures
    std::array<QString, 9> Inp;     // " " + value at 0, 12.5 .. 100 % of the input column
    QString Out00, Out100;          // " " + the output column's ends
    std::array<QString, 7> Out;     // the seven output boxes
    std::array<QString, 4> Emf;     // the four EMF boxes
    std::array<QString, 4> CjcTemp; // 0, 25, 50, 75 or 32, 77, 122, 167
    bool showCjc = false;
};
// Fills the columns from CurConf (sets CheckOK -1 and fills CustLinWork from CurConf).
CustLinColumns CustLin_Columns();

// The read-only view of the table of TransConf.
struct ViewCustLinTexts {
    std::array<QString, 9> Inp;  // " 0,0" .. " 100,0"
    QString Out00, Out100;
    std::array<QString, 7> Out;  // " " + the stored percentages
    std::array<QString, 4> Emf;  // " " + the EMFs
    std::array<QString, 4> CjcTemp;
    bool showCjc = false;
};
ViewCustLinTexts ViewCustLin_Texts();

// The eleven entries of the window.
struct CustLinEntries {
    std::array<QString, 7> Out; // Txt_Out12 .. Txt_Out87
    std::array<QString, 4> Emf; // Txt_Inp0CmV .. Txt_Inp75CmV
};

// Parses the entries into CustLinWork (messages on the first bad entry; CheckOK 0 then).
void Read_CustLinTable(const CustLinEntries& e);
// Tests the order of the parsed outputs and EMFs (messages; CheckOK 0 on a failure).
void Check_CustLinRising();
// Parses the entries a second time without messages.
void Reread_CustLinTable(const CustLinEntries& e);
// OK: tests, then stores the table into CurConf in one step. True when stored (the window
// closes); false leaves CurConf as it was.
bool Accept_CustLinTable(const CustLinEntries& e);

void Reset_CustLinState();

} // namespace calvex
