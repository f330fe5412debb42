/*
 * Runs the modal polynomial editor for the cubic sections and, on a second tab, the cold-junction
 * sections. The constructor builds every widget with empty captions, and Form_Load must follow to
 * fill the language texts and units and load the boxes. Edits flow in one loop: Boxes() copies the
 * widget texts into boxes_, a function from custlin/polynomials changes boxes_, and Show_Boxes
 * writes it back and shows only the rows in use. The shared BoxWatcher reports boxes being left or
 * entered, so counts, limits and coefficients are corrected and copied as soon as the user moves
 * on.
 */
#include "custlin/polynomial_window.h"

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

// One holder, created on first use, shared by the three free functions at the end, so every caller
// reaches the same window.
WindowHolder<form_EnterPolynomials>& holder()
{
    static WindowHolder<form_EnterPolynomials> h;
    return h;
}

// Turns an int row or column number into the unsigned index std::array expects.
std::size_t at(int i) { return static_cast<std::size_t>(i); }

constexpr int kPageTop = 350; // the tab's own header above its page
// Left edges of the p0..p3 columns on the page. The heads sit at these x values on the page and
// the boxes at x minus 105 inside a row panel that starts at 105, so each box lines up under its
// head.
constexpr int kCoefX[4] = {3990, 5145, 6300, 7455};
// The limit boxes stand a little right of their drawn places, clear of the row's caption.
constexpr int kLimitShift = 60;

// A raised, framed label used as a background panel. Boxes and labels are made its children and
// placed in its own coordinates.
QLabel* panel(QWidget* parent, int x, int y, int w, int h)
{
    QLabel* p = Cust_Label(parent, QString(), x, y, w, h);
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Raised);
    p->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return p;
}

// One tab: count panel, units, column heads and its rows.
template <std::size_t N>
void buildTab(QWidget* page, std::array<PolyRowWidgets, N>& rows, QLabel*& countPanel, QLineEdit*& countBox,
              const QString& countName, const QString& prefix, QLabel*& lowHead, QLabel*& highHead, BoxWatcher* w,
              QLabel*& xUnit, QLabel*& yUnit)
{
    // The count box is a child of the page, not of the panel, and sits at 2415 over the panel's
    // right end. Its object name comes from countName so each tab's count box keeps its own name.
    countPanel = panel(page, 105, 105, 2850, 435);
    countBox = Cust_Box(page, countName, 105 + 2310, 165, 450, 315, QString());
    w->Watch(countBox);
    QLabel* units = panel(page, 3150, 105, 3000, 435);
    Cust_Label(units, QStringLiteral("P:"), 105, 90, 300, 255);
    yUnit = Cust_Label(units, QString(), 405, 90, 1000, 255);
    Cust_Label(units, QStringLiteral("x:"), 1500, 90, 300, 255);
    xUnit = Cust_Label(units, QString(), 1800, 90, 1000, 255);
    // Layout numbers are given as if on the whole form and lowered by the tab header height, since
    // page coordinates start below it. The heads land at 1050 - 350 = 700.
    const int headY = 1050 - kPageTop;
    lowHead = Cust_Label(page, QString(), 1365 + kLimitShift, headY, 900, 255);
    highHead = Cust_Label(page, QString(), 2310 + kLimitShift, headY, 900, 255);
    for (int j = 0; j < 4; ++j)
        Cust_Label(page, QStringLiteral("p%1").arg(j), kCoefX[j], headY, 900, 255);
    for (std::size_t k = 0; k < N; ++k) {
        PolyRowWidgets& r = rows[k];
        // Rows stack 435 apart: row 0 at 1365 - 350 = 1015, row 7 at 1015 + 7 * 435 = 4060.
        QLabel* p = panel(page, 105, 1365 - kPageTop + 435 * static_cast<int>(k), 8625, 435);
        r.Pnl = p;
        const QString n = QString::number(k);
        p->setIndent(0); // the caption brings its own leading blank
        // Page x values minus the panel's own 105 give panel-local x. The low box lands at 1365 -
        // 105 + 60 = 1320 in the panel, which is 1425 on the page, matching its head at 1365 + 60.
        r.LowLimit = Cust_Box(p, prefix + QStringLiteral("LowLimit_") + n, 1365 - 105 + kLimitShift, 75, 645, 285,
                              QStringLiteral("0"));
        Cust_Label(p, QStringLiteral("-"), 2070 - 105 + kLimitShift, 75, 150, 285);
        r.HighLimit = Cust_Box(p, prefix + QStringLiteral("HighLimit_") + n, 2310 - 105 + kLimitShift, 75, 645, 285,
                               QStringLiteral("0"));
        r.Unit = Cust_Label(p, QString(), 3045 - 105 + kLimitShift, 90, 900 - kLimitShift, 255);
        for (int j = 0; j < 4; ++j)
            r.P[at(j)] = Cust_Box(p, prefix + QStringLiteral("P%1_").arg(j) + n, kCoefX[j] - 105, 75, 1095, 285,
                                  QStringLiteral("0"));
        w->Watch(r.LowLimit);
        w->Watch(r.HighLimit);
        for (QLineEdit* b : r.P)
            w->Watch(b);
    }
}

