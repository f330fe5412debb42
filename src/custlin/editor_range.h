// The configuration editor's boxes that the custom-linearisation windows read (engineering
// range, input range) and write (the input range that follows from an accepted table), and
// where a box that failed a check is, so a window can put the focus on it.
#pragma once

#include <QString>
#include <functional>

namespace calvex {

struct EditorRangeTexts {
    QString Txt_EngMin, Txt_EngMax; // engineering range as shown (degF for a custom thermocouple in degF)
    QString Txt_Min, Txt_Max;       // input range as shown
    QString Lbl_InsignalMin, Lbl_InsignalMax;
};

// The range boxes of the open editor; with no editor open they read as empty texts and take
// nothing.
EditorRangeTexts Read_EditorRange();
void Write_EditorRange(const EditorRangeTexts& texts);

// Test seam only, empty in the program: a stand-in for the editor's boxes, so that the window
// tests serve the range texts and count the writes without an editor window.
struct EditorRangeAccess {
    std::function<EditorRangeTexts()> read;
    std::function<void(const EditorRangeTexts&)> write;
};
EditorRangeAccess& editorRangeAccess();

// A box of one of the custom-linearisation windows.
enum class CustBox {
    None,
    X, Y, CJC, NoOfPairs,                         // data-pair editor
    LowLimit, HighLimit, P0, P1, P2, P3,          // polynomial editor, polynomial tab
    LowLimitCJC, HighLimitCJC, P0CJC, P1CJC, P2CJC, P3CJC,
};
struct BoxRef {
    CustBox box = CustBox::None;
    int index = 0;
    bool operator==(const BoxRef&) const = default;
};

// Outcome of a check: the message (if any) has been shown; focus names the box to go to.
struct CheckResult {
    bool ok = true;
    BoxRef focus;
};

// Shows `message` with the exclamation icon and returns the refusal with its focus.
CheckResult Refuse_Check(const QString& message, BoxRef focus = {});

} // namespace calvex
