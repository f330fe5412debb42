/*
 * Builds the editor window from the control table and implements EditorFields over its Qt widgets,
 * so the same fillers, checks and handlers run here as on MemoryFields. build creates one widget
 * per table row in enumeration order, so each panel exists before the controls placed on it. It
 * positions each widget from its twips, wires buttons, list activation and option clicks to the
 * editor's handlers, and filters focus and key events of boxes and lists into the GotFocus,
 * LostFocus, KeyPress and KeyUp handlers. The loading_ and unloaded_ flags keep that filter and
 * the tab handler quiet while Form_Load fills the window or Form_Unload asks its question. One
 * window lives in g_window; free functions open, query and unload it, and Install_EditorHooks lets
 * file commands and readers reach it.
 */
#include "editor/form_editconf.h"

#include "editor/edit_buttons.h"
#include "editor/edit_conf.h"
#include "editor/edit_transfer.h"
#include "editor/model_rules.h"

#include "core/command_locks.h"
#include "core/display_format.h"
#include "core/file_commands.h"
#include "core/lang_tables.h"
#include "core/language.h"
#include "core/shared_state.h"
#include "dialogs/dialog_parts.h"
#include "dialogs/window_holder.h"
#include "gen1/ulvo_read.h"
#include "link/config_read.h"
#include "platform/platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVariant>

