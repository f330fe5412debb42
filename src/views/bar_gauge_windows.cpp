/*
 * Builds the windows of the bar-graph and gauge views and the two painted widgets they use,
 * placing each child at a twip position converted with Twips. The live-view base drives both
 * views: SetUpRead and TickRead run the input/output reads, UnitTexts and CaptionRoutine fill
 * units, titles and scale labels, DrawValues turns the shared live values into panel texts, bar
 * fractions and needle positions, and RereadTick refreshes all of them after a reread. BarWidget
 * keeps a fraction and its percentage text. DialWidget keeps a 0..100 value and a BGR colour and
 * places its own five scale labels. The calculations come from the bar/gauge logic functions,
 * which need no window.
 */
#include "views/bar_gauge_windows.h"

#include "core/display_format.h"
#include "core/lang_tables.h"
#include "core/shared_state.h"
#include "link/live_values.h"
#include "platform/platform.h"
#include "views/bar_gauge_logic.h"
#include "views/live_reads.h"
#include "views/live_view_logic.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QtMath>
#include <cmath>

namespace calvex {

namespace {

// Creates a plain-text label at a rectangle given in twips. Plain text keeps unit strings and
// fault words from being read as rich text.
QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top, int width, int height, Qt::Alignment align)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(align);
    l->setGeometry(Twips(left), Twips(top), Twips(width), Twips(height));
    return l;
}

// A label drawn as a raised panel with bold text, left-aligned and centred vertically. Both views
// use it for their input and output captions.
QLabel* MakePanel(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    QLabel* p = MakeLabel(parent, name, left, top, width, height, Qt::AlignLeft | Qt::AlignVCenter);
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Raised);
    QFont f = p->font();
    f.setBold(true);
    p->setFont(f);
    return p;
}

// Uses the named family when one is given, otherwise the widget's own font. The result is always
// bold at the given point size.
QFont BoldFont(const QWidget* w, const char* family = nullptr, double points = 9.75)
{
    QFont f = family ? QFont(QLatin1String(family)) : w->font();
    f.setBold(true);
    f.setPointSizeF(points);
    return f;
}

// The spinner panel's usual width, and where its right edge stands in the gauge (twips).
constexpr int kSpinnerPanelWidth = 1485;
// 7770 + 1485 = 9255 twips. The gauge places SSPanel1 at x 7770, so this is its right edge at the
// usual width.
constexpr int kGaugePanelRight = 7770 + kSpinnerPanelWidth;

// The spinner panel, ending at `right` (pixels), wide enough for every text the view shows in it
// in the panel's font and the chosen language, and never narrower than its usual width.
void FitSpinnerPanel(QLabel* panel, int right)
{
    // The opening text, LangText[115] and four texts from Spinner_Tick. The panel must fit the
    // longest of these in the current language.
    QStringList texts{Spinner_OpeningText(), LangText[115]};
    int step = 0;
    for (int i = 0; i < 4; ++i)
        texts << Spinner_Tick(step);
    const QFontMetrics fm(panel->font());
    // A plain-text label keeps half an "x" of indent inside a frame; a whole one on each side here.
    const int extra = 2 * fm.horizontalAdvance(QLatin1Char('x')) + 2 * panel->frameWidth() + 2 * panel->margin();
    int width = Twips(kSpinnerPanelWidth);
    for (const QString& t : texts)
        width = std::max(width, fm.horizontalAdvance(t) + extra);
    // Keeps the right edge fixed, so any extra width grows to the left. Its y position and height
    // stay as they were.
    panel->setGeometry(right - width, panel->y(), width, panel->height());
}

} // namespace

// ---- the bar ----------------------------------------------------------------------------------

BarWidget::BarWidget(QWidget* parent) : QWidget(parent)
{
    // UpDateBar(0) sets the text before the first paint, so a new bar shows Bar_PercentText(0).
    setFont(BoldFont(this));
    UpDateBar(0);
}

void BarWidget::UpDateBar(float fraction)
{
    fraction_ = fraction;
    text_ = Bar_PercentText(fraction);
    // Only schedules a repaint. paintEvent reads fraction_ and text_ later.
    update();
}

void BarWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect all = rect();
    // The text is drawn first over the whole bar. The filled part then covers its left side.
    p.fillRect(all, Qt::white);
    p.setPen(PenColour());
    p.setFont(font());
    p.drawText(all, Qt::AlignCenter, text_);
    const double fill = Bar_FillFraction(fraction_);
    if (fill > 0) {
        // The filled part in the pen colour with the text white inside it: the look of drawing
        // the fill over the text with an inverting pen.
        const QRect filled(0, 0, static_cast<int>(std::lround(all.width() * fill)), all.height());
        p.fillRect(filled, PenColour());
        p.setClipRect(filled);
        p.setPen(Qt::white);
        p.drawText(all, Qt::AlignCenter, text_);
    }
    // Clipping is turned off before the border, or the border would only appear over the filled
    // part.
    p.setClipping(false);
    p.setPen(Qt::gray);
    // Shrunk by one pixel so the right and bottom edges fall inside the widget.
    p.drawRect(all.adjusted(0, 0, -1, -1));
}

// ---- the dial ---------------------------------------------------------------------------------

DialWidget::DialWidget(QWidget* parent) : QWidget(parent) {}

void DialWidget::SetValue(float value)
{
    value_ = value;
    update();
}

void DialWidget::SetColour(std::uint32_t bgr)
{
    colour_ = bgr;
    update();
}

// The labels must already be children of this dial. Their geometry is relative to it.
void DialWidget::SetScaleLabels(const std::array<QLabel*, 5>& labels)
{
    labels_ = labels;
    PlaceScaleLabels();
}

// Called on resize and after each change of label text. The label boxes depend on both the dial
// size and the text width.
void DialWidget::PlaceScaleLabels()
{
    const DialGeometry g = Dial_Geometry(width(), height());
    for (std::size_t k = 0; k < labels_.size(); ++k) {
        QLabel* l = labels_[k];
        // Entries stay null until SetScaleLabels, and resizeEvent can come first.
        if (!l)
            continue;
        // The box of the text itself, with a pixel to spare on each side.
        const QFontMetrics fm(l->font());
        const double w = fm.horizontalAdvance(l->text()) + 2 * l->margin() + 4;
        const double h = fm.height() + 2 * l->margin();
        // k = 0..4 gives the values 10, 30, 50, 70 and 90, which are the long ticks.
        const QRectF r = Dial_LabelRect(g, 10 + 20 * static_cast<int>(k), w, h);
        l->setAlignment(Qt::AlignCenter);
        // Cut to the dial's rectangle, so a label too wide for a small dial is clipped instead of
        // spilling over its neighbours.
        l->setGeometry(r.toAlignedRect() & rect());
    }
}

void DialWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceScaleLabels();
}

void DialWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const DialGeometry g = Dial_Geometry(width(), height());
    const QPointF centre = g.centre;
    const double radius = g.radius;
    p.setPen(QPen(palette().color(QPalette::Mid), 1));
    p.setBrush(palette().color(QPalette::Base));
    QPainterPath face;
    face.moveTo(centre);
    // The sweep runs from 0 to 180 degrees, which is the upper half. closeSubpath returns to the
    // centre, so the face is a filled half disc.
    face.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 0, 180);
    face.closeSubpath();
    p.drawPath(face);
    // Scale: ticks every 5, long ones at 10, 30, 50, 70, 90 (10 and 90 are the range's ends).
    for (int v = 0; v <= 100; v += 5) {
        p.setPen(QPen(palette().color(QPalette::WindowText), Dial_LongTick(v) ? 2 : 1));
        p.drawLine(Dial_Tick(g, v));
    }
    // The needle.
    const double clamped = std::clamp(static_cast<double>(value_), 0.0, 100.0);
    // Turns the value into an angle: 0 gives 180 degrees (left), 50 gives 90 (up), 100 gives 0
    // (right). Values outside 0..100 stop at the ends.
    const double a = qDegreesToRadians(180.0 - clamped * 1.8);
    p.setPen(QPen(Color_FromBgr(colour_), 3, Qt::SolidLine, Qt::RoundCap));
    // The y offset is subtracted because screen y grows downward. The needle reaches nine tenths
    // of the radius.
    p.drawLine(centre, QPointF(centre.x() + radius * 0.9 * std::cos(a), centre.y() - radius * 0.9 * std::sin(a)));
    p.setBrush(Color_FromBgr(colour_));
    // The hub is a 5-pixel disc in the needle colour, drawn over the needle's root.
    p.drawEllipse(centre, 5, 5);
}

