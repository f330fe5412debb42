// The data pairs of a second-generation custom linearisation as the data-pair editor holds them:
// the texts of its boxes, how they are filled from the edited configuration, the count box,
// Reset, Sort, and the checks that store the pairs and the cold-junction voltages.
#pragma once

#include "custlin/editor_range.h"

#include <QString>
#include <array>

namespace calvex {

constexpr int kMaxPairs = 40;
constexpr int kCjcBoxes = 7;

struct DatapairBoxes {
    int NoOfPairs = kMaxPairs; // rows in use, 2..40
    QString NoOfDatapairs = QStringLiteral("40");
    std::array<QString, kMaxPairs> X, Y;
    std::array<QString, kCjcBoxes> CJC;
    DatapairBoxes();
};


// Fills the boxes from CurConf: the stored pairs as texts that read back as the same singles
// (an end from the editor or the record only where the table does not reach the engineering
// range), the CJC voltages of a compensated custom thermocouple.
void Load_DatapairBoxes(DatapairBoxes& b, const EditorRangeTexts& editor);
// The last pair in use from the engineering and input range (LinType 3) or the record (5).
void Set_LastPair(DatapairBoxes& b, const EditorRangeTexts& editor);
// The count box left: silent correction to 2..40, later rows cleared, last pair set.
void Apply_DatapairCount(DatapairBoxes& b, const EditorRangeTexts& editor);
// Reset of the pair tab (0) or the cold-junction tab (1).
void Reset_DatapairTab(DatapairBoxes& b, int tab, const EditorRangeTexts& editor);

// The caption of the Y unit label: the X caption less its last two characters, then "Y:".
QString UnitY_Caption(const QString& unitXCaption);
// Captions of the seven cold-junction panels by the temperature setting.
std::array<QString, kCjcBoxes> CjcPanel_Captions();

// The refusal of a cold-junction voltage limit: "The compensation at", the temperature of box
// 0..6 by the setting, "must be", a blank, the relation and the limit text.
QString Cjc_LimitMessage(int box, const QString& relation, const QString& limitText);

// The first box in use that does not hold a number (pairs, then optionally the CJC boxes).
BoxRef First_NonNumericPair(const DatapairBoxes& b);

// The pairs in use against the editor's own range rules, row by row: X as an engineering value
// (-100000..100000 as shown), Y as an input signal (within the sensor limits of the input type).
// The first value refused is named by its row, with the editor's message, and gets the focus.
CheckResult Check_PairRanges(const DatapairBoxes& b);
// Orders the rows in use by X and rewrites every row in use as a 15-digit text. A box in use
// that holds no number gets the numeric message and nothing is sorted.
CheckResult Sort_Datapairs(DatapairBoxes& b);
// Checks the pairs; when accepted stores them into CurConf with the table ends, and puts the
// input range that follows from them into `editor`. A table whose input range breaks the
// editor's minimum span is refused with the span message.
CheckResult TestDatapairs(const DatapairBoxes& b, EditorRangeTexts& editor);
// Checks the seven cold-junction voltages; when accepted stores them into CurConf.
CheckResult TestCJC(const DatapairBoxes& b);
// OK of the editor: Sort, TestDatapairs, TestCJC (compensated custom thermocouple). The pairs,
// voltages, input range and table ends change together, or nothing changes. On success the
// linearisation counts as entered as data pairs.
CheckResult Accept_Datapairs(DatapairBoxes& b, EditorRangeTexts& editor);

} // namespace calvex