namespace calvex {

namespace {

// Holds the editor's single window; every free function below reaches the window only through it.
WindowHolder<FormEditConf> g_window;

// Window and tab control sizes in twips, converted to pixels where they are used.
constexpr int kWindowWidth = 9450, kWindowHeight = 5900;
constexpr int kTabTop = 600, kTabWidth = 9330, kTabHeight = 4900;
// The tab row of the tab control: places on a page are given from the control's top edge.
constexpr int kTabRow = 360;
// Object name that marks a panel's or group's caption label, so captionOf can tell it apart from
// the controls lying on the panel.
const char* const kCaptionName = "caption";
// Where SetLeftWidth put a box, before a long caption pushed it right.
const char* const kSpanLeft = "spanLeft";
// The box's right edge in pixels as SetLeftWidth set it; layCaption keeps this edge fixed while it
// moves the left edge.
const char* const kSpanRight = "spanRight";

// Every place and width across the window is stretched for the wider fonts (TwipsWide).
int wideTwips(int twips) { return TwipsWide(twips); }

// Horizontal values go through wideTwips and vertical ones through Twips, so only places and
// widths stretch for wider fonts.
QRect twipRect(int left, int top, int width, int height)
{
    return QRect(wideTwips(left), Twips(top), wideTwips(width), Twips(height));
}

// The fixed drawing of the output against the input, with the limit levels.
class FigurePanel final : public QFrame {
public:
    using QFrame::QFrame;

protected:
    // All coordinates are twips inside Pnl_Figure, converted as the table's boxes are, so the
    // drawing lines up with them. For example, Txt_DiaHLimit spans 420 to 675 vertically, which
    // holds the upper guide at 630. Txt_DiaLLimit spans 1995 to 2250, which holds the lower level
    // at 2205.
    void paintEvent(QPaintEvent* e) override
    {
        QFrame::paintEvent(e);
        QPainter p(this);
        auto pt = [](int x, int y) { return QPointF(wideTwips(x), Twips(y)); };
        p.setPen(QPen(palette().color(QPalette::WindowText), 1));
        // Axes with arrow heads.
        p.drawLine(pt(1575, 2625), pt(1575, 315));
        p.drawLine(pt(1575, 315), pt(1515, 435));
        p.drawLine(pt(1575, 315), pt(1635, 435));
        p.drawLine(pt(1575, 2625), pt(5145, 2625));
        p.drawLine(pt(5145, 2625), pt(5025, 2565));
        p.drawLine(pt(5145, 2625), pt(5025, 2685));
        // Dotted guides.
        p.setPen(QPen(palette().color(QPalette::Mid), 1, Qt::DotLine));
        p.drawLine(pt(1365, 630), pt(4620, 630));
        p.drawLine(pt(1365, 1050), pt(3990, 1050));
        p.drawLine(pt(1365, 1785), pt(2835, 1785));
        p.drawLine(pt(1470, 2205), pt(1680, 2205));
        p.drawLine(pt(2835, 1785), pt(2835, 2625));
        p.drawLine(pt(3990, 1050), pt(3990, 2625));
        // The characteristic.
        p.setPen(QPen(QColor(0, 0, 160), 2));
        p.drawLine(pt(1680, 2205), pt(2205, 2205));
        p.drawLine(pt(2205, 2205), pt(4620, 630));
        p.drawLine(pt(4620, 630), pt(5040, 630));
        // Axis marks.
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRectF(pt(0, 945), pt(1380, 1200)), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Max"));
        p.drawText(QRectF(pt(0, 1680), pt(1380, 1935)), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Min"));
        p.drawText(QRectF(pt(2625, 2670), pt(3045, 2925)), Qt::AlignCenter, QStringLiteral("Min"));
        p.drawText(QRectF(pt(3675, 2670), pt(4305, 2925)), Qt::AlignCenter, QStringLiteral("Max"));
    }
};

// A drawing of a model: a head-mounted puck, a rail-mounted box, or a box with a display.
QPixmap modelPicture(Ctl picture)
{
    // The drawing is chosen from the control's name. The four listed names give the round shape
    // and every other name gives the upright box; a name ending in "P" adds a display, and the
    // body is blue when the name contains "orn" or has a display. The label drawn is the name from
    // its fifth character, so "UlvoHtorn" shows "Htorn".
    const QString name = CtlName(picture);
    QPixmap pm(200, 200);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const bool head = name == QLatin1String("UlvoH") || name == QLatin1String("UlvoHtorn") || name == QLatin1String("Ulvo2")
                      || name == QLatin1String("UlvoHP");
    const bool display = name.endsWith(QLatin1String("P"));
    const QColor body = name.contains(QLatin1String("orn")) || display ? QColor(40, 90, 160) : QColor(70, 120, 70);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(body);
    if (head) {
        p.drawEllipse(QRectF(25, 25, 150, 150));
        p.setBrush(Qt::white);
        // Four holes at 45, 135, 225 and 315 degrees on a radius of 45 pixels around the centre.
        for (int i = 0; i < 4; ++i)
            p.drawEllipse(QPointF(100 + 45 * std::cos(i * 1.5708 + 0.785), 100 + 45 * std::sin(i * 1.5708 + 0.785)), 8, 8);
    } else {
        p.drawRoundedRect(QRectF(55, 15, 90, 170), 8, 8);
        p.setBrush(Qt::white);
        for (int i = 0; i < 3; ++i) {
            p.drawEllipse(QPointF(75 + 25 * i, 30), 7, 7);
            p.drawEllipse(QPointF(75 + 25 * i, 170), 7, 7);
        }
    }
    if (display) {
        p.setBrush(QColor(200, 230, 200));
        p.drawRect(QRectF(head ? 60 : 65, head ? 80 : 70, head ? 80 : 70, 36));
        p.setPen(Qt::black);
        p.drawText(QRectF(head ? 60 : 65, head ? 80 : 70, head ? 80 : 70, 36), Qt::AlignCenter, QStringLiteral("88.8"));
    }
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(0, head ? 128 : 120, 200, 20), Qt::AlignCenter, name.mid(4));
    return pm;
}

// Only the tool strip buttons (tab -1) ask for an icon, and of those only Cmd_Exit reaches the
// default case.
QStyle::StandardPixmap stripIcon(Ctl c)
{
    switch (c) {
    case Ctl::Cmd_Open: return QStyle::SP_DialogOpenButton;
    case Ctl::Cmd_Save: return QStyle::SP_DialogSaveButton;
    case Ctl::Cmd_Export: return QStyle::SP_FileDialogToParent;
    case Ctl::Cmd_ViewDatabase: return QStyle::SP_FileDialogDetailedView;
    case Ctl::Cmd_Trans: return QStyle::SP_ArrowUp;
    case Ctl::Cmd_ReadTrans: return QStyle::SP_ArrowDown;
    default: return QStyle::SP_DialogCloseButton;
    }
}

// The buttons' handlers.
void runButton(FormEditConf& w, Ctl c)
{
    // Cmd_ViewDatabase needs no window. Cmd_Exit goes through Unload_EditConf, so the save
    // question is asked just as when the window is closed.
    switch (c) {
    case Ctl::Cmd_Open: Cmd_Open_Click(w); break;
    case Ctl::Cmd_Save: Cmd_Save_Click(w); break;
    case Ctl::Cmd_Export: Cmd_Export_Click(w); break;
    case Ctl::Cmd_ViewDatabase: Cmd_ViewDatabase_Click(); break;
    case Ctl::Cmd_Trans: Cmd_Trans_Click(w); break;
    case Ctl::Cmd_ReadTrans: Cmd_ReadTrans_Click(w); break;
    case Ctl::Cmd_Exit: Unload_EditConf(); break;
    case Ctl::Cmd_EnterDatapairs: Cmd_EnterDatapairs_Click(w); break;
    case Ctl::Cmd_EnterPolynomial: Cmd_EnterPolynomial_Click(w); break;
    default: break;
    }
}

// Only direct children are searched, so a nested panel's caption (Pnl_MinMin in Pnl_Min) is never
// taken for the outer panel's. A null widget gives null.
QLabel* captionOf(QWidget* w) { return w ? w->findChild<QLabel*>(QLatin1String(kCaptionName), Qt::FindDirectChildrenOnly) : nullptr; }

} // namespace

FormEditConf::FormEditConf(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("form_EditConf"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Keep_NormalState(this);
    // The fixed size keeps every table position valid; the window is never laid out by Qt layouts.
    setFixedSize(wideTwips(kWindowWidth), Twips(kWindowHeight));
    // The system's own font, bold.
    QFont font = this->font();
    font.setPointSizeF(9.75);
    font.setBold(true);
    setFont(font);
    // build runs after the bold font is set, so the widgets inherit it and layCaption measures
    // captions in that font.
    build();
}

FormEditConf::~FormEditConf() = default;

// The parent panel's widget when there is one, else the tab page, else the window. Reading w_ here
// relies on the parent having been built earlier in the table order.
QWidget* FormEditConf::container(const CtlDef& d) const
{
    if (d.parent != Ctl::None)
        return w_[static_cast<int>(d.parent)];
    if (d.tab >= 0)
        return pages_[d.tab];
    return const_cast<FormEditConf*>(this);
}

void FormEditConf::build()
{
    // The tool strip's 3-D edge and the band behind the tab row.
    auto line = [this](int y, const QColor& c, int h = 1) {
        auto* l = new QFrame(this);
        l->setGeometry(0, Twips(y), wideTwips(kWindowWidth), h);
        l->setAutoFillBackground(true);
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, c);
        l->setPalette(pal);
    };
    auto* band = new QFrame(this);
    band->setGeometry(0, Twips(525), wideTwips(kWindowWidth), Twips(330));
    band->setAutoFillBackground(true);
    band->setBackgroundRole(QPalette::Dark);
    line(0, Qt::gray);
    line(10, Qt::white);
    line(525, Qt::gray);
    line(540, Qt::black);

    // The tab widget and its pages exist before the control loop, because container hands out
    // pages_ for controls that lie directly on a page.
    tab_ = new QTabWidget(this);
    tab_->setObjectName(QStringLiteral("Tab_EdiConf"));
    tab_->setGeometry(twipRect(0, kTabTop, kTabWidth, kTabHeight));
    for (int i = 0; i < 5; ++i) {
        // Created without a parent; addTab reparents the page into the tab widget, which then owns
        // it.
        pages_[i] = new QWidget;
        tab_->addTab(pages_[i], QString());
    }
    // Connected only after all five tabs are added, so adding the first tab, which makes it
    // current, runs no tabChanged.
    connect(tab_, &QTabWidget::currentChanged, this, &FormEditConf::tabChanged);

    for (int i = 0; i < kCtlCount; ++i) {
        const Ctl c = static_cast<Ctl>(i);
        const CtlDef& d = CtlInfo(c);
        QWidget* parent = container(d);
        // Table tops of controls lying directly on a page count from the tab control's top edge,
        // while the page widget starts below the tab row. For example, Pnl_Trans at 840 goes to
        // 480 on its page. Controls on panels keep their top.
        const int top = (d.parent == Ctl::None && d.tab >= 0) ? d.top - kTabRow : d.top;
        QWidget* w = nullptr;
        switch (d.kind) {
        case CtlKind::Button:
            // Tool strip buttons never take the focus, so clicking one leaves the focus in the box
            // being edited.
            if (d.tab < 0) {
                auto* b = new QToolButton(parent);
                b->setIcon(style()->standardIcon(stripIcon(c)));
                b->setIconSize(QSize(Twips(330), Twips(330)));
                b->setFocusPolicy(Qt::NoFocus);
                w = b;
            } else {
                w = new QPushButton(parent);
            }
            // Every button, on the strip or on a page, goes through runButton.
            connect(static_cast<QAbstractButton*>(w), &QAbstractButton::clicked, this, [this, c] { runButton(*this, c); });
            break;
        case CtlKind::Panel:
        case CtlKind::Group: {
            QFrame* frame = c == Ctl::Pnl_Figure ? new FigurePanel(parent) : new QFrame(parent);
            frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
            auto* cap = new QLabel(frame);
            cap->setObjectName(QLatin1String(kCaptionName));
            cap->setWordWrap(d.kind == CtlKind::Group);
            // For a Panel, the caption ends 45 twips before its leftmost non-panel child. For
            // example, Pnl_Inp is 4395 wide and Cmb_Inp starts at 2205, so the caption width
            // becomes 2160 and the caption runs from 60 with width 2100. Groups keep their full
            // width.
            int captionWidth = d.width;
            for (int k = 0; k < kCtlCount; ++k) {
                const CtlDef& child = CtlInfo(static_cast<Ctl>(k));
                if (child.parent == c && child.kind != CtlKind::Panel && d.kind == CtlKind::Panel)
                    captionWidth = std::min(captionWidth, child.left - 45);
            }
            if (d.kind == CtlKind::Panel) {
                // The caption is at most 480 twips high, so two-row panels such as Pnl_Min (960)
                // carry their caption on the first row only.
                cap->setGeometry(twipRect(60, 0, captionWidth - 60, std::min(d.height, 480)));
                cap->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            } else if (c == Ctl::Pnl_Info) {
                cap->setGeometry(twipRect(60, 0, d.width - 120, d.height));
                cap->setAlignment(Qt::AlignCenter);
            } else {
                // Pnl_TransText's caption fills the whole group to hold the five item lines
                // Form_Load writes; other groups get a 330-twip heading.
                const bool whole = c == Ctl::Pnl_TransText;
                cap->setGeometry(twipRect(90, 45, d.width - 180, whole ? d.height - 90 : 330));
                cap->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            }
            if (c == Ctl::Frame1)
                frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
            w = frame;
            break;
        }
        case CtlKind::Label: w = new QLabel(parent); break;
        case CtlKind::TextBox: {
            auto* e = new QLineEdit(parent);
            if (c == Ctl::Txt_Tag)
                e->setMaxLength(15);
            // Txt_Length and the two diagram boxes only show text; the diagram boxes are also
            // frameless, transparent and never take the focus.
            if (c == Ctl::Txt_Length || c == Ctl::Txt_DiaHLimit || c == Ctl::Txt_DiaLLimit)
                e->setReadOnly(true);
            if (c == Ctl::Txt_DiaHLimit || c == Ctl::Txt_DiaLLimit) {
                e->setFrame(false);
                e->setFocusPolicy(Qt::NoFocus);
                e->setAlignment(Qt::AlignRight);
                e->setStyleSheet(QStringLiteral("background: transparent"));
            }
            w = e;
            break;
        }
        case CtlKind::MultiText: {
            auto* e = new QPlainTextEdit(parent);
            QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
            mono.setPointSize(12);
            mono.setBold(true);
            e->setFont(mono);
            e->setTabChangesFocus(true);
            connect(e, &QPlainTextEdit::textChanged, this, [this, e] {
                // At most 128 characters, a line break counting two.
                if (TransText_Left(e->toPlainText()) < 0) {
                    const QSignalBlocker block(e);
                    QString t = e->toPlainText();
                    while (!t.isEmpty() && TransText_Left(t) < 0)
                        t.chop(1);
                    e->setPlainText(t);
                    e->moveCursor(QTextCursor::End);
                }
                // Runs after any trimming, so the change handler always sees text within the
                // limit.
                Txt_TransmitterText_Change(*this);
            });
            w = e;
            break;
        }
        case CtlKind::Combo: {
            auto* cb = new QComboBox(parent);
            cb->setMaxVisibleItems(25);
            // activated fires only on a user's choice, not on setCurrentIndex from code. A choice
            // made from code runs its handler through SetListIndex instead, so no click runs
            // twice.
            connect(cb, &QComboBox::activated, this, [this, c](int) { Run_Click(*this, c); });
            w = cb;
            break;
        }
        case CtlKind::Option: {
            auto* rb = new QRadioButton(parent);
            // Qt's exclusivity is off, so SetValue alone clears the other display options and runs
            // the handler. Clicking an already-selected option makes Qt uncheck it, and SetValue
            // then turns it back on.
            rb->setAutoExclusive(false);
            connect(rb, &QRadioButton::clicked, this, [this, c](bool) { SetValue(c, true); });
            w = rb;
            break;
        }
        case CtlKind::Picture: {
            auto* l = new QLabel(parent);
            l->setPixmap(modelPicture(c));
            l->setAlignment(Qt::AlignCenter);
            w = l;
            break;
        }
        }
        w->setObjectName(CtlName(c));
        // The tool strip's picture buttons keep their square.
        if (d.kind == CtlKind::Button && d.tab < 0)
            w->setGeometry(wideTwips(d.left), Twips(top), Twips(d.width), Twips(d.height));
        else
            w->setGeometry(twipRect(d.left, top, d.width, d.height));
        if (!d.visibleAtStart)
            w->setVisible(false);
        // Only boxes, the multi-line text and lists get the filter; other controls never reach the
        // focus and key handlers.
        if (d.kind == CtlKind::TextBox || d.kind == CtlKind::MultiText || d.kind == CtlKind::Combo)
            w->installEventFilter(this);
        w_[i] = w;
    }
    // The tab order of the boxes and lists follows their tab indexes.
    QWidget* prev = nullptr;
    // Chains tab stops by ascending tab index, 0 through 102 (CmbSensOrTrans, the highest in the
    // table). Controls with index -1 or no tab stop are left out, so Txt_Length (52) follows
    // Txt_TransmitterText (26) and precedes the diagram boxes.
    for (int idx = 0; idx <= 102; ++idx) {
        for (int i = 0; i < kCtlCount; ++i) {
            if (CtlInfo(static_cast<Ctl>(i)).tabIndex != idx || !CtlInfo(static_cast<Ctl>(i)).tabStop)
                continue;
            if (prev)
                setTabOrder(prev, w_[i]);
            prev = w_[i];
        }
    }
    // The design texts go in last, once every widget exists for SetText to reach.
    Set_DesignTexts(*this);
}

// ---- opening and closing ----------------------------------------------------------------------
void FormEditConf::Form_Load()
{
    // While loading_ is set, the event filter and tabChanged run no editor handler, so filling the
    // boxes triggers no checks.
    loading_ = true;
    // 1-5: tab, tool tips, tab captions, fixed captions.
    SetCurrentTab(0);
    SetVisible(Ctl::PnlLinearization, false);
    const std::pair<Ctl, QString> tips[] = {
        {Ctl::Cmd_Open, LangCtrlText[39]},  {Ctl::Cmd_Save, LangCtrlText[40]},      {Ctl::Cmd_Export, LangText[17]},
        {Ctl::Cmd_ViewDatabase, LangText[18]}, {Ctl::Cmd_Trans, LangText[19]}, {Ctl::Cmd_ReadTrans, LangText[20]},
        {Ctl::Cmd_Exit, LangText[13]},
    };
    for (const auto& [c, tip] : tips)
        Widget(c)->setToolTip(Plain_ToolTip(tip));
    SetTabCaption(0, LangPrint[2]);
    SetTabCaption(1, LangCtrlText[84]);
    const QString lin = LangCtrlText[52].trimmed();
    SetTabCaption(2, lin.left(lin.size() - 1));
    SetTabCaption(3, LangCtrlText[86]);
    SetTabCaption(4, QStringLiteral("Ulvo-Torn"));
    SetCaption(Ctl::Pnl_CustEngUnit, QLatin1Char(' ') + LangText[142]);
    SetCaption(Ctl::SSPanel2, LangCtrlText[120]);
    SetCaption(Ctl::Cmd_EnterDatapairs, LangText[120]);
    SetCaption(Ctl::Cmd_EnterPolynomial, LangText[121]);
    SetCaption(Ctl::Pnl_Floor, QLatin1Char(' ') + LangText[32] + QStringLiteral(" (mA):"));
    SetCaption(Ctl::Pnl_Roof, QLatin1Char(' ') + LangText[33] + QStringLiteral(" (mA):"));
    SetText(Ctl::Txt_DiaLLimit, LangText[32]);
    SetText(Ctl::Txt_DiaHLimit, LangText[33]);
    SetCaption(Ctl::Lbl_DiaInput, LangCtrlText[84]);
    SetCaption(Ctl::Lbl_DiaOutput, LangCtrlText[86]);
    SetCaption(Ctl::Label14, LangCtrlText[0] + QLatin1Char(':'));
    SetCaption(Ctl::Label15, LangCtrlText[2] + QLatin1Char(':'));
    SetCaption(Ctl::Pnl_FromInput, LangText[128]);
    SetCaption(Ctl::Lbl_EngineerUnit, LangCaption[1]);
    SetCaption(Ctl::Lbl_InputUnit, LangText[141]);
    SetCaption(Ctl::Pnl_CalcFrom, LangText[129]);
    // The items, each of the first four followed by a line break.
    const QString nl = QStringLiteral("\n");
    SetCaption(Ctl::Pnl_TransText,
               LangText[122] + nl + LangText[123] + nl + LangText[124] + nl + LangText[125] + nl + LangText[126]);
    SetText(Ctl::Txt_Length, QStringLiteral("128"));
    SetCaption(Ctl::Pnl_Length, LangText[127]);
    // 6: the unit labels of tab 2 (the fill below writes them again).
    Set_LinTabLabels(*this);
    // 8-10.
    CurConf.RotarySwitch = 0;
    SetCaption(Ctl::Pnl_Info, LangCtrlText[117]);
    Place_AboveCentre(this, 500);
    OverwriteAnswer = 6;
    SetVisible(Ctl::Pnl_Info, false);
    // 11-12: the fill, then the menus and tool bar of an open editor.
    Clear_EditConfLists(*this);
    Fill_EditConf(*this);
    // The open flag is set before the command locks are updated, so the menus see an open editor;
    // Form_Unload undoes both in the same order.
    EditConfOpen = -1;
    Update_CommandLocks();
    UpdateDisplay(*this);
    // Export goes through the main window's export; without it the button stays off.
    SetEnabled(Ctl::Cmd_Export, static_cast<bool>(EditConfButtons().Export_ToDatabase));
    // 13-15.
    SetWindowCaption(EditConf_FileCaption(CurConf.FileName.shown()));
    // Tab 4 is enabled only for the models Model_HasTab4 accepts for the loaded record.
    SetTabEnabled(4, Model_HasTab4(CurConf.TransType));
    SetText(Ctl::TxtDispMin, SingleText(CurConf.DispMin));
    SetText(Ctl::TxtDispMax, SingleText(CurConf.DispMax));
    // Records the tab the fill left current, so the first user tab change reports the right
    // previous tab.
    previousTab_ = CurrentTab();
    loading_ = false;
}

EditorCloseAnswer FormEditConf::Form_Unload()
{
    // A second unload returns Close at once, without asking again.
    if (unloaded_)
        return EditorCloseAnswer::Close;
    // The boxes' own checks stay quiet while the question and its dialogs take the focus.
    unloaded_ = true;
    EditConfOpen = 0;
    Update_CommandLocks();
    const EditorCloseAnswer answer = Offer_SaveBeforeEditorClose();
    if (answer == EditorCloseAnswer::Stay) {
        // The user keeps the window and its edits.
        unloaded_ = false;
        // Restores what was undone above, because the window stays open.
        EditConfOpen = -1;
        Update_CommandLocks();
    }
    return answer;
}

void FormEditConf::closeEvent(QCloseEvent* event)
{
    // Stay cancels the close and keeps the window and its edits; any other answer lets the window
    // close and empties the holder.
    if (Form_Unload() == EditorCloseAnswer::Stay) {
        event->ignore();
        return;
    }
    event->accept();
    g_window.Unload();
}

// ---- events -------------------------------------------------------------------------------------
Ctl FormEditConf::ctlOf(const QObject* o) const
{
    // Linear search over all widgets. Caption labels, pages and inner child widgets give
    // Ctl::None.
    for (int i = 0; i < kCtlCount; ++i) {
        if (w_[i] == o)
            return static_cast<Ctl>(i);
    }
    return Ctl::None;
}

bool FormEditConf::eventFilter(QObject* watched, QEvent* event)
{
    const Ctl c = ctlOf(watched);
    // Unknown widgets, loading and unloading all fall straight through to Qt without running an
    // editor handler.
    if (c == Ctl::None || loading_ || unloaded_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        Run_GotFocus(*this, c);
        break;
    case QEvent::FocusOut:
        // Another window taking the focus (a message box, another window) is no leave.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason)
            break;
        // A leave check's message box takes the focus away from the box it checks, and the box
        // that had been entered loses it again when the focus goes back: neither is a leave of
        // its own.
        if (inLeave_ || pendingFocus_)
            break;
        inLeave_ = true;
        Run_LostFocus(*this, c);
        inLeave_ = false;
        break;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        // F1 in a list opens the help file and is consumed so the list does not react to the key.
        if (k->key() == Qt::Key_F1 && CtlInfo(c).kind == CtlKind::Combo) {
            platform::services().help->Show(AppHelpFile);
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter is passed as character code 13. A false result drops the key.
            if (!Run_KeyPress(*this, c, 13))
                return true; // dropped
            // Otherwise, in a box or list the key is consumed because the handler moved the focus
            // on; in the multi-line text it reaches the editor and inserts a line break.
            if (CtlInfo(c).kind != CtlKind::MultiText)
                return true; // the focus moved on
        }
        break;
    }
    case QEvent::KeyRelease:
        Run_KeyUp(*this, c);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void FormEditConf::tabChanged(int index)
{
    // previousTab_ is updated before the handler, so a tab change made inside the handler starts
    // from the new tab. Afterwards it is read back, because the handler may switch tabs through
    // SetCurrentTab, which sends no signal. For example, a move from 1 to 3 calls the handler with
    // 1.
    const int previous = previousTab_;
    previousTab_ = index;
    if (loading_)
        return;
    Tab_EdiConf_Click(*this, previous);
    previousTab_ = CurrentTab();
}

// ---- EditorFields over the widgets ------------------------------------------------------------
QString FormEditConf::Text(Ctl c) const
{
    // A list gives its current text, which is empty while nothing is selected. A panel or group
    // gives its caption label's text. The multi-line text reports line breaks as CRLF, the form
    // the editor's own code counts with.
    QWidget* w = Widget(c);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        return e->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (auto* cb = qobject_cast<QComboBox*>(w))
        return cb->currentText();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (QLabel* cap = captionOf(w))
        return cap->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    return QString();
}

void FormEditConf::SetText(Ctl c, const QString& text)
{
    QWidget* w = Widget(c);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(text);
        // The cursor goes back to the start, so a long text shows its beginning.
        e->setCursorPosition(0);
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
        QString t = text;
        // CRLF from the editor's code becomes the widget's own line break.
        e->setPlainText(t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setText(text);
    } else if (QLabel* cap = captionOf(w)) {
        cap->setText(text);
        // A changed caption can need more room, so the panel's boxes are laid out again.
        layCaption(w);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(text);
    }
}

void FormEditConf::ListClear(Ctl c)
{
    if (auto* cb = qobject_cast<QComboBox*>(Widget(c)))
        cb->clear();
}
void FormEditConf::ListAdd(Ctl c, const QString& item, int itemData)
{
    if (auto* cb = qobject_cast<QComboBox*>(Widget(c))) {
        // QComboBox selects the first item added to an empty list; resetting it to -1 matches
        // MemoryFields, where adding selects nothing.
        const bool first = cb->count() == 0;
        cb->addItem(item, itemData);
        if (first)
            cb->setCurrentIndex(-1); // adding selects nothing
    }
}
int FormEditConf::ListCount(Ctl c) const
{
    // Controls that are not lists answer as an empty list: count 0, empty items, data 0 and index
    // -1, the same defaults MemoryFields gives.
    auto* cb = qobject_cast<QComboBox*>(Widget(c));
    return cb ? cb->count() : 0;
}
QString FormEditConf::ListItem(Ctl c, int i) const
{
    auto* cb = qobject_cast<QComboBox*>(Widget(c));
    return cb ? cb->itemText(i) : QString();
}
int FormEditConf::ItemData(Ctl c, int i) const
{
    auto* cb = qobject_cast<QComboBox*>(Widget(c));
    return cb ? cb->itemData(i).toInt() : 0;
}
int FormEditConf::ListIndex(Ctl c) const
{
    auto* cb = qobject_cast<QComboBox*>(Widget(c));
    return cb ? cb->currentIndex() : -1;
}
void FormEditConf::setListIndexOnly(Ctl c, int i)
{
    // Setting the index from code does not emit activated, so no Click handler runs here.
    if (auto* cb = qobject_cast<QComboBox*>(Widget(c)))
        cb->setCurrentIndex(i);
}
bool FormEditConf::Value(Ctl c) const
{
    auto* b = qobject_cast<QAbstractButton*>(Widget(c));
    return b && b->isChecked();
}
void FormEditConf::setValueOnly(Ctl c, bool on)
{
    if (auto* b = qobject_cast<QAbstractButton*>(Widget(c))) {
        // Buttons are made checkable first, since setChecked does nothing on a button that is not
        // checkable.
        b->setCheckable(true);
        b->setChecked(on);
    }
}
// isHidden reflects only the widget's own flag, so a control on a hidden panel still reports
// visible, as MemoryFields does.
bool FormEditConf::Visible(Ctl c) const { return !Widget(c)->isHidden(); }
void FormEditConf::SetVisible(Ctl c, bool visible) { Widget(c)->setVisible(visible); }
// WA_ForceDisabled is set only by setEnabled(false) on this widget itself, so a disabled panel
// does not change its controls' own answer.
bool FormEditConf::Enabled(Ctl c) const { return !Widget(c)->testAttribute(Qt::WA_ForceDisabled); }
void FormEditConf::SetEnabled(Ctl c, bool enabled) { Widget(c)->setEnabled(enabled); }
bool FormEditConf::Locked(Ctl c) const
{
    auto* e = qobject_cast<QLineEdit*>(Widget(c));
    return e && e->isReadOnly();
}
void FormEditConf::SetLocked(Ctl c, bool locked)
{
    auto* e = qobject_cast<QLineEdit*>(Widget(c));
    if (!e)
        return;
    e->setReadOnly(locked);
    QPalette pal = e->palette();
    // A locked box turns grey; an unlocked one takes the window's base colour.
    pal.setColor(QPalette::Base, locked ? QColor(192, 192, 192) : palette().color(QPalette::Base));
    e->setPalette(pal);
}
void FormEditConf::SetLeftWidth(Ctl c, int left, int width)
{
    QWidget* w = Widget(c);
    // The span is stored in pixels for layCaption. The width is the difference of the two
    // converted edges, so the right edge falls exactly where wideTwips(left + width) puts it.
    w->setProperty(kSpanLeft, wideTwips(left));
    w->setProperty(kSpanRight, wideTwips(left + width));
    w->setGeometry(wideTwips(left), w->y(), wideTwips(left + width) - wideTwips(left), w->height());
    layCaption(w->parentWidget());
}

void FormEditConf::layCaption(QWidget* panel)
{
    QLabel* cap = captionOf(panel);
    if (!cap)
        return;
    // Only boxes that SetLeftWidth has placed carry a span. Boxes on a panel that were never
    // placed keep their table geometry.
    for (QWidget* box : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QVariant left = box->property(kSpanLeft);
        if (box == cap || !left.isValid())
            continue;
        // The caption ends before the box; a caption longer than that room pushes the box's
        // left edge right, its right edge stays.
        const int right = box->property(kSpanRight).toInt();
        const int gap = wideTwips(45);
        const QFontMetrics fm = cap->fontMetrics();
        // The caption needs its own x, the width of its text and the width of one extra character.
        const int needs = cap->x() + fm.horizontalAdvance(cap->text()) + fm.horizontalAdvance(QLatin1Char('x'));
        // The box never starts left of its recorded left and always keeps at least Twips(600)
        // pixels of width. If the caption needs less than the recorded left allows, the box stays
        // put; if right - Twips(600) is smaller than what the caption needs, the box starts there
        // and the caption is cut short.
        const int x = std::max(left.toInt(), std::min(needs + gap, right - Twips(600)));
        box->setGeometry(x, box->y(), right - x, box->height());
        cap->resize(x - gap - cap->x(), cap->height());
    }
}

Ctl FormEditConf::ActiveControl() const
{
    // Walks up from the focus widget, so an inner widget such as a list's edit field maps to its
    // control. Focus outside the editor gives Ctl::None.
    QWidget* fw = QApplication::focusWidget();
    for (QWidget* w = fw; w; w = w->parentWidget()) {
        const Ctl c = ctlOf(w);
        if (c != Ctl::None)
            return c;
    }
    return Ctl::None;
}
bool FormEditConf::SetFocus(Ctl c)
{
    QWidget* w = Widget(c);
    const CtlDef& d = CtlInfo(c);
    // Follows MemoryFields' rules: a control on another page is refused first. isVisibleTo and
    // isEnabled then cover hidden or disabled panels, and NoFocus refuses the strip buttons and
    // diagram boxes.
    if (d.tab >= 0 && d.tab != CurrentTab())
        return false;
    if (!w->isVisibleTo(this) || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus)
        return false;
    // During a leave check, the focus is set only after the message box has closed. pendingFocus_
    // keeps the filter from treating the focus-outs in between as leaves until the timer has run.
    if (inLeave_) {
        // Back into the box once the message box has closed and its focus events have run.
        pendingFocus_ = true;
        QTimer::singleShot(0, w, [this, w] {
            w->setFocus(Qt::OtherFocusReason);
            pendingFocus_ = false;
        });
        return true;
    }
    w->setFocus(Qt::OtherFocusReason);
    return true;
}
void FormEditConf::SelectAll(Ctl c)
{
    if (auto* e = qobject_cast<QLineEdit*>(Widget(c)))
        QTimer::singleShot(0, e, &QLineEdit::selectAll); // after the click that gave the focus
    else if (auto* e = qobject_cast<QPlainTextEdit*>(Widget(c)))
        e->selectAll();
}
// Stored as a dynamic property; a control never given one reports 0, the MemoryFields default.
int FormEditConf::HelpContext(Ctl c) const { return Widget(c)->property("helpContext").toInt(); }
void FormEditConf::SetHelpContext(Ctl c, int context) { Widget(c)->setProperty("helpContext", context); }
int FormEditConf::CurrentTab() const { return tab_->currentIndex(); }
void FormEditConf::SetCurrentTab(int tab)
{
    // The blocked signal keeps tabChanged, and with it Tab_EdiConf_Click, from running;
    // previousTab_ follows so the next user change reports this tab.
    const QSignalBlocker block(tab_);
    tab_->setCurrentIndex(tab);
    previousTab_ = tab;
}
bool FormEditConf::TabEnabled(int tab) const { return tab_->isTabEnabled(tab); }
void FormEditConf::SetTabEnabled(int tab, bool enabled)
{
    // The tab bar may move away from a tab it disables; which tab is current is the caller's.
    const QSignalBlocker block(tab_);
    const int current = tab_->currentIndex();
    tab_->setTabEnabled(tab, enabled);
    // Restoring the index also restores it when the current tab was the one just disabled.
    tab_->setCurrentIndex(current);
}
void FormEditConf::SetTabCaption(int tab, const QString& caption) { tab_->setTabText(tab, caption); }
QString FormEditConf::TabCaption(int tab) const { return tab_->tabText(tab); }

// ---- the one window -----------------------------------------------------------------------------
namespace {

// Filling the editor settles what a record leaves open or holds in another form: a blank record
// gets its connection, a temperature input drops an engineering unit, a list choice stores its
// fixed value, the filter time becomes the text the box shows. None of that is an edit, so a
// record that counted as saved before the fill still does: the change test's reference becomes
// the record as the filled editor reads it back (on a copy of its fields, so no box changes).
// The record and the boxes stay as the fill left them; only an edit changes what is saved.
void settleSaved(const EditorFields& f)
{
    // Get_EditConf writes into CurConf, so the filled record is kept to put back afterwards.
    const TransConfRecord filled = CurConf;
    MemoryFields copy = MemoryFields::CopyOf(f);
    // The copy reports a window not on screen, like the headless read in Get_EditConf(bool).
    copy.windowVisible = false;
    // When reading back fails, the filled record itself becomes the reference.
    DefConf = Get_EditConf(copy, false) ? CurConf : filled;
    CurConf = filled;
}

} // namespace

void Fill_EditConfKeepingSaved(EditorFields& f)
{
    // The saved test runs before the fill, because the fill itself can change CurConf.
    const bool saved = Test_ConfUnchanged();
    Fill_EditConf(f);
    if (saved)
        settleSaved(f);
}

void Show_EditConf()
{
    // The load and fill run only for a new window; later calls just show and raise the one already
    // loaded.
    const bool fresh = !g_window.Loaded();
    FormEditConf& w = g_window.Get();
    if (fresh) {
        // The saved test runs before Form_Load, whose fill can change CurConf.
        const bool saved = Test_ConfUnchanged();
        w.Form_Load();
        if (saved)
            settleSaved(w);
    }
    w.show();
    w.raise();
    w.activateWindow();
}

bool EditConf_Loaded() { return g_window.Loaded(); }

EditorCloseAnswer Unload_EditConf()
{
    // With no window there is nothing to ask, so the answer is Close.
    FormEditConf* w = g_window.Ptr();
    if (!w)
        return EditorCloseAnswer::Close;
    const EditorCloseAnswer answer = w->Form_Unload();
    // On Stay the holder keeps the window.
    if (answer != EditorCloseAnswer::Stay)
        g_window.Unload();
    return answer;
}

FormEditConf* EditConf_Window() { return g_window.Ptr(); }
EditorFields* EditConf_Fields() { return g_window.Ptr(); }

bool Get_EditConf(bool ShowMsg)
{
    // With an editor open, its own fields are read.
    if (EditorFields* f = EditConf_Fields())
        return Get_EditConf(*f, ShowMsg);
    // No editor open: the fields as an editor filled from CurConf would hold them, not shown.
    MemoryFields hidden;
    hidden.windowVisible = false;
    // Uses the same order as build followed by Form_Load: design texts, then empty lists, then the
    // fill.
    Set_DesignTexts(hidden);
    Clear_EditConfLists(hidden);
    Fill_EditConf(hidden);
    return Get_EditConf(hidden, ShowMsg);
}

} // namespace calvex

namespace calvex {

void Install_EditorHooks()
{
    // Every hook that touches the editor's fields first checks for an open editor and otherwise
    // does nothing; openEditConf and getEditConf work with no editor open.
    FileCommandHooks& h = fileCommandHooks();
    h.editConfOpen = &EditConf_Loaded;
    h.openEditConf = &Show_EditConf;
    h.setEditCaption = [](const QString& caption) {
        if (EditorFields* f = EditConf_Fields())
            f->SetWindowCaption(caption);
    };
    h.clearEditConfLists = [] {
        if (EditorFields* f = EditConf_Fields())
            Clear_EditConfLists(*f);
    };
    h.fillEditConf = [] {
        if (EditorFields* f = EditConf_Fields())
            Fill_EditConfKeepingSaved(*f);
    };
    h.getEditConf = [](bool showMsg) { return Get_EditConf(showMsg); };
    // A first-generation read of model 4 names the unit of the limits it found.
    UlvoEditHooks.SetLimitUnit = [](bool voltage) {
        if (EditorFields* f = EditConf_Fields())
            Set_LimitUnit(*f, voltage);
    };
    // The first-generation read and write show the cable warning on the editor.
    ConfReadHooks.SetEditInfo = [](const QString& caption) {
        if (EditorFields* f = EditConf_Fields())
            f->SetCaption(Ctl::Pnl_Info, caption);
    };
    ConfReadHooks.ShowEditInfo = [](bool visible) {
        if (EditorFields* f = EditConf_Fields()) {
            f->SetVisible(Ctl::Pnl_Info, visible);
            // Only when it is shown, the info panel is raised above its sibling widgets on the
            // window, such as the tab control.
            if (FormEditConf* w = EditConf_Window(); w && visible)
                w->Widget(Ctl::Pnl_Info)->raise();
        }
    };
}

void Reset_EditorState() { g_window.Destroy(); }

} // namespace calvex