// ---- bar-graph view ---------------------------------------------------------------------------

FormViewBargraph::FormViewBargraph(QWidget* parent) : LiveViewWindow(parent, Mnu::mnuVieBar, Tb::Cmd_VieBarg)
{
    setObjectName(QStringLiteral("form_ViewBargraph"));
    // The height is fixed at 3015 twips, so only the width changes. Layout stretches the bars to
    // follow it.
    setMinimumSize(Twips(kBargraphMinWidth), Twips(kBargraphHeight));
    setMaximumHeight(Twips(kBargraphHeight));
    SSPanel1->setFont(BoldFont(this, "MS Sans Serif"));
    Pnl_Input = MakePanel(this, "Pnl_Input", 210, 630, 2010, 645);
    Pnl_Output = MakePanel(this, "Pnl_Output", 210, 1680, 2010, 645);
    Pic_Input = new BarWidget(this);
    Pic_Input->setObjectName(QStringLiteral("Pic_Input"));
    Pic_Input->setGeometry(Twips(kBarLeft), Twips(735), Twips(5592), Twips(384));
    Pic_Output = new BarWidget(this);
    Pic_Output->setObjectName(QStringLiteral("Pic_Output"));
    Pic_Output->setGeometry(Twips(kBarLeft), Twips(1785), Twips(5592), Twips(384));
    Lbl_InMin = MakeLabel(this, "Lbl_InMin", 1995, 1260, 645, 225, Qt::AlignHCenter | Qt::AlignTop);
    Lbl_InMax = MakeLabel(this, "Lbl_InMax", 7350, 1260, 645, 225, Qt::AlignRight | Qt::AlignTop);
    Lbl_OutMin = MakeLabel(this, "Lbl_OutMin", 1995, 2310, 645, 225, Qt::AlignHCenter | Qt::AlignTop);
    Lbl_OutMax = MakeLabel(this, "Lbl_OutMax", 7350, 2310, 645, 225, Qt::AlignRight | Qt::AlignTop);
    for (QLabel* l : {Lbl_InMin, Lbl_InMax, Lbl_OutMin, Lbl_OutMax})
        l->setFont(BoldFont(this, "MS Sans Serif"));
    // The end marks run from under each bar down to just above its scale numbers.
    const int markTops[] = {1155, 2205};
    const QLabel* numbers[] = {Lbl_InMin, Lbl_OutMin};
    // Even i is the input row and odd i the output row. Marks 0 and 1 sit at the bars' left end;
    // marks 2 and 3 start at 7875 twips and are moved by Layout.
    for (int i = 0; i < 4; ++i) {
        const int top = Twips(markTops[i % 2]);
        marks_[static_cast<std::size_t>(i)] = new QFrame(this);
        marks_[static_cast<std::size_t>(i)]->setFrameShape(QFrame::VLine);
        // The height reaches the top of that row's min label, minus one pixel. It is at least 1,
        // so the frame never gets a zero or negative height.
        marks_[static_cast<std::size_t>(i)]->setGeometry(Twips(i < 2 ? kBarLeft : 7875), top, 1,
                                                         std::max(1, numbers[i % 2]->y() - top - 1));
    }
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // Its top at 4200 twips is below the fixed 3015-twip height, so it is out of sight. It exists
    // to take focus in FocusAfterInterval.
    Text1->setGeometry(Twips(1890), Twips(4200), Twips(150), Twips(285));
}

void FormViewBargraph::PlaceWindow()
{
    // Cleared first, so the resizes caused by placing the window do not redraw the bars before
    // DrawValues has run.
    Loaded = false;
    PlaceCentred(8100, kBargraphHeight, 500);
    Layout();
}