// Copies the texts of all N rows into the model, including rows hidden by the count. The model's
// kept coefficient values are not touched, so an unchanged text still maps to its full value.
template <std::size_t N>
void readRows(const std::array<PolyRowWidgets, N>& w, std::array<PolyRowBoxes, N>& b)
{
    for (std::size_t k = 0; k < N; ++k) {
        b[k].LowLimit = w[k].LowLimit->text();
        b[k].HighLimit = w[k].HighLimit->text();
        for (std::size_t j = 0; j < 4; ++j)
            b[k].P[j] = w[k].P[j]->text();
    }
}

// Writes all N rows back and hides the rows from inUse onward. For example, inUse 3 shows rows
// 0..2 and hides 3..7.
template <std::size_t N>
void showRows(std::array<PolyRowWidgets, N>& w, const std::array<PolyRowBoxes, N>& b, int inUse)
{
    for (std::size_t k = 0; k < N; ++k) {
        w[k].LowLimit->setText(b[k].LowLimit);
        w[k].HighLimit->setText(b[k].HighLimit);
        for (std::size_t j = 0; j < 4; ++j)
            w[k].P[j]->setText(b[k].P[j]);
        w[k].Pnl->setVisible(static_cast<int>(k) < inUse);
    }
}

} // namespace

// Only builds and wires the widgets; captions, units and box texts stay empty until Form_Load.
form_EnterPolynomials::form_EnterPolynomials(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_EnterPolynomials"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(Twips(9650), Twips(5910));
    watcher_ = new BoxWatcher(this);

    // Each entry gives the member to fill, its object name, the standard icon and its x position.
    // All six buttons share y 60.
    const std::tuple<QToolButton**, const char*, QStyle::StandardPixmap, int> buttons[] = {
        {&Cmd_Open, "Cmd_Open", QStyle::SP_DialogOpenButton, 105},
        {&Cmd_Save, "Cmd_Save", QStyle::SP_DialogSaveButton, 550},
        {&Cmd_Print, "Cmd_Print", QStyle::SP_FileDialogDetailedView, 1000},
        {&Cmd_Reset, "Cmd_Reset", QStyle::SP_DialogResetButton, 1575},
        {&Cmd_OK, "Cmd_OK", QStyle::SP_DialogOkButton, 2180},
        {&Cmd_Cancel, "Cmd_Cancel", QStyle::SP_DialogCancelButton, 2625},
    };
    for (const auto& [slot, name, picture, x] : buttons) {
        *slot = Picture_Button(this, name, picture);
        (*slot)->move(Twips(x), Twips(60));
    }
    QLabel* formula = panel(this, 4410, 60, 4425, 435);
    formula->setObjectName(QStringLiteral("SSPanel3"));
    formula->setText(QStringLiteral(" P = p0 + p1 * x + p2 * x^2 + p3 * x^3"));
    for (int y : {540, 555}) {
        QFrame* line = Etched_Line(this);
        line->setGeometry(0, Twips(y), width(), 2);
    }

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setGeometry(0, Twips(630), Twips(9555), Twips(4950));
    auto* polyPage = new QWidget;
    auto* cjcPage = new QWidget;
    SSTab1->addTab(polyPage, QString());
    SSTab1->addTab(cjcPage, QString());
    // The cold-junction tab's x unit label becomes Lbl_TempC, which Form_Load fills with the
    // degree text. Its P unit is fixed to mV.
    QLabel* unusedX = nullptr;
    QLabel* cjcY = nullptr;
    buildTab(polyPage, Rows, Pnl_NoOfPoly, Txt_NoOfPolynomials, QStringLiteral("Txt_NoOfPolynomials"), QString(),
             Lbl_LowLimit[0], Lbl_HighLimit[0], watcher_, Lbl_XUnit, Lbl_YUnit);
    buildTab(cjcPage, CJCRows, Pnl_NoOfCJCPoly, Txt_NoOfCJCPolynomials, QStringLiteral("Txt_NoOfCJCPolynomials"),
             QStringLiteral("CJC"), Lbl_LowLimit[1], Lbl_HighLimit[1], watcher_, unusedX, cjcY);
    Lbl_TempC = unusedX;
    cjcY->setText(QStringLiteral("mV"));

    // Every box watched in buildTab reports to Box_Left and Box_Enter, which tell the boxes apart
    // by pointer.
    watcher_->onLeave = [this](QLineEdit* box) { Box_Left(box); };
    watcher_->onEnter = [this](QLineEdit* box) { Box_Enter(box); };
    connect(Cmd_OK, &QToolButton::clicked, this, [this] { Cmd_OK_Click(); });
    connect(Cmd_Cancel, &QToolButton::clicked, this, [this] { Cmd_Cancel_Click(); });
    connect(Cmd_Reset, &QToolButton::clicked, this, [this] { Cmd_Reset_Click(); });
    connect(Cmd_Open, &QToolButton::clicked, this, [this] { Cmd_Open_Click(); });
    connect(Cmd_Save, &QToolButton::clicked, this, [this] { Cmd_Save_Click(); });
    connect(Cmd_Print, &QToolButton::clicked, this, [this] { Cmd_Print_Click(); });
    // Any tab change goes through SSTab1_Click, which may send the user back to the first tab.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this] { SSTab1_Click(); });
}

