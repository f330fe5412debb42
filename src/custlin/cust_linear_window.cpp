/*
 * Builds the editable custom linearisation table window and its read-only view as fixed-size
 * dialogs laid out in twips. form_CustLinear fills its panels and boxes from CustLin_Columns at
 * each Form_Load and gathers the eleven box texts into CustLinEntries. It closes only when
 * Accept_CustLinTable stores them. Enter moves through the boxes and Esc cancels, both reported by
 * a BoxWatcher. Form_ViewCustLin shows ViewCustLin_Texts in panels only. Each window lives in its
 * own WindowHolder, reached through the Show, Loaded and Window functions at the end.
 */
#include "custlin/cust_linear_window.h"

#include "core/lang_tables.h"
#include "core/shared_state.h"
#include "custlin/cust_widgets.h"
#include "dialogs/dialog_parts.h"
#include "dialogs/window_holder.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace calvex {

namespace {

WindowHolder<form_CustLinear>& tableHolder()
{
    // One holder per window type, created on first use and kept for the program's life.
    static WindowHolder<form_CustLinear> h;
    return h;
}
WindowHolder<Form_ViewCustLin>& viewHolder()
{
    static WindowHolder<Form_ViewCustLin> h;
    return h;
}

std::size_t at(int i) { return static_cast<std::size_t>(i); }

QLabel* cell(QWidget* parent, int x, int y, int w, int h)
{
    // Positions and sizes are given in twips and converted by Twips; coordinates are relative to
    // the parent.
    auto* l = new QLabel(parent);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setGeometry(Twips(x), Twips(y), Twips(w), Twips(h));
    return l;
}

QFrame* rowPanel(QWidget* parent, int x, int y, int w, int h)
{
    // A raised frame holding one row of cells, which are placed relative to it.
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::Panel);
    f->setFrameShadow(QFrame::Raised);
    f->setGeometry(Twips(x), Twips(y), Twips(w), Twips(h));
    return f;
}

void setBold(QWidget* w)
{
    // Set on a dialog, the bold font passes to child widgets that set no font of their own.
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

} // namespace

// ---- table window -----------------------------------------------------------------------------

form_CustLinear::form_CustLinear(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_CustLinear"));
    // With CustomizeWindowHint only the title bar is shown: no minimise, maximise or close button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setBold(this);
    setFixedSize(Twips(9000), Twips(6500));
    // Every edit box below is registered with the watcher; its Enter and Esc callbacks are set
    // once the boxes exist.
    watcher_ = new BoxWatcher(this);
    Cmd_OK = Picture_Button(this, "Cmd_OK", QStyle::SP_DialogOkButton);
    Cmd_OK->move(Twips(105), Twips(60));
    Cmd_Cancel = Picture_Button(this, "Cmd_Cancel", QStyle::SP_DialogCancelButton);
    Cmd_Cancel->move(Twips(735), Twips(60));
    // Enter in the last box moves to OK, and Esc on either button closes the window.
    Cmd_OK->setFocusPolicy(Qt::StrongFocus);
    Cmd_Cancel->setFocusPolicy(Qt::StrongFocus);
    for (int y : {525, 540}) {
        QFrame* line = Etched_Line(this);
        // The fixed size is already set, so width() makes the two etched lines span the dialog.
        line->setGeometry(0, Twips(y), width(), 2);
    }

    Pnl_SenCha = cell(this, 120, 630, 4635, 420);
    QFrame* head = rowPanel(this, 120, 1050, 4635, 480);
    Pnl_InpText = cell(head, 45, 52, 1980, 375);
    Pnl_OutText = cell(head, 2520, 52, 2010, 375);
    // Nine rows 480 twips apart. The first and last show the output column's ends; the seven
    // between hold Txt_Out[0..6].
    const int rowTops[9] = {1605, 2085, 2565, 3045, 3525, 4005, 4485, 4965, 5445};
    for (int k = 0; k < 9; ++k) {
        QFrame* row = rowPanel(this, 120, rowTops[k], 4635, 480);
        Pnl_Inp[at(k)] = cell(row, 315, 52, 1500, 375);
        if (k == 0)
            Pnl_Out00 = cell(row, 2880, 52, 1515, 375);
        else if (k == 8)
            Pnl_Out100 = cell(row, 2880, 52, 1515, 375);
        else {
            Txt_Out[at(k - 1)] = Cust_Box(row, QStringLiteral("Txt_Out%1").arg(k - 1), 2880, 52, 1515, 375, QString());
            watcher_->Watch(Txt_Out[at(k - 1)]);
        }
    }

    CjcBlock = new QWidget(this);
    CjcBlock->setGeometry(Twips(4920), Twips(630), Twips(4155), Twips(3500));
    Pnl_ColCjc = cell(CjcBlock, 0, 0, 4155, 420);
    QFrame* cjcHead = rowPanel(CjcBlock, 0, 420, 4155, 480);
    Pnl_InpGrc = cell(cjcHead, 45, 52, 1860, 375);
    Pnl_InpmV = cell(cjcHead, 2310, 52, 1785, 375);
    for (int j = 0; j < 4; ++j) {
        QFrame* row = rowPanel(CjcBlock, 0, 975 + 480 * j, 4155, 480);
        Pnl_InpC[at(j)] = cell(row, 210, 52, 1395, 375);
        // The EMF boxes are named by their CJC point: 0, 25, 50 and 75.
        Txt_InpCmV[at(j)] = Cust_Box(row, QStringLiteral("Txt_Inp%1CmV").arg(25 * j), 2520, 52, 1400, 375, QString());
        watcher_->Watch(Txt_InpCmV[at(j)]);
    }

    watcher_->onEnter = [this](QLineEdit* box) { Box_Enter(box); };
    watcher_->onEscape = [this](QLineEdit*) { Cmd_Cancel_Click(); };
    connect(Cmd_OK, &QToolButton::clicked, this, [this] { Cmd_OK_Click(); });
    connect(Cmd_Cancel, &QToolButton::clicked, this, [this] { Cmd_Cancel_Click(); });
}

