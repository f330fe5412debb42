// The editor's controls as the editor's logic sees them: every control of form_EditConf by its
// name, with its text or caption, list items and index, visibility, enabled state and focus.
// The fillers, handlers and checks run against this interface, so they work headless on the
// in-memory model (MemoryFields) as well as on the window's widgets.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace calvex {

// Every control of the editor, in the window's control order (the order SelectNext visits).
enum class Ctl : int {
    // On the window.
    Cmd_Open, Cmd_Save, Cmd_Export, Cmd_ViewDatabase, Cmd_Trans, Cmd_ReadTrans, Cmd_Exit,
    Text1, Pnl_Info,
    // Tab 0: transmitter.
    Pnl_Trans, Cmb_Tra, Pnl_Tag, Txt_Tag, Frame1,
    Ulvo2, UlvoH, UlvoL, Ulvo4L, UlvoLX, Ulvo22L_1, Ulvo22L_2, Ulvo22LX_1, Ulvo22LX_2, Ulvo21LX, Ulvo21L,
    UlvoHtorn, UlvoLTorn, UlvoHP, UlvoLP,
    // Tab 1: input.
    Pnl_Inp, Cmb_Inp,
    Pnl_Min, Pnl_MinMin, Txt_Min, Pnl_MinAdj, Txt_AdjMin,
    Pnl_Max, Pnl_MaxMax, Txt_Max, Pnl_MaxAdj, Txt_AdjMax,
    Pnl_Fil, Cmb_Fil, Txt_Fil,
    Pnl_Lin, Cmb_Lin,
    Pnl_Con, Cmb_Con,
    Pnl_ExtRef, Txt_ExtRef,
    Pnl_Eng, Cmb_Eng,
    Pnl_EngMin, Txt_EngMin,
    Pnl_EngMax, Txt_EngMax,
    Pnl_CustEngUnit, Txt_CustEngUnit,
    Pnl_Low, Cmb_Low,
    Pnl_Res, Txt_Res,
    Pnl_Low2, Txt_Low,
    Pnl_Sen, Cmb_Sen,
    Pnl_Sen2, Txt_Sen,
    // Tab 2: linearisation.
    SSPanel2, CmbSensOrTrans,
    PnlLinearization, Cmd_EnterDatapairs, Cmd_EnterPolynomial,
    Pnl_FromInput, Lbl_EngineerUnit, Lbl_EngUnit, Label3, Lbl_EngMin, Label8, Lbl_EngMax, Lbl_InputUnit, Lbl_InpUnit,
    Pnl_CalcFrom, Label14, Lbl_InsignalMin, Label15, Lbl_InsignalMax,
    // Tab 3: output.
    Pnl_Out, Cmb_Out,
    Pnl_OutMin, Txt_OutMin,
    Pnl_OutMax, Txt_OutMax,
    Pnl_Floor, Txt_MinLimit,
    Pnl_Roof, Txt_MaxLimit,
    Pnl_Figure, Txt_DiaHLimit, Txt_DiaLLimit, Lbl_DiaOutput, Lbl_DiaInput,
    // Tab 4: transmitter text and display.
    Pnl_TransText, SSPanel4, Txt_TransmitterText, Pnl_Length, Txt_Length,
    SSPanel1, Label1, DisplayOption1, DisplayOption2, DisplayOption3, DisplayOption4, TxtDispMin, TxtDispMax,
    Count,
    None = -1
};
constexpr int kCtlCount = static_cast<int>(Ctl::Count);

// Panel: a caption on the left and its field on the right; Group: a caption across the top.
enum class CtlKind { Button, Panel, Group, Label, TextBox, MultiText, Combo, Option, Picture };

// How the window lays a control out (twips, relative to its container) and how the focus walk
// sees it.
struct CtlDef {
    const char* name;
    CtlKind kind;
    int tab;        // tab page 0..4, or -1 directly on the window
    Ctl parent;     // the panel it lies on, or Ctl::None for the page (or window) itself
    int left, top, width, height;
    int tabIndex;   // -1: takes no part in the tab order
    bool tabStop;
    bool visibleAtStart;
};
const CtlDef& CtlInfo(Ctl c);
QString CtlName(Ctl c);
// The four display options form one group.
bool IsDisplayOption(Ctl c);

class EditorFields;
// The texts the window's boxes and labels hold before anything fills them.
void Set_DesignTexts(EditorFields& f);
// Runs the Click handler of a list or option button (the editor's dispatch).
void Run_Click(EditorFields& f, Ctl c);

class EditorFields {
public:
    virtual ~EditorFields() = default;

    // Text of a box, caption of a panel, label, button or option button.
    virtual QString Text(Ctl c) const = 0;
    virtual void SetText(Ctl c, const QString& text) = 0;
    QString Caption(Ctl c) const { return Text(c); }
    void SetCaption(Ctl c, const QString& text) { SetText(c, text); }

    // Lists.
    virtual void ListClear(Ctl c) = 0;
    virtual void ListAdd(Ctl c, const QString& item, int itemData = 0) = 0;
    virtual int ListCount(Ctl c) const = 0;
    virtual QString ListItem(Ctl c, int i) const = 0;
    virtual int ItemData(Ctl c, int i) const = 0;
    virtual int ListIndex(Ctl c) const = 0;
    // Selects item i from code and runs the list's Click handler, also when i was already
    // selected; -1 (or an index outside the list) selects nothing and runs no handler.
    void SetListIndex(Ctl c, int i);