// Positions the window, sets all language texts and units, then loads the model and shows it. It
// must run after the constructor and before the window is used.
void form_EnterPolynomials::Form_Load()
{
    Place_AboveCentre(this, 500);
    setWindowTitle(LangText[121]);
    // For any LinType other than 3 or 5 the first tab keeps an empty caption.
    if (CurConf.LinType == 3)
        SSTab1->setTabText(0, LangText[29]);
    else if (CurConf.LinType == 5)
        SSTab1->setTabText(0, LangText[214]);
    SSTab1->setTabText(1, LangText[30]);
    for (int k = 0; k < kMaxPoly; ++k) {
        const QString text = QStringLiteral(" ") + LangText[132] + QStringLiteral(" %1:").arg(k + 1);
        static_cast<QLabel*>(Rows[at(k)].Pnl)->setText(text);
        if (k < kMaxCjcPoly)
            static_cast<QLabel*>(CJCRows[at(k)].Pnl)->setText(text);
    }
    for (int t = 0; t < 2; ++t) {
        Lbl_LowLimit[at(t)]->setText(LangText[133]);
        Lbl_HighLimit[at(t)]->setText(LangText[134]);
    }
    Pnl_NoOfPoly->setText(QStringLiteral(" ") + LangText[31]);
    Pnl_NoOfCJCPoly->setText(QStringLiteral(" ") + LangText[31]);
    Cmd_Open->setToolTip(Plain_ToolTip(LangText[57]));
    Cmd_Save->setToolTip(Plain_ToolTip(LangText[58]));
    Cmd_Print->setToolTip(Plain_ToolTip(LangText[34]));
    Cmd_Reset->setToolTip(Plain_ToolTip(LangText[35]));
    Cmd_Cancel->setToolTip(Plain_ToolTip(LangText[15]));
    // Print is enabled only when a print hook is registered, and Cmd_Print_Click checks the same
    // hook again.
    Cmd_Print->setEnabled(static_cast<bool>(custLinPrintHooks().printPolynomials));
    SSTab1->setCurrentIndex(0);

    UnitModel = CurConf.TransType;
    Get_EngUnit(CurConf.EngUnit);
    Get_InpUnit();
    Get_OutUnit();
    // LinType 3 plots the input unit against the engineering unit, and LinType 5 plots the output
    // unit against the input unit. Other types leave both labels empty.
    if (CurConf.LinType == 3) {
        Lbl_XUnit->setText(EngUnitStr);
        Lbl_YUnit->setText(InpUnitStr);
    } else if (CurConf.LinType == 5) {
        Lbl_XUnit->setText(InpUnitStr);
        Lbl_YUnit->setText(OutUnitStr);
    }
    Lbl_TempC->setText(DegreeText());

    // Load_PolyBoxes fills boxes_ from the remembered texts or the stored record, and Show_Boxes
    // then puts them on screen.
    Load_PolyBoxes(boxes_);
    Show_Boxes();
}