void FormViewBargraph::Layout()
{
    // Takes the pixel width as twips at 15 twips a pixel, and gets every moving position from it.
    const BargraphLayout l = Bargraph_Layout(width() * 15);
    Pic_Output->resize(Twips(l.barWidth), Pic_Output->height());
    Pic_Input->resize(Twips(l.barWidth), Pic_Input->height());
    marks_[2]->move(Twips(l.endX), marks_[2]->y());
    marks_[3]->move(Twips(l.endX), marks_[3]->y());
    Lbl_InMax->move(Twips(l.maxLabelLeft), Lbl_InMax->y());
    Lbl_OutMax->move(Twips(l.maxLabelLeft), Lbl_OutMax->y());
    SSPanel1->move(SSPanel1->x(), Twips(105));
    // The right edge goes at the panel's usual position plus its usual width. Longer texts then
    // widen it to the left.
    FitSpinnerPanel(SSPanel1, Twips(l.panelLeft + kSpinnerPanelWidth));
}

void FormViewBargraph::resizeEvent(QResizeEvent* event)
{
    LiveViewWindow::resizeEvent(event);
    Layout();
    // Redraws only after DrawValues has set Loaded. Before that there are no values to show at the
    // new width.
    if (Loaded)
        UpdateBargraph();
}

void FormViewBargraph::SetUpRead() { Run_LiveRead(LiveReads().inpOut.setUp); }
void FormViewBargraph::TickRead() { Run_LiveRead(LiveReads().inpOut.tick); }

void FormViewBargraph::CaptionRoutine()
{
    setWindowTitle(LangText[6] + QStringLiteral("  ") + LangCtrlText[3] + QStringLiteral(": ") + TransConf.TagNo.shown());
    OutputScaleLabels();
}

void FormViewBargraph::UnitTexts()
{
    // UnitModel must be set before Get_TransEngUnit and Bargraph_InputUnit, which read it.
    UnitModel = TransConf.TransType;
    Get_TransEngUnit(TransConf.EngUnit);
    Get_TransInpUnit();
    Get_TransOutUnit();
    InpUnitText = Bargraph_InputUnit(InpUnitStr);
    InputScaleLabels();
}

void FormViewBargraph::InputScaleLabels()
{
    const double min = LiveValues.LiveInputMin;
    const double max = LiveValues.LiveInputMax;
    // The absolute span chooses the decimals, so a reversed range is labelled like a normal one. A
    // span of 0.5 gives 3 decimals.
    const int d = Bargraph_InputDecimals(std::fabs(max - min));
    Lbl_InMin->setText(Format_Decimals(min, d));
    Lbl_InMax->setText(Format_Decimals(max, d));
}

void FormViewBargraph::OutputScaleLabels()
{
    Lbl_OutMin->setText(Fixed_Text(TransConf.OutMin, 1));
    Lbl_OutMax->setText(Fixed_Text(TransConf.OutMax, 1));
}

void FormViewBargraph::UpdateBargraph() { ShowRoutine(); }

void FormViewBargraph::DrawValues()
{
    const BargraphInput in = Bargraph_Input(InpUnitText);
    Pnl_Input->setText(in.panel);
    Pnl_Output->setText(Bargraph_OutputPanel());
    Pic_Input->UpDateBar(in.fraction);
    // The output fraction comes straight from the output value and the configured output range.
    // The input fraction comes from Bargraph_Input.
    Pic_Output->UpDateBar(Bar_Fraction(LiveValues.LiveOutputValue, TransConf.OutMin, TransConf.OutMax));
    // From here on, resizeEvent redraws the bars.
    Loaded = true;
}

void FormViewBargraph::RereadTick()
{
    SetUpRead();
    ViewsFrozen = 0;
    ViewsReread = 0;
    // A closing view, or one whose menu item is unchecked, returns here without restarting Timer2
    // or redrawing. The read and the cleared flags above still happen.
    if (IsClosing() || !Menu_Checked(ownItem_))
        return;
    Timer2->start();
    UnitModel = TransConf.TransType;
    Get_TransEngUnit(TransConf.EngUnit);
    // Starts from the current InpUnitText, not InpUnitStr, because Get_TransInpUnit is not called
    // again here.
    InpUnitText = Bargraph_InputUnit(InpUnitText);
    InputScaleLabels();
    OutputScaleLabels();
    ShowRoutine();
}

