// The configuration editor's logic over its controls: the model list and model features, the
// code that clears and fills every list and field from CurConf, the list fillers, and the
// handlers of the choice lists and display options. Every routine works on an EditorFields,
// the window's or the in-memory model's.
#pragma once

#include "editor/editor_fields.h"

#include "core/shared_state.h"

#include <optional>

namespace calvex {

// ---- model list and features ------------------------------------------------------------------
// The model code shown at a list index of Cmb_Tra (0 when no present position has the index).
int Get_TransType(int listIndex);
// The list index at which a model code is shown; nothing when the code has no position. An index
// one past the last item is possible when the code's own position is not in this edition.
std::optional<int> Get_TransListIndex(int modelCode);
// Whether filling the editor with a configuration of this model keeps the model: its position is
// in this edition's list (a variant counts as the model it is edited as), or the list holds
// nothing at or after it. False for a model the list would replace by another one.
bool Model_KeptByList(int modelCode);
void UpdatePicture(EditorFields& f, int modelCode);
void SetFeatures(EditorFields& f, int modelCode);
void Cmb_Tra_Click(EditorFields& f);

// ---- default configuration, clearing and filling ----------------------------------------------
void Set_DefaultConfig();
// The configuration a first start begins with, as the default configuration file holds it: the
// first model of the list with the default configuration, the values the editor's boxes hold
// before anything fills them (output range and limits), empty texts and the file name
// "untitled" + ConfExt, read back through the editor as it would store it. Nothing when the
// editor refuses it. CurConf is left as it was.
std::optional<TransConfRecord> Make_DefaultConf();
void Clear_EditConfLists(EditorFields& f);
void Fill_EditConf(EditorFields& f);
void Fill_SensorBreakList(EditorFields& f);
void Fill_LowIsolationList(EditorFields& f);
void Update_DisplayFields(EditorFields& f);
void Fill_ConnectionList(EditorFields& f);
void Fill_LinearisationList(EditorFields& f);
void Fill_EngUnitList(EditorFields& f);
void Set_OhmInputLimit();
void Set_InputRangeCaptions(EditorFields& f);

// ---- choice handlers --------------------------------------------------------------------------
void Cmb_Inp_Click(EditorFields& f);
void Cmb_Con_Click(EditorFields& f);
void Cmb_Con_GotFocus(EditorFields& f);
void Cmb_Lin_Click(EditorFields& f);
void CmbSensOrTrans_Click(EditorFields& f);
void Cmb_Out_Click(EditorFields& f);
void Cmb_Sen_Click(EditorFields& f);
void Cmb_Low_Click(EditorFields& f);
void Cmb_Fil_LostFocus(EditorFields& f);
void Cmb_Eng_Click(EditorFields& f);

// ---- display options (models 103 and 104) -----------------------------------------------------
void UpdateDisplay(EditorFields& f);
void DisplayOption1_Click(EditorFields& f);
void DisplayOption2_Click(EditorFields& f);
void DisplayOption3_Click(EditorFields& f);
void DisplayOption4_Click(EditorFields& f);

// ---- window-wide ------------------------------------------------------------------------------
// After the current tab changed; previousTab is the tab that was current before.
void Tab_EdiConf_Click(EditorFields& f, int previousTab);
// The unit and range labels of the linearisation tab as the window shows them when it opens.
void Set_LinTabLabels(EditorFields& f);

// The unit at the end of the two limit captions: "(V):" for a voltage output, else "(mA):".
void Set_LimitUnit(EditorFields& f, bool volts);

// The output code of a list index of Cmb_Out on model 4 (-1 outside the list), and back.
int Model4_OutCode(int listIndex);
int Model4_OutIndex(int outCode);

} // namespace calvex

namespace calvex {

// ---- entry fields -----------------------------------------------------------------------------
// Moves the focus to the next text box or list in tab order (gaps of up to 49 positions).
void SelectNext(EditorFields& f);
// The events of the editor's boxes and lists, routed to their handlers by the window.
void Run_GotFocus(EditorFields& f, Ctl c);
void Run_LostFocus(EditorFields& f, Ctl c);
// Key code 13 is Enter. Returns false when the key is to be dropped.
bool Run_KeyPress(EditorFields& f, Ctl c, int keyCode);
void Run_KeyUp(EditorFields& f, Ctl c);
// The count of characters left, after every change of the transmitter text.
void Txt_TransmitterText_Change(EditorFields& f);

} // namespace calvex

#include <QList>
#include <QPair>
#include <functional>
#include <vector>

namespace calvex {

// ---- leave checks -----------------------------------------------------------------------------
// What leaving a box does: the rule reads the box, the record and the settings and decides; the
// window applies it (new text of the box, texts of other boxes, the message, the focus back, and
// the record write of an accepted value).
struct LeaveCheck {
    std::optional<QString> text;     // the box's new text
    QList<QPair<Ctl, QString>> others; // texts of other boxes and labels
    QString message;                 // an exclamation box, when not empty
    bool focusBack = false;
    std::function<void()> store;     // the record write
};
// The rule of a box's leave check (nothing to do for a box without one).
LeaveCheck Leave_Rule(const EditorFields& f, Ctl box);
// Runs the leave check of a box: the rule, then its effects.
void Run_LeaveCheck(EditorFields& f, Ctl box);

// The sensor-break choice of Cmb_Sen into CurConf; false (with its message when asked) for a
// typed value outside the model's range.
bool Check_SensBreak(const EditorFields& f, bool showMessage = true);

// Whether the validation applies the minimum span of the input range. A range that follows from
// a custom table is left to the table's window (its OK applies the same rules), so that a table
// giving too small a span can still be opened and corrected there.
enum class SpanRules { Apply, FromTable };

// Reads every box back into CurConf and validates it (the rules of the model and input type, in
// order). With ShowMsg the first failed rule shows its message and takes the focus to its box;
// without, nothing is shown and the focus stays. The writes are the same in both modes: fields
// read before a failure keep their new values. True when every rule passed.
bool Get_EditConf(EditorFields& f, bool ShowMsg, SpanRules span = SpanRules::Apply);

// A rule of the input span that the range breaks (or a warning, which refuses nothing), with the
// box it concerns (none: the focus stays).
struct SpanFinding {
    QString message;
    Ctl focus = Ctl::None;
    bool warning = false;
};
// The minimum-span rules of CurConf's model and input type for the input range lo..hi (degC for a
// temperature input), in the order the validation tells them.
std::vector<SpanFinding> InputSpan_Findings(float lo, float hi);
// An input range box's text as the validation reads it: a number, in degC for a temperature
// input shown in degF.
std::optional<float> InputRange_Entry(const QString& text);

// Line breaks (CR LF) in the transmitter text; 0 for a text that sorts before a lone CR LF.
int GetNoOfCRLF(const QString& text);
// Characters left of the transmitter text's 128, a line break counting two.
int TransText_Left(const QString& text);

} // namespace calvex