// Refreshes the texts in boxes_ from the widgets and returns the member itself, so callers change
// the window's own model. NoOfPoly and NoOfCJCPoly are not read here; they keep the values last
// set.
PolyBoxes& form_EnterPolynomials::Boxes()
{
    readRows(Rows, boxes_.Rows);
    readRows(CJCRows, boxes_.CJCRows);
    boxes_.NoOfPolynomials = Txt_NoOfPolynomials->text();
    boxes_.NoOfCJCPolynomials = Txt_NoOfCJCPolynomials->text();
    return boxes_;
}

// Counts decide which rows are visible. The main rows' unit follows LinType, like the x label in
// Form_Load, and the cold-junction rows always show degrees.
void form_EnterPolynomials::Show_Boxes()
{
    showRows(Rows, boxes_.Rows, boxes_.NoOfPoly);
    showRows(CJCRows, boxes_.CJCRows, boxes_.NoOfCJCPoly);
    Txt_NoOfPolynomials->setText(boxes_.NoOfPolynomials);
    Txt_NoOfCJCPolynomials->setText(boxes_.NoOfCJCPolynomials);
    UnitModel = CurConf.TransType;
    Get_EngUnit(CurConf.EngUnit);
    Get_InpUnit();
    const QString unit = CurConf.LinType == 3 ? EngUnitStr : (CurConf.LinType == 5 ? InpUnitStr : QString());
    for (PolyRowWidgets& r : Rows)
        r.Unit->setText(unit);
    const QString degrees = DegreeText();
    for (PolyRowWidgets& r : CJCRows)
        r.Unit->setText(degrees);
    // Lets pending events run so the new texts and visibility are drawn at once.
    platform::DoEvents();
}

// Pushes the current texts through UpdatePolyScreen (ends and counts) and shows the result.
void form_EnterPolynomials::UpdateScreen()
{
    UpdatePolyScreen(Boxes());
    Show_Boxes();
}

// Searches the main rows first, then the cold-junction rows. A box found in neither gives a
// default BoxRef, which the callers treat as CustBox::None.
BoxRef form_EnterPolynomials::Ref_Of(QLineEdit* box) const
{
    auto find = [box](const auto& rows, CustBox low, CustBox high, CustBox p0) -> BoxRef {
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const int i = static_cast<int>(k);
            if (rows[k].LowLimit == box)
                return {low, i};
            if (rows[k].HighLimit == box)
                return {high, i};
            for (int j = 0; j < 4; ++j)
                if (rows[k].P[at(j)] == box)
                    return {static_cast<CustBox>(static_cast<int>(p0) + j), i};
        }
        return {};
    };
    const BoxRef r = find(Rows, CustBox::LowLimit, CustBox::HighLimit, CustBox::P0);
    return r.box != CustBox::None ? r : find(CJCRows, CustBox::LowLimitCJC, CustBox::HighLimitCJC, CustBox::P0CJC);
}

QLineEdit* form_EnterPolynomials::Box_Of(BoxRef ref) const
{
    // Cold-junction kinds come after the main ones in CustBox, so one comparison picks the tab.
    // The index is then checked against that tab's row count before any array access.
    const bool cjc = ref.box >= CustBox::LowLimitCJC;
    if (ref.box == CustBox::None || ref.index < 0 || ref.index >= (cjc ? kMaxCjcPoly : kMaxPoly))
        return nullptr;
    const PolyRowWidgets& r = cjc ? CJCRows[at(ref.index)] : Rows[at(ref.index)];
    switch (ref.box) {
    case CustBox::LowLimit: case CustBox::LowLimitCJC: return r.LowLimit;
    case CustBox::HighLimit: case CustBox::HighLimitCJC: return r.HighLimit;
    case CustBox::P0: case CustBox::P0CJC: return r.P[0];
    case CustBox::P1: case CustBox::P1CJC: return r.P[1];
    case CustBox::P2: case CustBox::P2CJC: return r.P[2];
    case CustBox::P3: case CustBox::P3CJC: return r.P[3];
    default: return nullptr;
    }
}

// Boxes() runs first so the model sees the text just typed. Show_Boxes then shows any correction
// or copy the model made, such as a high limit copied into the next row's low limit.
void form_EnterPolynomials::Box_Left(QLineEdit* box)
{
    PolyBoxes& b = Boxes();
    if (box == Txt_NoOfPolynomials)
        Apply_PolyCount(b);
    else if (box == Txt_NoOfCJCPolynomials)
        Apply_CjcPolyCount(b);
    else if (const BoxRef ref = Ref_Of(box); ref.box != CustBox::None) {
        const bool numeric = PolyBox_Left(b, ref.box, ref.index);
        Show_Boxes();
        // A refused text has already been replaced by 0 and a message shown, and the focus returns
        // so the user can retype it.
        if (!numeric)
            box->setFocus();
        return;
    }
    Show_Boxes();
}