void FormViewBargraph::FocusAfterInterval() { Text1->setFocus(); }

// ---- gauge view -------------------------------------------------------------------------------

FormViewGauge::FormViewGauge(QWidget* parent) : LiveViewWindow(parent, Mnu::mnuVieGau, Tb::Cmd_VieGau)
{
    setObjectName(QStringLiteral("form_ViewGauge"));
    // Renamed, but the same panel that Layout and FitSpinnerPanel use in the bar-graph view.
    SSPanel1->setObjectName(QStringLiteral("SSPanel5"));
    SSPanel1->move(Twips(7770), Twips(105));
    Pnl_Input = MakePanel(this, "Pnl_Input", 945, 735, 3060, 435);
    Pnl_Output = MakePanel(this, "Pnl_Output", 5670, 735, 3060, 435);
    Pnl_Input->setAlignment(Qt::AlignCenter);
    Pnl_Output->setAlignment(Qt::AlignCenter);
    // Builds one side of the gauge: a raised frame, a strip in the fault colour, a dial with its
    // five scale labels, and a large value label under the dial.
    auto makeSide = [this](const char* panelName, int left, DialWidget*& dial, std::array<QLabel*, 5>& labels,
                           QLabel*& value, int valueLeft, int valueWidth, const char* labelName) {
        auto* panel = new QFrame(this);
        panel->setObjectName(QLatin1String(panelName));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Raised);
        panel->setGeometry(Twips(left), Twips(1260), Twips(4740), Twips(3165));
        auto* bar = new QFrame(panel);
        bar->setAutoFillBackground(true);
        QPalette pal = bar->palette();
        pal.setColor(QPalette::Window, Color_FromBgr(kFaultColour));
        bar->setPalette(pal);
        bar->setGeometry(Twips(105), Twips(105), Twips(4515), Twips(330));
        dial = new DialWidget(panel);
        dial->setGeometry(Twips(105), Twips(315), Twips(4500), Twips(2250));
        for (int k = 0; k < 5; ++k) {
            QLabel* l = MakeLabel(dial, labelName, 0, 0, 855, 330, Qt::AlignCenter);
            // Each label gets the shared name with its index, for example "Lbl_Input(2)".
            l->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(labelName)).arg(k));
            l->setFont(BoldFont(this, "MS Sans Serif"));
            l->setAttribute(Qt::WA_TranslucentBackground);
            labels[static_cast<std::size_t>(k)] = l;
        }
        // Placed now while their texts are still empty. UnitTexts and InputScaleLabels place them
        // again once they have text.
        dial->SetScaleLabels(labels);
        value = MakeLabel(panel, "", valueLeft, 2625, valueWidth, 435, Qt::AlignCenter);
        value->setFont(BoldFont(this, "Arial", 18));
    };
    makeSide("SSPanel4", 0, Mh3dGauge1, Lbl_Input, Label1, 210, 4215, "Lbl_Input");
    makeSide("SSPanel3", 4725, Mh3dGauge2, Lbl_Output, Label2, 735, 3270, "Lbl_Output");
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(Twips(10605), Twips(1575), Twips(150), Twips(285));
    // The spinner runs from the window's creation.
    Timer2->start();
}

// The gauge opens only while the mnuVieLin menu item is disabled.
bool FormViewGauge::OpeningAllowed() const { return !Menu_Enabled(Mnu::mnuVieLin); }

void FormViewGauge::PlaceWindow()
{
    // Exit stays disabled until AfterTick re-enables it.
    Cmd_Exit->setEnabled(false);
    PlaceCentred(9550, 4920, 500);
    setFixedSize(size());
    // Fitted once, because the window's size is fixed from here on. The right edge stays at 9255
    // twips.
    FitSpinnerPanel(SSPanel1, Twips(kGaugePanelRight));
    Pnl_Input->setText(LangCtrlText[84]);
    Pnl_Output->setText(LangCtrlText[86]);
}

void FormViewGauge::SetUpRead() { Run_LiveRead(LiveReads().inpOut.setUp); }
void FormViewGauge::TickRead() { Run_LiveRead(LiveReads().inpOut.tick); }