    // Option buttons: the one selected in their group. Selecting one from code clears the
    // others and runs its Click handler; clearing runs nothing.
    virtual bool Value(Ctl c) const = 0;
    void SetValue(Ctl c, bool on);

    // Own visibility flag and enabled state (a control on a hidden panel keeps its flag).
    virtual bool Visible(Ctl c) const = 0;
    virtual void SetVisible(Ctl c, bool visible) = 0;
    virtual bool Enabled(Ctl c) const = 0;
    virtual void SetEnabled(Ctl c, bool enabled) = 0;
    // Read-only boxes (the external reference temperature while thermocouple B is chosen).
    virtual bool Locked(Ctl c) const = 0;
    virtual void SetLocked(Ctl c, bool locked) = 0;
    // Moves a box within its panel (twips).
    virtual void SetLeftWidth(Ctl c, int left, int width) = 0;

    // Focus: the control that has it (Ctl::None when none of the editor's has), giving it to a
    // control (false when the control cannot take it: hidden, disabled or on a hidden panel).
    virtual Ctl ActiveControl() const = 0;
    virtual bool SetFocus(Ctl c) = 0;
    // Selects the whole text of a box.
    virtual void SelectAll(Ctl c) = 0;
    // Help topic of a control (F1).
    virtual int HelpContext(Ctl c) const = 0;
    virtual void SetHelpContext(Ctl c, int context) = 0;

    // The tab control.
    virtual int CurrentTab() const = 0;
    virtual void SetCurrentTab(int tab) = 0; // runs no handler
    virtual bool TabEnabled(int tab) const = 0;
    virtual void SetTabEnabled(int tab, bool enabled) = 0;
    virtual void SetTabCaption(int tab, const QString& caption) = 0;
    virtual QString TabCaption(int tab) const = 0;

    // The window itself: shown on screen (false while it is still loading).
    virtual bool WindowVisible() const = 0;
    virtual void SetWindowCaption(const QString& caption) = 0;
    virtual QString WindowCaption() const = 0;

protected:
    // Set the index or option value without running anything.
    virtual void setListIndexOnly(Ctl c, int i) = 0;
    virtual void setValueOnly(Ctl c, bool on) = 0;
};

// The in-memory model of the editor's controls, for headless use and tests. Focus follows the
// window's rules: a hidden or disabled control, or one on a hidden panel, cannot take it.
class MemoryFields : public EditorFields {
public:
    MemoryFields();
    // A copy of what other fields hold (texts, lists and their choices, option values, the
    // visible, enabled and locked flags, the tabs), to run a routine on without touching them.
    static MemoryFields CopyOf(const EditorFields& other);

    QString Text(Ctl c) const override;
    void SetText(Ctl c, const QString& text) override;
    void ListClear(Ctl c) override;
    void ListAdd(Ctl c, const QString& item, int itemData = 0) override;
    int ListCount(Ctl c) const override;
    QString ListItem(Ctl c, int i) const override;
    int ItemData(Ctl c, int i) const override;
    int ListIndex(Ctl c) const override;
    bool Value(Ctl c) const override;
    bool Visible(Ctl c) const override;
    void SetVisible(Ctl c, bool visible) override;
    bool Enabled(Ctl c) const override;
    void SetEnabled(Ctl c, bool enabled) override;
    bool Locked(Ctl c) const override;
    void SetLocked(Ctl c, bool locked) override;
    void SetLeftWidth(Ctl c, int left, int width) override;
    Ctl ActiveControl() const override { return active_; }
    bool SetFocus(Ctl c) override;
    void SelectAll(Ctl c) override;
    int HelpContext(Ctl c) const override;
    void SetHelpContext(Ctl c, int context) override;
    int CurrentTab() const override { return tab_; }
    void SetCurrentTab(int tab) override { tab_ = tab; }
    bool TabEnabled(int tab) const override;
    void SetTabEnabled(int tab, bool enabled) override;
    void SetTabCaption(int tab, const QString& caption) override;
    QString TabCaption(int tab) const override;
    bool WindowVisible() const override { return windowVisible; }
    void SetWindowCaption(const QString& caption) override { caption_ = caption; }
    QString WindowCaption() const override { return caption_; }

    // Whether a control could take the focus (own flags and those of its panels and tab).
    bool CanFocus(Ctl c) const;
    int Left(Ctl c) const;
    int Width(Ctl c) const;
    // The box whose whole text was last selected.
    Ctl selectedAll = Ctl::None;
    bool windowVisible = true;

protected:
    void setListIndexOnly(Ctl c, int i) override;
    void setValueOnly(Ctl c, bool on) override;

private:
    struct State {
        QString text;
        QStringList items;
        QList<int> data;
        int index = -1;
        bool value = false;
        bool visible = true;
        bool enabled = true;
        bool locked = false;
        int left = 0, width = 0;
        int help = 0;
    };
    State& st(Ctl c);
    const State& st(Ctl c) const;
    State states_[kCtlCount];
    Ctl active_ = Ctl::None;
    int tab_ = 0;
    bool tabEnabled_[5] = {true, true, true, true, true};
    QString tabCaptions_[5];
    QString caption_;
};

} // namespace calvex
