/*
 * Builds and runs the modal window for entering up to kMaxPairs data pairs and the cold-junction
 * voltages of a custom linearisation. The constructor lays out fixed-size widgets in twips, and
 * Form_Load fills captions and unit labels for LinType 3 or 5 and loads the boxes from the editor
 * range. Commands make the same round trip: Boxes() copies every box text and the pair count into
 * a DatapairBoxes value, a free function edits or checks that value, and Show_Boxes writes it back
 * and redraws the rows. A BoxWatcher routes Enter and leaving a box to Box_Enter and Box_Left.
 */
#include "custlin/datapair_window.h"

#include "core/display_format.h"
#include "core/lang_tables.h"
#include "core/shared_state.h"
#include "custlin/cust_files.h"
#include "custlin/cust_widgets.h"
#include "dialogs/dialog_parts.h"
#include "dialogs/window_holder.h"
#include "platform/platform.h"

#include <QFrame>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

namespace calvex {

namespace {

// A single window, created on first use; Show_EnterDatapairs loads, shows and unloads it through
// Show_Modal.
WindowHolder<form_EnterDatapairs>& holder()
{
    static WindowHolder<form_EnterDatapairs> h;
    return h;
}

// Turns the int indices used here into std::array indices.
std::size_t at(int i) { return static_cast<std::size_t>(i); }

// Column c of the pair table: label, X box and Y box positions; rows 315 twips apart.
// Four columns of ten pairs; each box holds nine characters of a number ("-138.8581").
constexpr int kColumnStep = 2700;
constexpr int kBoxWidth = 1095;
constexpr int kLabelX[4] = {210, 210 + kColumnStep, 210 + 2 * kColumnStep, 210 + 3 * kColumnStep};
constexpr int kBoxX[4] = {525, 525 + kColumnStep, 525 + 2 * kColumnStep, 525 + 3 * kColumnStep};
// These are x positions too: each column's Y box sits 1155 twips right of its X box, e.g. column 1
// has X at 3225 and Y at 4380.
constexpr int kBoxY[4] = {1680, 1680 + kColumnStep, 1680 + 2 * kColumnStep, 1680 + 3 * kColumnStep};
constexpr int kWindowWidth = 11100;
// A cold-junction box holds a voltage of fifteen digits with its sign and point.
constexpr int kCjcBoxWidth = 2250;
constexpr int kRowTop = 420;   // first row inside the tab page
constexpr int kRowStep = 315;

} // namespace

form_EnterDatapairs::form_EnterDatapairs(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_EnterDatapairs"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                   Qt::WindowCloseButtonHint);
    // The tab widget and the etched lines take their widths from width(), so the size must be
    // fixed before they are placed.
    setFixedSize(Twips(kWindowWidth), Twips(5910));
    watcher_ = new BoxWatcher(this);

    const std::pair<QToolButton**, std::pair<const char*, QStyle::StandardPixmap>> buttons[] = {
        {&Cmd_Open, {"Cmd_Open", QStyle::SP_DialogOpenButton}},
        {&Cmd_Save, {"Cmd_Save", QStyle::SP_DialogSaveButton}},
        {&Cmd_Print, {"Cmd_Print", QStyle::SP_FileDialogDetailedView}},
        {&Cmd_Sort, {"Cmd_Sort", QStyle::SP_ArrowDown}},
        {&Cmd_Reset, {"Cmd_Reset", QStyle::SP_DialogResetButton}},
        {&Cmd_OK, {"Cmd_OK", QStyle::SP_DialogOkButton}},
        {&Cmd_Cancel, {"Cmd_Cancel", QStyle::SP_DialogCancelButton}},
    };
    // The seven picture buttons go left to right in the listed order, 495 twips apart.
    int x = 105;
    for (const auto& [slot, spec] : buttons) {
        *slot = Picture_Button(this, spec.first, spec.second);
        (*slot)->move(Twips(x), Twips(60));
        x += 495;
    }
    for (int y : {540, 555}) {
        QFrame* line = Etched_Line(this);
        line->setGeometry(0, Twips(y), width(), 2);
    }
    Pnl_NoOfDatapairs = Cust_Label(this, QString(), 4200, 60, 2850, 435);
    Pnl_NoOfDatapairs->setFrameShape(QFrame::Panel);
    Pnl_NoOfDatapairs->setFrameShadow(QFrame::Sunken);
    // Starts at 40 only until Form_Load's Show_Boxes writes the loaded count.
    Txt_NoOfDatapairs = Cust_Box(this, QStringLiteral("Txt_NoOfDatapairs"), 4200 + 2100, 105, 600, 345, QStringLiteral("40"));
    watcher_->Watch(Txt_NoOfDatapairs);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setGeometry(0, Twips(630), width(), height() - Twips(630));
    auto* pairs = new QWidget;
    pairs->setObjectName(QStringLiteral("Pnl_TornSeries_Sen"));
    auto* cjc = new QWidget;
    cjc->setObjectName(QStringLiteral("Pnl_TornSeries_CJC"));
    SSTab1->addTab(pairs, QString());
    SSTab1->addTab(cjc, QString());

    for (int c = 0; c < 4; ++c) {
        auto* head = new QFrame(pairs);
        head->setFrameShape(QFrame::Panel);
        head->setFrameShadow(QFrame::Raised);
        head->setGeometry(Twips(kLabelX[c] - 105), Twips(60), Twips(kColumnStep - 105), Twips(315));
        Pnl_Head[at(c)] = head;
        Lbl_No[at(c)] = Cust_Label(head, QString(), 60, 30, 300, 255);
        // The head frame starts 105 twips left of the column label, so adding 105 places each
        // caption directly over its box.
        Lbl_X[at(c)] = Cust_Label(head, QStringLiteral("X"), kBoxX[c] - kLabelX[c] + 105, 30, kBoxWidth, 255);
        Lbl_Y[at(c)] = Cust_Label(head, QStringLiteral("Y"), kBoxY[c] - kLabelX[c] + 105, 30, kBoxWidth, 255);
    }
    for (int i = 0; i < kMaxPairs; ++i) {
        // Pair i goes to column i / 10 and row i % 10; e.g. index 23 is column 2, row 3, at y =
        // 420 + 945 = 1365 twips, labelled "24".
        const int c = i / 10;
        const int y = kRowTop + kRowStep * (i % 10);
        Lbl_PairNo[at(i)] = Cust_Label(pairs, QString::number(i + 1), kLabelX[c], y + 30, 300, 255);
        Txt_X[at(i)] = Cust_Box(pairs, QStringLiteral("Txt_X_%1").arg(i), kBoxX[c], y, kBoxWidth, 285, QStringLiteral("0"));
        Txt_Y[at(i)] = Cust_Box(pairs, QStringLiteral("Txt_Y_%1").arg(i), kBoxY[c], y, kBoxWidth, 285, QStringLiteral("0"));
        watcher_->Watch(Txt_X[at(i)]);
        watcher_->Watch(Txt_Y[at(i)]);
    }
    auto* units = new QWidget(pairs);
    units->setObjectName(QStringLiteral("Pnl_Units"));
    // The unit labels stay hidden, yet Form_Load still fills them.
    units->hide();
    Lbl_UnitX = new QLabel(units);
    Lbl_XUnit = new QLabel(units);
    Lbl_UnitY = new QLabel(units);
    Lbl_YUnit = new QLabel(units);

    Pnl_CJCInfo = Cust_Label(cjc, QString(), 210, 105, kWindowWidth - 420, 435);
    Pnl_CJCInfo->setWordWrap(true);
    for (int k = 0; k < kCjcBoxes; ++k) {
        // Cold-junction rows start at y = 660 and are 450 twips apart.
        const int y = 660 + 450 * k;
        Pnl_CJC[at(k)] = Cust_Label(cjc, QString(), 210, y + 30, 1200, 285);
        Txt_CJC[at(k)] = Cust_Box(cjc, QStringLiteral("Txt_CJC_%1").arg(k), 1470, y, kCjcBoxWidth, 285, QStringLiteral("0"));
        Cust_Label(cjc, QStringLiteral("mV"), 1470 + kCjcBoxWidth + 80, y + 30, 500, 285);
        watcher_->Watch(Txt_CJC[at(k)]);
    }
    // The box at 0 degC is locked: only the load, Reset and a data-pair file change it.
    Txt_CJC[2]->setReadOnly(true);
    Txt_CJC[2]->setFocusPolicy(Qt::NoFocus);
    Txt_CJC[2]->setStyleSheet(QStringLiteral("background: lightgrey"));

    // onEscape stays unset, so the watcher does not consume Esc.
    watcher_->onLeave = [this](QLineEdit* box) { Box_Left(box); };
    watcher_->onEnter = [this](QLineEdit* box) { Box_Enter(box); };
    connect(Cmd_OK, &QToolButton::clicked, this, [this] { Cmd_OK_Click(); });
    connect(Cmd_Cancel, &QToolButton::clicked, this, [this] { Cmd_Cancel_Click(); });
    connect(Cmd_Reset, &QToolButton::clicked, this, [this] { Cmd_Reset_Click(); });
    connect(Cmd_Sort, &QToolButton::clicked, this, [this] { Cmd_Sort_Click(); });
    connect(Cmd_Open, &QToolButton::clicked, this, [this] { Cmd_Open_Click(); });
    connect(Cmd_Save, &QToolButton::clicked, this, [this] { Cmd_Save_Click(); });
    connect(Cmd_Print, &QToolButton::clicked, this, [this] { Cmd_Print_Click(); });
    // Every tab change passes through SSTab1_Click, which may switch straight back to the first
    // page.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this] { SSTab1_Click(); });
}

void form_EnterDatapairs::Form_Load()
{
    Place_AboveCentre(this, 500);
    setWindowTitle(LangText[120]);
    // Only LinType 3 and 5 set the first tab's caption; other types leave it blank.
    if (CurConf.LinType == 3)
        SSTab1->setTabText(0, LangText[29]);
    else if (CurConf.LinType == 5)
        SSTab1->setTabText(0, LangText[214]);
    SSTab1->setTabText(1, LangText[30]);
    Pnl_NoOfDatapairs->setText(QStringLiteral(" ") + LangText[54]);
    for (QLabel* l : Lbl_No)
        l->setText(LangText[50]);
    Lbl_UnitX->setText(LangText[48]);
    Lbl_UnitY->setText(UnitY_Caption(LangText[48]));
    Pnl_CJCInfo->setText(LangText[60]);
    Cmd_Open->setToolTip(Plain_ToolTip(LangText[55]));
    Cmd_Save->setToolTip(Plain_ToolTip(LangText[56]));
    Cmd_Print->setToolTip(Plain_ToolTip(LangText[59]));
    Cmd_Sort->setToolTip(Plain_ToolTip(LangText[52]));
    Cmd_Reset->setToolTip(Plain_ToolTip(LangText[53]));
    Cmd_Cancel->setToolTip(Plain_ToolTip(LangText[15]));
    // Print is enabled only while a print hook is registered.
    Cmd_Print->setEnabled(static_cast<bool>(custLinPrintHooks().printDatapairs));
    SSTab1->setCurrentIndex(0);

    // Show_Boxes also takes the loaded pair count and shows only that many rows.
    DatapairBoxes b = Boxes();
    Load_DatapairBoxes(b, Read_EditorRange());
    Show_Boxes(b);

    UnitModel = CurConf.TransType;
    Get_EngUnit(CurConf.EngUnit);
    Lbl_XUnit->setText(EngUnitStr);
    Get_InpUnit();
    Get_OutUnit();
    // For LinType 3, X is in engineering units and Y in input units; for 5, X is input and Y
    // output; other types keep the plain X and Y captions.
    if (CurConf.LinType == 3) {
        Lbl_YUnit->setText(InpUnitStr);
        for (int c = 0; c < 4; ++c) {
            Lbl_X[at(c)]->setText(EngUnitStr);
            Lbl_Y[at(c)]->setText(InpUnitStr);
        }
    } else if (CurConf.LinType == 5) {
        for (int c = 0; c < 4; ++c) {
            Lbl_X[at(c)]->setText(InpUnitStr);
            Lbl_Y[at(c)]->setText(OutUnitStr);
        }
    }
    const std::array<QString, kCjcBoxes> captions = CjcPanel_Captions();
    for (int k = 0; k < kCjcBoxes; ++k)
        Pnl_CJC[at(k)]->setText(captions[at(k)]);
}

DatapairBoxes form_EnterDatapairs::Boxes() const
{
    DatapairBoxes b;
    // The count travels with the texts so that functions working on the copy know which rows are
    // in use.
    b.NoOfPairs = noOfPairs_;
    b.NoOfDatapairs = Txt_NoOfDatapairs->text();
    for (int i = 0; i < kMaxPairs; ++i) {
        b.X[at(i)] = Txt_X[at(i)]->text();
        b.Y[at(i)] = Txt_Y[at(i)]->text();
    }
    for (int k = 0; k < kCjcBoxes; ++k)
        b.CJC[at(k)] = Txt_CJC[at(k)]->text();
    return b;
}

void form_EnterDatapairs::Show_Boxes(const DatapairBoxes& b)
{
    for (int i = 0; i < kMaxPairs; ++i) {
        Txt_X[at(i)]->setText(b.X[at(i)]);
        Txt_Y[at(i)]->setText(b.Y[at(i)]);
    }
    for (int k = 0; k < kCjcBoxes; ++k)
        Txt_CJC[at(k)]->setText(b.CJC[at(k)]);
    // The count comes from the value, not from Txt_NoOfDatapairs; UpdateScreen then writes it back
    // into that box.
    noOfPairs_ = b.NoOfPairs;
    UpdateScreen();
}

void form_EnterDatapairs::UpdateScreen()
{
    for (int i = 0; i < kMaxPairs; ++i) {
        // Rows past the count are only hidden, so their texts remain in the boxes.
        const bool shown = i < noOfPairs_;
        Lbl_PairNo[at(i)]->setVisible(shown);
        Txt_X[at(i)]->setVisible(shown);
        Txt_Y[at(i)]->setVisible(shown);
    }
    for (int c = 1; c < 4; ++c)
        Pnl_Head[at(c)]->setVisible(noOfPairs_ > 10 * c);
    Txt_NoOfDatapairs->setText(QString::number(noOfPairs_));
    platform::DoEvents();
}

QLineEdit* form_EnterDatapairs::Box_Of(BoxRef ref) const
{
    switch (ref.box) {
    case CustBox::X: return Txt_X[at(ref.index)];
    case CustBox::Y: return Txt_Y[at(ref.index)];
    case CustBox::CJC: return Txt_CJC[at(ref.index)];
    // Any other kind yields nullptr, and Focus_Box then does nothing.
    default: return nullptr;
    }
}

void form_EnterDatapairs::Focus_Box(BoxRef ref)
{
    if (QLineEdit* box = Box_Of(ref)) {
        // Switches to the page that holds the box first, since a widget on a hidden page cannot
        // take the focus.
        SSTab1->setCurrentIndex(ref.box == CustBox::CJC ? 1 : 0);
        box->setFocus();
    }
}

void form_EnterDatapairs::Box_Left(QLineEdit* box)
{
    // Leaving the count box applies the typed count to the table instead of checking the box as a
    // number.
    if (box == Txt_NoOfDatapairs) {
        DatapairBoxes b = Boxes();
        Apply_DatapairCount(b, Read_EditorRange());
        Show_Boxes(b);
        return;
    }
    if (Is_Numeric(box->text()))
        return;
    box->setText(QStringLiteral("0"));
    platform::MsgBox(LangText[22], platform::Exclamation);
    box->setFocus();
}

void form_EnterDatapairs::Box_Enter(QLineEdit* box)
{
    if (box == Txt_NoOfDatapairs) {
        // Moving the focus away also fires Box_Left, which applies the typed count.
        Txt_X[0]->setFocus();
        return;
    }
    for (int i = 0; i < kMaxPairs; ++i) {
        if (box == Txt_X[at(i)]) {
            Txt_Y[at(i)]->setFocus();
            return;
        }
        if (box == Txt_Y[at(i)]) {
            // Enter in the last shown Y box leaves the focus there.
            if (i < noOfPairs_ - 1)
                Txt_X[at(i + 1)]->setFocus();
            return;
        }
    }
    // The last cold-junction box has no successor, so Enter there leaves the focus in place.
    for (int k = 0; k < kCjcBoxes - 1; ++k)
        if (box == Txt_CJC[at(k)]) {
            Txt_CJC[at(k == 1 ? 3 : k + 1)]->setFocus(); // past the locked box at 0 degC
            return;
        }
}

void form_EnterDatapairs::SSTab1_Click()
{
    // The cold-junction tab is kept only for a custom thermocouple input whose CjcMode is not 0;
    // otherwise any move away from the first tab is undone.
    if (SSTab1->currentIndex() != 0 && !(CurConf.InpType == InpTypeCode::TcCustom && CurConf.CjcMode != 0))
        SSTab1->setCurrentIndex(0);
}

CheckResult form_EnterDatapairs::Sort_Datapairs()
{
    DatapairBoxes b = Boxes();
    // The sorted copy is shown even when the check fails, and the focus then goes to the box the
    // result names.
    const CheckResult r = calvex::Sort_Datapairs(b);
    Show_Boxes(b);
    if (!r.ok)
        Focus_Box(r.focus);
    return r;
}

void form_EnterDatapairs::Cmd_Sort_Click()
{
    if (Sort_Datapairs().ok)
        SSTab1->setFocus();
}

void form_EnterDatapairs::Cmd_Reset_Click()
{
    DatapairBoxes b = Boxes();
    // The current tab index goes to the reset together with the copy.
    Reset_DatapairTab(b, SSTab1->currentIndex(), Read_EditorRange());
    Show_Boxes(b);
    SSTab1->setFocus();
}

void form_EnterDatapairs::Cmd_OK_Click()
{
    DatapairBoxes b = Boxes();
    EditorRangeTexts editor = Read_EditorRange();
    // Accept_Datapairs may rewrite both the boxes and the editor range; the boxes are shown either
    // way, but the range is stored and the dialog closed only on success.
    const CheckResult r = Accept_Datapairs(b, editor);
    Show_Boxes(b);
    if (!r.ok) {
        Focus_Box(r.focus);
        return;
    }
    Write_EditorRange(editor);
    accept();
}

void form_EnterDatapairs::Cmd_Cancel_Click() { reject(); }

bool form_EnterDatapairs::SaveDatapairs(const QString& path) { return calvex::SaveDatapairs(path, Boxes()); }

bool form_EnterDatapairs::OpenDatapairs(const QString& path)
{
    DatapairBoxes b = Boxes();
    const bool ok = calvex::OpenDatapairs(path, b);
    Show_Boxes(b); // a refused file leaves the boxes as they were
    return ok;
}

void form_EnterDatapairs::Cmd_Open_Click()
{
    // If no file is chosen, nothing is opened; either way the focus returns to the tabs.
    if (const std::optional<QString> name = Choose_CustFile(false, false))
        Open_CustFile(*name, false, [this](const QString& path) { return OpenDatapairs(path); });
    SSTab1->setFocus();
}

void form_EnterDatapairs::Cmd_Save_Click()
{
    if (const std::optional<QString> name = Choose_CustFile(true, false))
        Save_CustFile(*name, false, [this](const QString& path) { return SaveDatapairs(path); });
    SSTab1->setFocus();
}

void form_EnterDatapairs::Cmd_Print_Click()
{
    // Checked again here, because the hook may be empty.
    if (const auto& print = custLinPrintHooks().printDatapairs)
        print(*this);
    SSTab1->setFocus();
}

void Show_EnterDatapairs() { Show_Modal(holder()); }

bool EnterDatapairs_Loaded() { return holder().Loaded(); }
form_EnterDatapairs* EnterDatapairs_Window() { return holder().Ptr(); }

} // namespace calvex