void FormViewGauge::CaptionRoutine()
{
    setWindowTitle(LangText[5] + QStringLiteral("  ") + LangCtrlText[3] + QStringLiteral(": ") + TransConf.TagNo.shown());
}

void FormViewGauge::UnitTexts()
{
    Get_TransInpUnit();
    Get_TransOutUnit();
    // InpUnitText starts from the freshly read InpUnitStr. Gauge_InputUnit then applies its rule
    // after UnitModel and the engineering unit are set.
    InpUnitText = InpUnitStr;
    UnitModel = TransConf.TransType;
    Get_TransEngUnit(TransConf.EngUnit);
    InpUnitText = Gauge_InputUnit(InpUnitText);
    InputScaleLabels();
    const QStringList out = Gauge_OutputLabels(TransConf.OutMin, TransConf.OutMax);
    for (int k = 0; k < 5; ++k)
        Lbl_Output[static_cast<std::size_t>(k)]->setText(out[k]);
    // Placed again because the box of each label depends on its new text.
    Mh3dGauge2->PlaceScaleLabels();
}

void FormViewGauge::InputScaleLabels()
{
    const QStringList in = Gauge_InputLabels(LiveValues.LiveInputMin, LiveValues.LiveInputMax);
    for (int k = 0; k < 5; ++k)
        Lbl_Input[static_cast<std::size_t>(k)]->setText(in[k]);
    Mh3dGauge1->PlaceScaleLabels();
}

void FormViewGauge::DrawValues()
{
    const bool fault = Gauge_Fault();
    // The fault state is written back as -1 or 0 to the shared InputInvalid.
    LiveValues.InputInvalid = fault ? -1 : 0;
    // Narrowed to float before formatting, so the text shows the single-precision value with 2
    // decimals.
    Label2->setText(Format_Decimals(static_cast<double>(static_cast<float>(LiveValues.LiveOutputValue)), 2) +
                    QStringLiteral(" ") + OutUnitStr);
    if (!fault) {
        Label1->setText(NumText(Round_DisplayCoarse(LiveValues.LiveInputValue)) +
                        QStringLiteral(" ") + InpUnitText);
        Mh3dGauge1->SetColour(kLiveColour);
        Mh3dGauge2->SetColour(kLiveColour);
        Mh3dGauge1->SetValue(Gauge_Needle(LiveValues.LiveInputValue, LiveValues.LiveInputMin, LiveValues.LiveInputMax));
    } else {
        Label1->setText(Gauge_FaultText());
        Mh3dGauge1->SetColour(kFaultColour);
        // In the fault state the input needle rests at 0, left of the range's bottom at 10, in the
        // fault colour. The output dial keeps its previous colour.
        Mh3dGauge1->SetValue(0);
    }
    // The output needle is updated in both states.
    Mh3dGauge2->SetValue(Gauge_Needle(LiveValues.LiveOutputValue, TransConf.OutMin, TransConf.OutMax));
}

void FormViewGauge::RereadTick()
{
    // Unlike the bar graph, this restarts Timer2 unconditionally and has no check for closing or
    // an unchecked menu item.
    Timer2->start();
    SetUpRead();
    ViewsFrozen = 0;
    ViewsReread = 0;
    UnitModel = TransConf.TransType;
    Get_TransEngUnit(TransConf.EngUnit);
    InpUnitText = Gauge_InputUnit(InpUnitText);
    InputScaleLabels();
    ShowRoutine();
}

void FormViewGauge::AfterTick()
{
    if (!Menu_Enabled(Mnu::mnuVieLin))
        Cmd_Exit->setEnabled(true);
}

void FormViewGauge::FocusAfterInterval() { Text1->setFocus(); }

WindowHolder<FormViewBargraph>& ViewBargraphWindow()
{
    // Created on the first call and shared by all later callers.
    static WindowHolder<FormViewBargraph> holder;
    return holder;
}
WindowHolder<FormViewGauge>& ViewGaugeWindow()
{
    static WindowHolder<FormViewGauge> holder;
    return holder;
}

} // namespace calvex
