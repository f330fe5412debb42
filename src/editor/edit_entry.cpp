// What the editor's entry fields share: whole-text selection on entry, Enter to the next field,
// and the routing of their events to the handlers.
#include "editor/edit_conf.h"

#include "core/shared_state.h"

namespace calvex {

namespace {

bool isTextBox(Ctl c)
{
    const CtlKind k = CtlInfo(c).kind;
    return k == CtlKind::TextBox || k == CtlKind::MultiText;
}

// The boxes and lists in the tab order.
bool qualifies(const EditorFields& f, Ctl c)
{
    const CtlDef& d = CtlInfo(c);
    return f.Visible(c) && (isTextBox(c) || d.kind == CtlKind::Combo) && d.tabStop && d.tabIndex >= 0;
}

} // namespace

void SelectNext(EditorFields& f)
{
    const Ctl active = f.ActiveControl();
    if (active == Ctl::None || CtlInfo(active).tabIndex < 0)
        return;
    const int from = CtlInfo(active).tabIndex;
    for (int n = 1; n <= 50; ++n) {
        for (int i = 0; i < kCtlCount; ++i) {
            const Ctl c = static_cast<Ctl>(i);
            if (!qualifies(f, c) || CtlInfo(c).tabIndex != from + n)
                continue;
            // A control that cannot take the focus is passed over.
            if (f.SetFocus(c))
                return;
        }
    }
}

void Run_GotFocus(EditorFields& f, Ctl c)
{
    if (c == Ctl::Cmb_Con)
        Cmb_Con_GotFocus(f);
    if (isTextBox(c) && f.WindowVisible())
        f.SelectAll(c);
}

void Run_LostFocus(EditorFields& f, Ctl c)
{
    switch (c) {
    case Ctl::Cmb_Fil: Cmb_Fil_LostFocus(f); break;
    case Ctl::TxtDispMin:
    case Ctl::TxtDispMax: DisplayOption3_Click(f); break;
    case Ctl::Txt_Min: case Ctl::Txt_Max: case Ctl::Txt_EngMin: case Ctl::Txt_EngMax: case Ctl::Txt_AdjMin:
    case Ctl::Txt_AdjMax: case Ctl::Txt_ExtRef: case Ctl::Txt_OutMin: case Ctl::Txt_OutMax: case Ctl::Txt_MinLimit:
    case Ctl::Txt_MaxLimit: case Ctl::Txt_Sen: case Ctl::Txt_Low: case Ctl::Txt_Fil: case Ctl::Txt_Tag:
    case Ctl::Txt_CustEngUnit:
        Run_LeaveCheck(f, c);
        break;
    default: break;
    }
}

void Txt_TransmitterText_Change(EditorFields& f)
{
    f.SetText(Ctl::Txt_Length, QString::number(TransText_Left(f.Text(Ctl::Txt_TransmitterText))));
}

bool Run_KeyPress(EditorFields& f, Ctl c, int keyCode)
{
    if (keyCode != 13)
        return true;
    // Enter inserts a line break in the transmitter text, at most three of them.
    if (c == Ctl::Txt_TransmitterText)
        return GetNoOfCRLF(f.Text(Ctl::Txt_TransmitterText)) < 3;
    const CtlKind k = CtlInfo(c).kind;
    if (k == CtlKind::TextBox || k == CtlKind::Combo)
        SelectNext(f);
    return true;
}

void Run_KeyUp(EditorFields& f, Ctl c)
{
    if (c == Ctl::TxtDispMin || c == Ctl::TxtDispMax)
        DisplayOption3_Click(f);
}

} // namespace calvex