// Moves the focus along the order low, high, p0..p3 within a row, then to the next row in use. For
// example, HighLimit of row 2 goes to P0 of row 2. P3 of row 2 goes to LowLimit of row 3 when four
// rows are in use, and stays put when only three are.
void form_EnterPolynomials::Box_Enter(QLineEdit* box)
{
    // A count box sends the focus to the first coefficient of its tab.
    if (box == Txt_NoOfPolynomials) {
        Rows[0].P[0]->setFocus();
        return;
    }
    if (box == Txt_NoOfCJCPolynomials) {
        CJCRows[0].P[0]->setFocus();
        return;
    }
    const BoxRef ref = Ref_Of(box);
    const bool cjc = ref.box >= CustBox::LowLimitCJC;
    const int base = static_cast<int>(cjc ? CustBox::LowLimitCJC : CustBox::LowLimit);
    const int rel = static_cast<int>(ref.box) - base; // 0 low, 1 high, 2..5 p0..p3
    const int inUse = cjc ? boxes_.NoOfCJCPoly : boxes_.NoOfPoly;
    BoxRef next = ref;
    if (rel < 5) {
        next.box = static_cast<CustBox>(base + rel + 1);
    } else if (ref.index < inUse - 1) {
        next = {static_cast<CustBox>(base), ref.index + 1};
    } else {
        return; // the last row's p3 keeps the focus
    }
    if (QLineEdit* target = Box_Of(next))
        target->setFocus();
}

// Only a custom thermocouple with a non-zero CjcMode may stay on the cold-junction tab; any other
// configuration is sent back to tab 0.
void form_EnterPolynomials::SSTab1_Click()
{
    if (SSTab1->currentIndex() != 0 && !(CurConf.InpType == InpTypeCode::TcCustom && CurConf.CjcMode != 0))
        SSTab1->setCurrentIndex(0);
}

void form_EnterPolynomials::Cmd_Reset_Click()
{
    // Resets the coefficients of the visible tab only: tab 1 for cold-junction, otherwise the main
    // tab.
    Reset_PolyTab(Boxes(), SSTab1->currentIndex());
    Show_Boxes();
}

// The editor range is read before the check and written back only when it passes. On failure the
// tab holding the offending box is selected, so setFocus reaches a visible widget.
bool form_EnterPolynomials::TestPolynomials()
{
    EditorRangeTexts editor = Read_EditorRange();
    const CheckResult r = calvex::TestPolynomials(Boxes(), editor);
    if (!r.ok) {
        if (QLineEdit* box = Box_Of(r.focus)) {
            SSTab1->setCurrentIndex(r.focus.box >= CustBox::LowLimitCJC ? 1 : 0);
            box->setFocus();
        }
        return false;
    }
    Write_EditorRange(editor);
    return true;
}

void form_EnterPolynomials::Cmd_OK_Click()
{
    if (TestPolynomials())
        accept();
}

void form_EnterPolynomials::Cmd_Cancel_Click() { reject(); }

// Shows the boxes whether or not the open worked, so partly filled texts are displayed too.
bool form_EnterPolynomials::OpenPolynomials(const QString& path)
{
    const bool ok = calvex::OpenPolynomials(path, Boxes());
    Show_Boxes();
    return ok;
}

// Saves the texts currently in the widgets, read through Boxes().
bool form_EnterPolynomials::SavePolynomials(const QString& path) { return calvex::SavePolynomials(path, Boxes()); }

void form_EnterPolynomials::Cmd_Open_Click()
{
    if (const std::optional<QString> name = Choose_CustFile(false, true))
        Open_CustFile(*name, true, [this](const QString& path) { return OpenPolynomials(path); });
}

void form_EnterPolynomials::Cmd_Save_Click()
{
    if (const std::optional<QString> name = Choose_CustFile(true, true))
        Save_CustFile(*name, true, [this](const QString& path) { return SavePolynomials(path); });
}

// Does nothing when no print hook is set.
void form_EnterPolynomials::Cmd_Print_Click()
{
    if (const auto& print = custLinPrintHooks().printPolynomials)
        print(*this);
}

// Shows the single held window modally.
void Show_EnterPolynomials() { Show_Modal(holder()); }

bool EnterPolynomials_Loaded() { return holder().Loaded(); }
form_EnterPolynomials* EnterPolynomials_Window() { return holder().Ptr(); }

} // namespace calvex
