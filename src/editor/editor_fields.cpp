/*
 * Describes every editor control in one table and builds the shared field logic on top of it. The
 * table lists, for each control, its kind, tab page, containing panel, geometry in twips, tab
 * index and flags. CtlInfo, CtlName and MemoryFields read a row by casting the enumerator to an
 * index, so the rows must follow the Ctl enumeration one to one. EditorFields::SetListIndex and
 * SetValue wrap a subclass's raw setters and then run the Click dispatch. MemoryFields keeps one
 * State per control plus the tab flags and captions, and can copy any other EditorFields so a
 * routine can run on a detached copy.
 */
#include "editor/editor_fields.h"

#include "core/display_format.h"

namespace calvex {

namespace {

using K = CtlKind;
constexpr Ctl N = Ctl::None;

// In the order of the Ctl enumeration. Places and sizes in twips; a control on a panel is placed
// within the panel, one on a tab page within the page (the window's layout).
const CtlDef kDefs[kCtlCount] = {
    {"Cmd_Open", K::Button, -1, N, 105, 60, 450, 450, -1, true, true},
    {"Cmd_Save", K::Button, -1, N, 525, 60, 450, 450, -1, true, true},
    {"Cmd_Export", K::Button, -1, N, 1050, 60, 450, 450, -1, true, true},
    {"Cmd_ViewDatabase", K::Button, -1, N, 1470, 60, 450, 450, -1, true, true},
    {"Cmd_Trans", K::Button, -1, N, 1995, 60, 450, 450, -1, true, true},
    {"Cmd_ReadTrans", K::Button, -1, N, 2445, 60, 450, 450, -1, true, true},
    {"Cmd_Exit", K::Button, -1, N, 2940, 60, 450, 450, -1, true, true},
    {"Text1", K::TextBox, -1, N, 9870, 210, 300, 285, -1, true, true},
    {"Pnl_Info", K::Group, -1, N, 1260, 1785, 6615, 1455, -1, false, false},
    // Tab 0.
    {"Pnl_Trans", K::Panel, 0, N, 105, 840, 4580, 480, -1, false, true},
    {"Cmb_Tra", K::Combo, 0, Ctl::Pnl_Trans, 2205, 60, 2295, 315, 0, true, true},
    {"Pnl_Tag", K::Panel, 0, N, 4680, 840, 4395, 480, -1, false, true},
    {"Txt_Tag", K::TextBox, 0, Ctl::Pnl_Tag, 2205, 60, 2055, 315, 1, true, true},
    {"Frame1", K::Group, 0, N, 3000, 1320, 3495, 3480, -1, false, true},
    {"Ulvo2", K::Picture, 0, Ctl::Frame1, 210, 315, 3000, 3000, -1, false, false},
    {"UlvoH", K::Picture, 0, Ctl::Frame1, 210, 315, 3000, 3000, -1, false, false},
    {"UlvoL", K::Picture, 0, Ctl::Frame1, 210, 315, 3000, 3000, -1, false, false},
    {"Ulvo4L", K::Picture, 0, Ctl::Frame1, 210, 315, 3000, 3000, -1, false, false},
    {"UlvoLX", K::Picture, 0, Ctl::Frame1, 210, 315, 3000, 3000, -1, false, false},
    {"Ulvo22L_1", K::Picture, 0, Ctl::Frame1, 210, 315, 3000, 3000, -1, false, false},
    {"Ulvo22L_2", K::Picture, 0, Ctl::Frame1, 210, 315, 3000, 3000, -1, false, false},
    {"Ulvo22LX_1", K::Picture, 0, Ctl::Frame1, 210, 315, 3000, 3000, -1, false, false},
    {"Ulvo22LX_2", K::Picture, 0, Ctl::Frame1, 210, 315, 3000, 3000, -1, false, false},
    {"Ulvo21LX", K::Picture, 0, Ctl::Frame1, 210, 315, 3000, 3000, -1, false, false},
    {"Ulvo21L", K::Picture, 0, Ctl::Frame1, 240, 315, 3000, 3000, -1, false, false},
    {"UlvoHtorn", K::Picture, 0, Ctl::Frame1, 210, 315, 3000, 2985, -1, false, false},
    {"UlvoLTorn", K::Picture, 0, Ctl::Frame1, 240, 315, 3000, 3000, -1, false, false},
    {"UlvoHP", K::Picture, 0, Ctl::Frame1, 210, 315, 3000, 2985, -1, false, false},
    {"UlvoLP", K::Picture, 0, Ctl::Frame1, 210, 315, 3000, 3000, -1, false, false},
    // Tab 1, left column.
    {"Pnl_Inp", K::Panel, 1, N, 210, 405, 4395, 480, -1, false, true},
    {"Cmb_Inp", K::Combo, 1, Ctl::Pnl_Inp, 2205, 60, 2100, 315, 2, true, true},
    {"Pnl_Min", K::Panel, 1, N, 210, 885, 4395, 960, -1, false, true},
    {"Pnl_MinMin", K::Panel, 1, Ctl::Pnl_Min, 0, 0, 2150, 480, -1, false, true},
    {"Txt_Min", K::TextBox, 1, Ctl::Pnl_Min, 2205, 60, 2100, 315, 3, true, true},
    {"Pnl_MinAdj", K::Panel, 1, Ctl::Pnl_Min, 0, 480, 2150, 480, -1, false, true},
    {"Txt_AdjMin", K::TextBox, 1, Ctl::Pnl_Min, 2205, 540, 2100, 315, 4, true, true},
    {"Pnl_Max", K::Panel, 1, N, 210, 1845, 4395, 960, -1, false, true},
    {"Pnl_MaxMax", K::Panel, 1, Ctl::Pnl_Max, 0, 0, 2150, 480, -1, false, true},
    {"Txt_Max", K::TextBox, 1, Ctl::Pnl_Max, 2205, 60, 2100, 315, 5, true, true},
    {"Pnl_MaxAdj", K::Panel, 1, Ctl::Pnl_Max, 0, 480, 2150, 480, -1, false, true},
    {"Txt_AdjMax", K::TextBox, 1, Ctl::Pnl_Max, 2205, 540, 2100, 315, 6, true, true},
    {"Pnl_Fil", K::Panel, 1, N, 210, 2805, 4395, 480, -1, false, true},
    {"Cmb_Fil", K::Combo, 1, Ctl::Pnl_Fil, 2205, 60, 2100, 315, 7, true, false},
    {"Txt_Fil", K::TextBox, 1, Ctl::Pnl_Fil, 2205, 60, 2100, 315, 8, true, true},
    {"Pnl_Lin", K::Panel, 1, N, 210, 3285, 4395, 480, -1, false, true},
    {"Cmb_Lin", K::Combo, 1, Ctl::Pnl_Lin, 2205, 60, 2100, 315, 9, true, true},
    {"Pnl_Con", K::Panel, 1, N, 210, 3765, 4395, 480, -1, false, true},
    {"Cmb_Con", K::Combo, 1, Ctl::Pnl_Con, 2205, 60, 2100, 315, 10, true, true},
    {"Pnl_ExtRef", K::Panel, 1, N, 210, 4245, 4395, 480, -1, false, false},
    {"Txt_ExtRef", K::TextBox, 1, Ctl::Pnl_ExtRef, 3120, 60, 1185, 315, 11, true, true},
    // Tab 1, right column.
    {"Pnl_Eng", K::Panel, 1, N, 4725, 405, 4395, 480, -1, false, false},
    {"Cmb_Eng", K::Combo, 1, Ctl::Pnl_Eng, 2205, 60, 2100, 315, 12, true, true},
    {"Pnl_EngMin", K::Panel, 1, N, 4725, 885, 4395, 480, -1, false, false},
    {"Txt_EngMin", K::TextBox, 1, Ctl::Pnl_EngMin, 3120, 60, 975, 315, 13, true, true},
    {"Pnl_EngMax", K::Panel, 1, N, 4725, 1365, 4395, 480, -1, false, false},
    {"Txt_EngMax", K::TextBox, 1, Ctl::Pnl_EngMax, 3120, 60, 975, 315, 14, true, true},
    {"Pnl_CustEngUnit", K::Panel, 1, N, 4725, 1845, 4395, 480, -1, false, false},
    {"Txt_CustEngUnit", K::TextBox, 1, Ctl::Pnl_CustEngUnit, 3120, 60, 1185, 315, 15, true, true},
    {"Pnl_Low", K::Panel, 1, N, 4725, 2325, 4395, 480, -1, false, false},
    {"Cmb_Low", K::Combo, 1, Ctl::Pnl_Low, 2205, 60, 2100, 315, 16, true, true},
    {"Pnl_Res", K::Panel, 1, N, 4725, 2805, 4395, 480, -1, false, false},
    {"Txt_Res", K::TextBox, 1, Ctl::Pnl_Res, 3120, 60, 1185, 315, 17, true, false},
    {"Pnl_Low2", K::Panel, 1, N, 4725, 3285, 4395, 480, -1, false, false},
    {"Txt_Low", K::TextBox, 1, Ctl::Pnl_Low2, 3120, 60, 1185, 315, 18, true, false},
    {"Pnl_Sen", K::Panel, 1, N, 4725, 3765, 4395, 480, -1, false, true},
    {"Cmb_Sen", K::Combo, 1, Ctl::Pnl_Sen, 2205, 60, 2100, 315, 19, true, true},
    {"Pnl_Sen2", K::Panel, 1, N, 4725, 4245, 4395, 480, -1, false, false},
    {"Txt_Sen", K::TextBox, 1, Ctl::Pnl_Sen2, 3120, 60, 1185, 315, 20, true, true},
    // Tab 2.
    {"SSPanel2", K::Group, 2, N, 240, 720, 4215, 975, -1, false, true},
    {"CmbSensOrTrans", K::Combo, 2, Ctl::SSPanel2, 300, 480, 3600, 315, 102, true, true},
    {"PnlLinearization", K::Group, 2, N, 240, 1920, 4215, 2470, -1, false, true},
    {"Cmd_EnterDatapairs", K::Button, 2, Ctl::PnlLinearization, 960, 360, 2295, 855, -1, true, true},
    {"Cmd_EnterPolynomial", K::Button, 2, Ctl::PnlLinearization, 960, 1380, 2295, 855, -1, true, true},
    {"Pnl_FromInput", K::Group, 2, N, 5145, 720, 3900, 2000, -1, false, true},
    {"Lbl_EngineerUnit", K::Label, 2, Ctl::Pnl_FromInput, 120, 420, 2040, 300, -1, false, true},
    {"Lbl_EngUnit", K::Label, 2, Ctl::Pnl_FromInput, 2220, 420, 1560, 300, -1, false, true},
    {"Label3", K::Label, 2, Ctl::Pnl_FromInput, 120, 780, 2040, 300, -1, false, true},
    {"Lbl_EngMin", K::Label, 2, Ctl::Pnl_FromInput, 2220, 780, 1560, 300, -1, false, true},
    {"Label8", K::Label, 2, Ctl::Pnl_FromInput, 120, 1140, 2040, 300, -1, false, true},
    {"Lbl_EngMax", K::Label, 2, Ctl::Pnl_FromInput, 2220, 1140, 1560, 300, -1, false, true},
    {"Lbl_InputUnit", K::Label, 2, Ctl::Pnl_FromInput, 120, 1500, 2040, 300, -1, false, true},
    {"Lbl_InpUnit", K::Label, 2, Ctl::Pnl_FromInput, 2220, 1500, 1560, 300, -1, false, true},
    {"Pnl_CalcFrom", K::Group, 2, N, 5145, 3120, 3900, 1275, -1, false, true},
    {"Label14", K::Label, 2, Ctl::Pnl_CalcFrom, 120, 420, 2040, 300, -1, false, true},
    {"Lbl_InsignalMin", K::Label, 2, Ctl::Pnl_CalcFrom, 2220, 420, 1560, 300, -1, false, true},
    {"Label15", K::Label, 2, Ctl::Pnl_CalcFrom, 120, 780, 2040, 300, -1, false, true},
    {"Lbl_InsignalMax", K::Label, 2, Ctl::Pnl_CalcFrom, 2220, 780, 1560, 300, -1, false, true},
    // Tab 3.
    {"Pnl_Out", K::Panel, 3, N, 210, 420, 4395, 480, -1, false, true},
    {"Cmb_Out", K::Combo, 3, Ctl::Pnl_Out, 2205, 60, 2100, 315, 21, true, true},
    {"Pnl_OutMin", K::Panel, 3, N, 210, 900, 4395, 480, -1, false, false},
    {"Txt_OutMin", K::TextBox, 3, Ctl::Pnl_OutMin, 3120, 60, 1185, 315, 22, true, true},
    {"Pnl_OutMax", K::Panel, 3, N, 210, 1380, 4395, 480, -1, false, false},
    {"Txt_OutMax", K::TextBox, 3, Ctl::Pnl_OutMax, 3120, 60, 1185, 315, 23, true, true},
    {"Pnl_Floor", K::Panel, 3, N, 4725, 420, 4530, 480, -1, false, true},
    {"Txt_MinLimit", K::TextBox, 3, Ctl::Pnl_Floor, 3255, 60, 1185, 315, 24, true, true},
    {"Pnl_Roof", K::Panel, 3, N, 4725, 900, 4530, 480, -1, false, true},
    {"Txt_MaxLimit", K::TextBox, 3, Ctl::Pnl_Roof, 3255, 60, 1185, 315, 25, true, true},
    {"Pnl_Figure", K::Group, 3, N, 1470, 1920, 6420, 2850, -1, false, true},
    {"Txt_DiaHLimit", K::TextBox, 3, Ctl::Pnl_Figure, 0, 420, 1380, 255, 61, false, true},
    {"Txt_DiaLLimit", K::TextBox, 3, Ctl::Pnl_Figure, 0, 1995, 1380, 255, 62, false, true},
    {"Lbl_DiaOutput", K::Label, 3, Ctl::Pnl_Figure, 1050, 0, 1500, 255, -1, false, true},
    {"Lbl_DiaInput", K::Label, 3, Ctl::Pnl_Figure, 5250, 2520, 1100, 255, -1, false, true},
    // Tab 4.
    {"Pnl_TransText", K::Group, 4, N, 315, 525, 5790, 1590, -1, false, true},
    {"SSPanel4", K::Group, 4, N, 315, 2415, 5790, 1485, -1, false, true},
    {"Txt_TransmitterText", K::MultiText, 4, Ctl::SSPanel4, 120, 120, 5550, 1245, 26, true, true},
    {"Pnl_Length", K::Panel, 4, N, 1680, 4095, 3060, 540, -1, false, true},
    {"Txt_Length", K::TextBox, 4, Ctl::Pnl_Length, 2205, 105, 735, 315, 52, true, true},
    {"SSPanel1", K::Group, 4, N, 6480, 1080, 2640, 2220, -1, false, true},
    {"Label1", K::Label, 4, Ctl::SSPanel1, 120, 60, 2400, 300, -1, false, true},
    {"DisplayOption1", K::Option, 4, Ctl::SSPanel1, 120, 420, 2400, 300, -1, true, true},
    {"DisplayOption2", K::Option, 4, Ctl::SSPanel1, 120, 780, 2400, 300, -1, true, true},
    {"DisplayOption3", K::Option, 4, Ctl::SSPanel1, 120, 1140, 400, 300, -1, true, true},
    {"DisplayOption4", K::Option, 4, Ctl::SSPanel1, 120, 1560, 2400, 300, -1, true, true},
    {"TxtDispMin", K::TextBox, 4, Ctl::SSPanel1, 540, 1140, 945, 315, 99, true, true},
    {"TxtDispMax", K::TextBox, 4, Ctl::SSPanel1, 1575, 1140, 945, 315, 100, true, true},
};

// Indexes the table by the enumerator's value. Ctl::None (-1) and Ctl::Count fall outside the
// table, so callers that may hold them must test first, as CtlName and CanFocus do.
const CtlDef& def(Ctl c) { return kDefs[static_cast<int>(c)]; }

} // namespace

// Same precondition as def: c must be a real control, not Ctl::None or Ctl::Count.
const CtlDef& CtlInfo(Ctl c) { return def(c); }
// Gives the table's Latin-1 name, which the window uses as the widget's object name and
// modelPicture draws from. The two sentinels give an empty string instead of indexing the table.
QString CtlName(Ctl c)
{
    if (c == Ctl::None || c == Ctl::Count)
        return QString();
    return QString::fromLatin1(def(c).name);
}

// These are the four option buttons on SSPanel1 of tab 4; SetValue treats them as one exclusive
// group.
bool IsDisplayOption(Ctl c)
{
    return c == Ctl::DisplayOption1 || c == Ctl::DisplayOption2 || c == Ctl::DisplayOption3 || c == Ctl::DisplayOption4;
}

// Any index outside -1..ListCount-1 becomes -1. For example, 5 on a three-item list clears the
// selection rather than passing a bad index to the subclass.
void EditorFields::SetListIndex(Ctl c, int i)
{
    if (i < -1 || i >= ListCount(c))
        i = -1;
    setListIndexOnly(c, i);
    // The handler runs only when an item ends up selected, and it also runs when that item was
    // already selected; clearing never runs it.
    if (i >= 0)
        Run_Click(*this, c);
}

void EditorFields::SetValue(Ctl c, bool on)
{
    // Before this option is turned on, the other three are cleared, so the Click handler never
    // sees two display options on at once. Turning an option off skips this loop and runs nothing.
    if (on && IsDisplayOption(c)) {
        for (Ctl o : {Ctl::DisplayOption1, Ctl::DisplayOption2, Ctl::DisplayOption3, Ctl::DisplayOption4}) {
            if (o != c)
                setValueOnly(o, false);
        }
    }
    setValueOnly(c, on);
    if (on)
        Run_Click(*this, c);
}

// ---- the in-memory model ----------------------------------------------------------------------
void Set_DesignTexts(EditorFields& f)
{
    // The tag is padded to 15 characters, the same length the window's tag box limits its input
    // to.
    f.SetText(Ctl::Txt_Tag, QStringLiteral("None").leftJustified(15, QLatin1Char(' ')));
    f.SetText(Ctl::Txt_Fil, QStringLiteral("0"));
    f.SetText(Ctl::Txt_OutMin, QStringLiteral("4"));
    f.SetText(Ctl::Txt_OutMax, QStringLiteral("20"));
    // The limits go through NumText, unlike the output range above, which is written as literal
    // integer text.
    f.SetText(Ctl::Txt_MinLimit, NumText(3.5));
    f.SetText(Ctl::Txt_MaxLimit, NumText(22.8));
    // Both input-signal labels start as "N/A" until a fill writes real values.
    f.SetText(Ctl::Lbl_InsignalMin, QStringLiteral("N/A"));
    f.SetText(Ctl::Lbl_InsignalMax, QStringLiteral("N/A"));
    f.SetText(Ctl::Label3, QStringLiteral("Min:"));
    f.SetText(Ctl::Label8, QStringLiteral("Max:"));
    f.SetText(Ctl::Label1, QStringLiteral("Display options"));
}

// Only the visibility and the left and width come from the table. The enabled, locked, value and
// index fields keep the State defaults (true, false, false, -1), tab 0 is current and all five
// tabs start enabled.
MemoryFields::MemoryFields()
{
    for (int i = 0; i < kCtlCount; ++i) {
        const CtlDef& d = kDefs[i];
        states_[i].visible = d.visibleAtStart;
        states_[i].left = d.left;
        states_[i].width = d.width;
    }
}

// Copies the contents and the visible, enabled and locked flags, but not the left and width, help
// contexts, focus or selectedAll. Those keep the values a fresh MemoryFields gets from its
// constructor.
MemoryFields MemoryFields::CopyOf(const EditorFields& other)
{
    MemoryFields m;
    for (int i = 0; i < kCtlCount; ++i) {
        const Ctl c = static_cast<Ctl>(i);
        State& s = m.st(c);
        // A list copies its items, item data and index but not its text, because
        // MemoryFields::Text derives a list's text from the selected item.
        if (kDefs[i].kind == CtlKind::Combo) {
            for (int k = 0; k < other.ListCount(c); ++k) {
                s.items.push_back(other.ListItem(c, k));
                s.data.push_back(other.ItemData(c, k));
            }
            s.index = other.ListIndex(c);
        } else {
            s.text = other.Text(c);
        }
        // Value is copied for every control, not only for option buttons; the window reports false
        // for any control that is not a button.
        s.value = other.Value(c);
        s.visible = other.Visible(c);
        s.enabled = other.Enabled(c);
        s.locked = other.Locked(c);
    }
    // Five tabs, matching the fixed size of the tab arrays here and the five pages the window
    // builds.
    for (int t = 0; t < 5; ++t) {
        m.tabEnabled_[t] = other.TabEnabled(t);
        m.tabCaptions_[t] = other.TabCaption(t);
    }
    // The current tab and window state are copied too, so CanFocus on the copy answers as it would
    // on the window.
    m.tab_ = other.CurrentTab();
    m.caption_ = other.WindowCaption();
    m.windowVisible = other.WindowVisible();
    return m;
}

// Same indexing rule as def: c must be a real control.
MemoryFields::State& MemoryFields::st(Ctl c) { return states_[static_cast<int>(c)]; }
const MemoryFields::State& MemoryFields::st(Ctl c) const { return states_[static_cast<int>(c)]; }

// For a list, the text is the selected item's text, or empty while the index is -1;
// QStringList::value also gives empty for an index past the end. Any other control returns its
// stored text, which also serves as the caption.
QString MemoryFields::Text(Ctl c) const
{
    const State& s = st(c);
    if (def(c).kind == CtlKind::Combo)
        return s.index >= 0 ? s.items.value(s.index) : QString();
    return s.text;
}
void MemoryFields::SetText(Ctl c, const QString& text) { st(c).text = text; }

// The index is reset together with the items, so no selection can point into an emptied list.
void MemoryFields::ListClear(Ctl c)
{
    State& s = st(c);
    s.items.clear();
    s.data.clear();
    s.index = -1;
}
// Items and data are appended in step, so ItemData(i) belongs to ListItem(i). The index is
// untouched, so adding to an empty list selects nothing, as the window's list does.
void MemoryFields::ListAdd(Ctl c, const QString& item, int itemData)
{
    st(c).items.push_back(item);
    st(c).data.push_back(itemData);
}
int MemoryFields::ListCount(Ctl c) const { return static_cast<int>(st(c).items.size()); }
QString MemoryFields::ListItem(Ctl c, int i) const { return st(c).items.value(i); }
// An index outside the list gives 0, the same default ListAdd uses.
int MemoryFields::ItemData(Ctl c, int i) const { return st(c).data.value(i, 0); }
int MemoryFields::ListIndex(Ctl c) const { return st(c).index; }
// Stored without a range check; SetListIndex is what clamps the index before calling this.
void MemoryFields::setListIndexOnly(Ctl c, int i) { st(c).index = i; }
bool MemoryFields::Value(Ctl c) const { return st(c).value; }
void MemoryFields::setValueOnly(Ctl c, bool on) { st(c).value = on; }
bool MemoryFields::Visible(Ctl c) const { return st(c).visible; }
// Hiding a control can make the focused control unfocusable, whether that is the control itself or
// any control on it, because CanFocus walks the parents. In that case the focus drops to
// Ctl::None. Showing a control never gives focus back.
void MemoryFields::SetVisible(Ctl c, bool visible)
{
    st(c).visible = visible;
    if (!visible && active_ != Ctl::None && !CanFocus(active_))
        active_ = Ctl::None;
}
bool MemoryFields::Enabled(Ctl c) const { return st(c).enabled; }
void MemoryFields::SetEnabled(Ctl c, bool enabled) { st(c).enabled = enabled; }
bool MemoryFields::Locked(Ctl c) const { return st(c).locked; }
void MemoryFields::SetLocked(Ctl c, bool locked) { st(c).locked = locked; }
// Only stored for Left and Width to report; nothing is laid out in memory.
void MemoryFields::SetLeftWidth(Ctl c, int left, int width)
{
    st(c).left = left;
    st(c).width = width;
}
int MemoryFields::Left(Ctl c) const { return st(c).left; }
int MemoryFields::Width(Ctl c) const { return st(c).width; }

// Applies the window's rules in order. Ctl::None and the panel, group, label and picture kinds
// never take the focus. A control on a page needs that page to be current and enabled. Every
// control from itself up through its panels must be visible and enabled. For example, Pnl_ExtRef
// starts hidden, so Txt_ExtRef cannot take the focus until its panel is shown.
bool MemoryFields::CanFocus(Ctl c) const
{
    if (c == Ctl::None)
        return false;
    const CtlDef& d = def(c);
    if (d.kind == CtlKind::Panel || d.kind == CtlKind::Group || d.kind == CtlKind::Label || d.kind == CtlKind::Picture)
        return false;
    // Controls directly on the window (tab -1) skip the page test.
    if (d.tab >= 0 && (d.tab != tab_ || !tabEnabled_[d.tab]))
        return false;
    for (Ctl p = c; p != Ctl::None; p = def(p).parent) {
        if (!st(p).visible || !st(p).enabled)
            return false;
    }
    return true;
}

// On refusal the focus stays where it was, and the caller learns this from false.
bool MemoryFields::SetFocus(Ctl c)
{
    if (!CanFocus(c))
        return false;
    active_ = c;
    return true;
}

// Nothing is selected in memory; the box is only recorded in selectedAll.
void MemoryFields::SelectAll(Ctl c) { selectedAll = c; }
int MemoryFields::HelpContext(Ctl c) const { return st(c).help; }
void MemoryFields::SetHelpContext(Ctl c, int context) { st(c).help = context; }
// Tabs outside 0..4 read as disabled, and the setters below ignore them, so the five-element
// arrays are never indexed out of range.
bool MemoryFields::TabEnabled(int tab) const { return tab >= 0 && tab < 5 && tabEnabled_[tab]; }
void MemoryFields::SetTabEnabled(int tab, bool enabled)
{
    if (tab >= 0 && tab < 5)
        tabEnabled_[tab] = enabled;
}
void MemoryFields::SetTabCaption(int tab, const QString& caption)
{
    if (tab >= 0 && tab < 5)
        tabCaptions_[tab] = caption;
}
// A tab outside 0..4 has an empty caption.
QString MemoryFields::TabCaption(int tab) const { return tab >= 0 && tab < 5 ? tabCaptions_[tab] : QString(); }

} // namespace calvex