void form_CustLinear::Form_Load()
{
    Cmd_Cancel->setToolTip(Plain_ToolTip(LangCtrlText[1]));
    Place_AboveCentre(this, 500);
    setWindowTitle(LangCtrlText[77]);
    Pnl_ColCjc->setText(LangCtrlText[101]);
    Pnl_InpmV->setText(LangCtrlText[76]);
    // CustLin_Columns reads CurConf at each load, so the window shows the configuration as it
    // stands at that moment.
    const CustLinColumns c = CustLin_Columns();
    // Kept for Box_Enter, which skips the EMF boxes when the CJC block is hidden.
    showCjc_ = c.showCjc;
    CjcBlock->setVisible(c.showCjc);
    // An empty text leaves the panel's design text in place.
    if (!c.SenCha.isEmpty())
        Pnl_SenCha->setText(c.SenCha);
    Pnl_InpGrc->setText(c.InpGrc);
    if (!c.InpText.isEmpty())
        Pnl_InpText->setText(c.InpText);
    if (!c.OutText.isEmpty())
        Pnl_OutText->setText(c.OutText);
    for (int k = 0; k < 9; ++k)
        if (!c.Inp[at(k)].isEmpty())
            Pnl_Inp[at(k)]->setText(c.Inp[at(k)]);
    Pnl_Out00->setText(c.Out00);
    Pnl_Out100->setText(c.Out100);
    for (int k = 0; k < 7; ++k)
        Txt_Out[at(k)]->setText(c.Out[at(k)]);
    for (int j = 0; j < 4; ++j) {
        Pnl_InpC[at(j)]->setText(c.CjcTemp[at(j)]);
        Txt_InpCmV[at(j)]->setText(c.Emf[at(j)]);
    }
}

CustLinEntries form_CustLinear::Entries() const
{
    CustLinEntries e;
    for (int k = 0; k < 7; ++k)
        e.Out[at(k)] = Txt_Out[at(k)]->text();
    for (int j = 0; j < 4; ++j)
        e.Emf[at(j)] = Txt_InpCmV[at(j)]->text();
    return e;
}

void form_CustLinear::Box_Enter(QLineEdit* box)
{
    // Focus runs through outputs 0..6, then EMFs 0..3 when shown, then OK. Enter in the last EMF
    // box or in any other box goes to OK.
    for (int k = 0; k < 6; ++k)
        if (box == Txt_Out[at(k)]) {
            Txt_Out[at(k + 1)]->setFocus();
            return;
        }
    if (box == Txt_Out[6]) {
        if (showCjc_)
            Txt_InpCmV[0]->setFocus();
        else
            Cmd_OK->setFocus();
        return;
    }
    for (int j = 0; j < 3; ++j)
        if (box == Txt_InpCmV[at(j)]) {
            Txt_InpCmV[at(j + 1)]->setFocus();
            return;
        }
    Cmd_OK->setFocus();
}

void form_CustLinear::keyPressEvent(QKeyEvent* event)
{
    // Esc cancels wherever the focus is, including on either button.
    if (event->key() == Qt::Key_Escape) {
        Cmd_Cancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void form_CustLinear::Cmd_OK_Click()
{
    // A refused table keeps the window open; the checks have already shown their messages.
    if (Accept_CustLinTable(Entries()))
        accept();
}

void form_CustLinear::Cmd_Cancel_Click() { reject(); }

// ---- view -------------------------------------------------------------------------------------

Form_ViewCustLin::Form_ViewCustLin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_ViewCustLin"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setBold(this);
    Pnl_SenCha = cell(this, 120, 45, 4155, 495);
    // Ten rows 480 twips apart: the header, then the nine values of the table.
    const int leftTops[10] = {600, 1080, 1560, 2040, 2520, 3000, 3480, 3960, 4440, 4920};
    QFrame* head = rowPanel(this, 120, leftTops[0], 4155, 480);
    Pnl_InpText = cell(head, 45, 52, 1395, 375);
    Pnl_OutText = cell(head, 2700, 52, 1395, 375);
    for (int k = 0; k < 9; ++k) {
        QFrame* row = rowPanel(this, 120, leftTops[k + 1], 4155, 480);
        Pnl_Inp[at(k)] = cell(row, 45, 52, 1395, 375);
        Pnl_Out[at(k)] = cell(row, 2700, 52, 1395, 375);
    }
    CjcBlock = new QWidget(this);
    CjcBlock->setGeometry(Twips(4560), Twips(45), Twips(4155), Twips(3000));
    Pnl_ColCjc = cell(CjcBlock, 0, 0, 4155, 495);
    QFrame* cjcHead = rowPanel(CjcBlock, 0, 555, 4155, 480);
    Pnl_InpGrc = cell(cjcHead, 45, 52, 1395, 375);
    Pnl_InpmV = cell(cjcHead, 2700, 52, 1395, 375);
    for (int j = 0; j < 4; ++j) {
        QFrame* row = rowPanel(CjcBlock, 0, 1035 + 480 * j, 4155, 480);
        Pnl_InpC[at(j)] = cell(row, 45, 52, 1395, 375);
        Pnl_InpCmV[at(j)] = cell(row, 2700, 52, 1395, 375);
    }
    Cmd_Cancel = new QPushButton(this);
    Cmd_Cancel->setObjectName(QStringLiteral("Cmd_Cancel"));
    Cmd_Cancel->setGeometry(Twips(7440), Twips(4440), Twips(1335), Twips(495));
    connect(Cmd_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void Form_ViewCustLin::Form_Load()
{
    // The window is placed while it has the smaller size, then given its final size.
    setFixedSize(Twips(8910), Twips(5535));
    Place_AboveCentre(this, 500);
    setFixedSize(Twips(9000), Twips(6000));
    const ViewCustLinTexts v = ViewCustLin_Texts();
    CjcBlock->setVisible(v.showCjc);
    Pnl_InpText->setText(LangCtrlText[73]);
    Pnl_OutText->setText(LangCtrlText[74]);
    Pnl_SenCha->setText(LangCtrlText[100]);
    Pnl_InpGrc->setText(LangCtrlText[75]);
    Pnl_InpmV->setText(LangCtrlText[76]);
    Pnl_ColCjc->setText(LangCtrlText[101]);
    setWindowTitle(LangCtrlText[103]);
    Cmd_Cancel->setText(LangCtrlText[1]);
    for (int k = 0; k < 9; ++k)
        Pnl_Inp[at(k)]->setText(v.Inp[at(k)]);
    // Rows 0 and 8 show the ends of the output column, rows 1..7 the stored points.
    Pnl_Out[0]->setText(v.Out00);
    Pnl_Out[8]->setText(v.Out100);
    for (int k = 0; k < 7; ++k)
        Pnl_Out[at(k + 1)]->setText(v.Out[at(k)]);
    for (int j = 0; j < 4; ++j) {
        Pnl_InpC[at(j)]->setText(v.CjcTemp[at(j)]);
        Pnl_InpCmV[at(j)]->setText(v.Emf[at(j)]);
    }
}

// Both windows open modally through their holders; the Window functions return the holder's
// pointer.
void Show_CustLinear() { Show_Modal(tableHolder()); }
bool CustLinear_Loaded() { return tableHolder().Loaded(); }
form_CustLinear* CustLinear_Window() { return tableHolder().Ptr(); }

void Show_ViewCustLin() { Show_Modal(viewHolder()); }
Form_ViewCustLin* ViewCustLin_Window() { return viewHolder().Ptr(); }

} // namespace calvex
