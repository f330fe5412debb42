/*
 * Builds and runs the modal field-calibration wizard. The constructor lays out every widget in
 * twips. Form_Load sets the texts from the language tables and selects the two-point system
 * option. Command1_Click identifies the transmitter, keeps the edited configuration in editedConf
 * and reads the transmitter's configuration into CurConf. Command2_Click and Command3_Click then
 * parse, check and store the points, and a successful computation clears editedConf and writes
 * back. Every way out passes through closeWizard or reject, which put editedConf back, and the
 * single window instance is held in g_wizard.
 */
#include "calibration/error_correction_window.h"

#include "calibration/field_calibration.h"
#include "core/command_state.h"
#include "core/display_format.h"
#include "core/lang_tables.h"
#include "core/shared_state.h"
#include "dialogs/window_holder.h"
#include "link/config_read.h"
#include "link/frames.h"
#include "link/identify.h"
#include "platform/platform.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>

namespace calvex {

namespace {

// The dialog size in twips. Twips converts it when widgets are placed, and the tab area, lines and
// notice panel are all derived from it.
constexpr int kWidthTwips = 6735;
constexpr int kHeightTwips = 3285;
// The tab widget and the notice panel SSPanel5 share this top and size, so the panel covers
// exactly the tab area.
constexpr int kTabTop = 600;

QFont boldFont(double points)
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

QLabel* makeLabel(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    // Plain text keeps language strings from being read as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(Twips(left), Twips(top), Twips(width), Twips(height));
    return l;
}

QPushButton* makeButton(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    // Enter in a box moves the focus; it never presses a button by itself.
    b->setAutoDefault(false);
    b->setGeometry(Twips(left), Twips(top), Twips(width), Twips(height));
    return b;
}

QLineEdit* makeBox(QWidget* parent, const char* name, int left, int top)
{
    // Every box starts with "10" until Command1_Click or Command2_Click puts the defaults for the
    // range in.
    auto* e = new QLineEdit(QStringLiteral("10"), parent);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(Twips(left), Twips(top), Twips(1215), Twips(315));
    return e;
}

QFrame* makeLine(QWidget* parent, const char* name, int top)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    // The height is 2 pixels, not twips. Form_Load later stretches the width to the dialog's
    // actual width.
    f->setGeometry(0, Twips(top), Twips(kWidthTwips), 2);
    return f;
}

// Holds the only wizard instance. Show_ErrorCorrection gets it, runs it and unloads it.
WindowHolder<FormErrorCorrection> g_wizard;

} // namespace

FormErrorCorrection::FormErrorCorrection(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_ErrorCorrection"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Twips(kWidthTwips), Twips(kHeightTwips));

    Cmd_Cancel = makeButton(this, "Cmd_Cancel", 120, 90, 1200, 375);
    Cmd_Cancel->setText(LangCtrlText[1]);
    connect(Cmd_Cancel, &QPushButton::clicked, this, &FormErrorCorrection::Cmd_Cancel_Click);

    // The lines are drawn in pairs 15 twips apart, one pair just above the tab area and one at the
    // bottom edge.
    Line1 = makeLine(this, "Line1", 540);
    Line2 = makeLine(this, "Line2", 555);
    Line3 = makeLine(this, "Line3", kHeightTwips - 120);
    Line4 = makeLine(this, "Line4", kHeightTwips - 105);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setGeometry(Twips(120), Twips(kTabTop), Twips(kWidthTwips - 240), Twips(kHeightTwips - kTabTop - 180));
    auto* tab0 = new QWidget;
    auto* tab1 = new QWidget;
    auto* tab2 = new QWidget;
    SSTab1->addTab(tab0, QString());
    SSTab1->addTab(tab1, QString());
    SSTab1->addTab(tab2, QString());
    // A tab clicked by the user is switched straight back by SSTab1_Click, so only setStep changes
    // the page.
    connect(SSTab1, &QTabWidget::currentChanged, this, &FormErrorCorrection::SSTab1_Click);

    // Tab 0: the kind of correction.
    QRadioButton** options[] = {&Option1, &Option2, &Option5, &Option6};
    const char* optionNames[] = {"Option1", "Option2", "Option5", "Option6"};
    for (int k = 0; k < 4; ++k) {
        auto* o = new QRadioButton(tab0);
        o->setObjectName(QLatin1String(optionNames[k]));
        o->setFont(boldFont(9.75));
        // The four options are stacked 420 twips apart down tab 0.
        o->setGeometry(Twips(240), Twips(120 + 420 * k), Twips(4200), Twips(375));
        *options[k] = o;
    }
    connect(Option1, &QRadioButton::clicked, this, &FormErrorCorrection::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &FormErrorCorrection::Option2_Click);
    connect(Option5, &QRadioButton::clicked, this, &FormErrorCorrection::Option5_Click);
    connect(Option6, &QRadioButton::clicked, this, &FormErrorCorrection::Option6_Click);
    // Next sits where Command2 and Command3 sit on the other tabs, so the button stays in place as
    // the steps advance.
    Command1 = makeButton(tab0, "Command1", 4800, 1500, 1455, 435);
    connect(Command1, &QPushButton::clicked, this, &FormErrorCorrection::Command1_Click);

    // Tabs 1 and 2: one point each, a temperature and a temperature or an output signal.
    auto pointTab = [](QWidget* tab, QLabel*& heading, const char* headingName, QLabel*& panelA, const char* aName,
                       QLineEdit*& boxA, const char* boxAName, QLabel*& unitA, const char* unitAName, QLabel*& panelB,
                       const char* bName, QLineEdit*& boxB, const char* boxBName, QLabel*& unitB,
                       const char* unitBName, QPushButton*& button, const char* buttonName) {
        // Both point tabs share this layout: a centred heading, then two rows of caption panel,
        // box and unit label, and a button at the same place as Next.
        heading = makeLabel(tab, headingName, 0, 60, kWidthTwips - 300, 300);
        heading->setAlignment(Qt::AlignHCenter);
        heading->setFont(boldFont(9.75));
        panelA = makeLabel(tab, aName, 120, 480, 3900, 375);
        panelA->setFrameShape(QFrame::Panel);
        panelA->setFrameShadow(QFrame::Sunken);
        boxA = makeBox(tab, boxAName, 4140, 510);
        unitA = makeLabel(tab, unitAName, 5415, 540, 800, 300);
        panelB = makeLabel(tab, bName, 120, 960, 3900, 375);
        panelB->setFrameShape(QFrame::Panel);
        panelB->setFrameShadow(QFrame::Sunken);
        boxB = makeBox(tab, boxBName, 4140, 990);
        unitB = makeLabel(tab, unitBName, 5415, 1020, 800, 300);
        button = makeButton(tab, buttonName, 4800, 1500, 1455, 435);
    };
    // On tab 1, Text1 takes the temperature of the first point and Text2 its observed temperature
    // or output signal. Label2 and Label3 hold the units.
    pointTab(tab1, Label1, "Label1", SSPanel1, "SSPanel1", Text1, "Text1", Label2, "Label2", SSPanel2, "SSPanel2", Text2,
             "Text2", Label3, "Label3", Command2, "Command2");
    pointTab(tab2, Label5, "Label5", SSPanel3, "SSPanel3", Text3, "Text3", Label4, "Label4", SSPanel4, "SSPanel4", Text4,
             "Text4", Label6, "Label6", Command3, "Command3");
    connect(Command2, &QPushButton::clicked, this, &FormErrorCorrection::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &FormErrorCorrection::Command3_Click);
    // The filter selects a box's text when it gets focus and turns Enter into a move to the next
    // field.
    for (QLineEdit* e : {Text1, Text2, Text3, Text4})
        e->installEventFilter(this);

    // The notice over the tab area while the wizard reads or writes.
    SSPanel5 = makeLabel(this, "SSPanel5", 120, kTabTop, kWidthTwips - 240, kHeightTwips - kTabTop - 180);
    // The notice is laid over the tab area and covers it while shown. Auto-fill paints its
    // background so the tab contents do not show through.
    SSPanel5->setAlignment(Qt::AlignCenter);
    SSPanel5->setFrameShape(QFrame::Panel);
    SSPanel5->setFrameShadow(QFrame::Raised);
    SSPanel5->setAutoFillBackground(true);
    SSPanel5->setFont(boldFont(9.75));
    SSPanel5->setWordWrap(true);
}

void FormErrorCorrection::Form_Load()
{
    setWindowTitle(LangErrCorr[1]);
    if (QScreen* s = screen()) {
        const QRect g = s->availableGeometry();
        // Centres the dialog on the available screen area, then raises it by 500 twips.
        move(g.left() + (g.width() - width()) / 2, g.top() + (g.height() - height()) / 2 - Twips(500));
    }
    for (QFrame* line : {Line1, Line2, Line3, Line4})
        line->resize(width(), line->height());
    // The notice stays hidden until Next. It first carries the reading text, and Command1_Click
    // swaps in the text for computing.
    SSPanel5->hide();
    SSPanel5->setText(LangText[74]);
    SSTab1->setTabText(0, LangErrCorr[2]);
    SSTab1->setTabText(1, LangErrCorr[3]);
    SSTab1->setTabText(2, LangErrCorr[4]);
    const QString sep = QStringLiteral(" ");
    Option1->setText(LangErrCorr[5] + sep + LangErrCorr[13]);
    Option2->setText(LangErrCorr[6] + sep + LangErrCorr[13]);
    Option5->setText(LangErrCorr[5] + sep + LangErrCorr[14]);
    Option6->setText(LangErrCorr[6] + sep + LangErrCorr[14]);
    Command1->setText(LangErrCorr[7]);
    // setChecked emits no clicked signal, so Option6_Click is called explicitly to set the flags
    // that match the checked option.
    Option6->setChecked(true);
    setStep(0);
    form_main::SetMouseTo0();
    Cmd_Cancel->setToolTip(LangText[15]);
    Option6_Click();
}

void FormErrorCorrection::Cmd_Cancel_Click() { closeWizard(); }

// Escape and the close box arrive here directly. Cancel arrives through closeWizard, whose earlier
// restore leaves nothing to do here.
void FormErrorCorrection::reject()
{
    restoreEditedConf();
    QDialog::reject();
}

void FormErrorCorrection::restoreEditedConf()
{
    // Resetting the optional makes later calls do nothing, so the edited configuration is put back
    // at most once.
    if (editedConf) {
        CurConf = *editedConf;
        editedConf.reset();
    }
}

// The flags use -1 for true, as ErrorCorrectionPoints expects.
void FormErrorCorrection::Option1_Click() { OnePoint = -1, SensorMode = -1; }
void FormErrorCorrection::Option2_Click() { OnePoint = 0, SensorMode = -1; }
void FormErrorCorrection::Option5_Click() { OnePoint = -1, SensorMode = 0; }
void FormErrorCorrection::Option6_Click() { OnePoint = 0, SensorMode = 0; }

void FormErrorCorrection::SSTab1_Click()
{
    // The blocker keeps the reset of the index from firing currentChanged and calling this handler
    // again.
    if (SSTab1->currentIndex() != CurStep) {
        const QSignalBlocker quiet(SSTab1);
        SSTab1->setCurrentIndex(CurStep);
    }
}

void FormErrorCorrection::setStep(int step)
{
    // CurStep is set before the page changes so that SSTab1_Click accepts the new index.
    CurStep = static_cast<std::uint8_t>(step);
    const QSignalBlocker quiet(SSTab1);
    SSTab1->setCurrentIndex(step);
}

void FormErrorCorrection::closeWizard()
{
    restoreEditedConf();
    // A dialog running under exec is ended through reject, and Show_ErrorCorrection unloads it
    // when exec returns. Otherwise the window is only hidden.
    if (isModal() && isVisible())
        reject();
    else
        hide();
    g_wizard.Unload();
}

QString FormErrorCorrection::pointCaption() const
{
    // Builds the same words as the option text in Form_Load, to head the point tabs.
    return (OnePoint ? LangErrCorr[5] : LangErrCorr[6]) + QStringLiteral(" ") +
           (SensorMode ? LangErrCorr[13] : LangErrCorr[14]);
}

void FormErrorCorrection::Command1_Click()
{
    SSPanel5->show();
    // Command2 gets Command3's caption when one point ends the wizard, and Next's caption
    // otherwise.
    Command2->setText(OnePoint ? LangErrCorr[8] : LangErrCorr[7]);
    Label1->setText(pointCaption());
    const QString blank = QStringLiteral(" ");
    if (SensorMode) {
        SSPanel1->setText(blank + LangErrCorr[11]);
        SSPanel3->setText(blank + LangErrCorr[11]);
        SSPanel2->setText(blank + LangErrCorr[12]);
        SSPanel4->setText(blank + LangErrCorr[12]);
    } else {
        SSPanel1->setText(blank + LangErrCorr[9]);
        SSPanel3->setText(blank + LangErrCorr[9]);
        SSPanel2->setText(blank + LangErrCorr[10]);
        SSPanel4->setText(blank + LangErrCorr[10]);
    }
    platform::SetBusy(true);
    // The checks below rely on ConnectedTransType, CalModeActive and CommError as the
    // identification left them.
    Identify_Transmitter();
    TransConf.TransType = ConnectedTransType;

    auto refuse = [this](const QString& text) {
        platform::MsgBox(text, platform::Exclamation);
        form_main::SetMouseTo0();
        closeWizard();
    };
    // The configuration is read only when a transmitter answered, calibration mode is off and no
    // communication error is pending.
    if (ConnectedTransType != TransTypeCode::None && CalModeActive != -1 && CommError != -1) {
        // The read copies into CurConf only when it succeeded; a failed one leaves CurConf alone.
        // The wizard works on the transmitter's configuration; the edited one comes back unless
        // a correction is computed.
        editedConf = CurConf;
        const bool read = Read_ConfigToCurrent(ConnectedTransType);
        // CommError is checked as well, because the read can report success while a communication
        // error is left set.
        if (!read || CommError == -1) {
            platform::MsgBox(LangMsg[39], platform::Exclamation);
            if (CommError == -1)
                platform::MsgBox(Comm_ErrorText(), platform::Exclamation);
            form_main::SetMouseTo0();
            closeWizard();
            return;
        }
    }
    // These refusals close the wizard. When no read was attempted, editedConf is empty and CurConf
    // stays as it was.
    if (CalModeActive == -1 && CommError == 0)
        return refuse(LangErr[93]);
    if (ConnectedTransType == TransTypeCode::None || CommError == -1)
        return refuse(Comm_ErrorText());

    form_main::SetMouseTo0();
    Get_InpUnit();
    // Resistance, voltage and current inputs and the custom thermocouple: no temperature to correct.
    if (InpTypeCode::IsPrintedElectrical(CurConf.InpType)) {
        platform::MsgBox(LangText[232], platform::OkOnly);
        closeWizard();
        return;
    }
    // The first point defaults to the range minimum, shown in the chosen temperature unit.
    Text1->setText(FieldCal_ShownTemperature(CurConf.InpMin));
    if (SensorMode) {
        Label3->setText(InpUnitStr);
        Label6->setText(InpUnitStr);
        Text2->setText(FieldCal_ShownTemperature(CurConf.InpMin));
    } else {
        Get_OutUnit();
        Label3->setText(OutUnitStr);
        Label6->setText(OutUnitStr);
        // For a system correction, the observed field defaults to the output at the range minimum.
        Text2->setText(SingleText(CurConf.OutMin));
    }
    Label2->setText(InpUnitStr);
    Label4->setText(InpUnitStr);
    setStep(1);
    Text1->setFocus();
    SSPanel5->hide();
    // From here on the notice is shown while a computation runs.
    SSPanel5->setText(LangText[77]);
}

bool FormErrorCorrection::takeNumber(QLineEdit* box, double& value)
{
    // On failure the box keeps the focus and the caller stops, with no point stored.
    const std::optional<double> v = Parse_Number(box->text());
    if (!v) {
        platform::MsgBox(LangText[22], platform::Exclamation);
        box->setFocus();
        return false;
    }
    value = *v;
    return true;
}

bool FormErrorCorrection::takeObserved(QLineEdit* box, float x, double typed, float& y)
{
    // In sensor mode the typed value is a temperature and is converted from degF when needed. In
    // system mode it is an output signal and is taken as typed.
    const double observed = SensorMode ? static_cast<double>(FieldCal_TypedTemperature(typed)) : typed;
    if (!ErrorCorrection_PointUsable(SensorMode != 0, x, observed)) {
        platform::MsgBox(ErrorCorrection_PointRefusalText(), platform::Exclamation);
        box->setFocus();
        return false;
    }
    y = static_cast<float>(observed);
    return true;
}

void FormErrorCorrection::Command2_Click()
{
    double x = 0, y = 0;
    // Short-circuit evaluation parses the second box only when the first box parsed.
    if (!takeNumber(Text1, x) || !takeNumber(Text2, y))
        return;
    PointX1 = FieldCal_TypedTemperature(x);
    // A non-zero refusal is also the index of its message in LangErrCorr.
    const int refusal = FieldCal_CheckFirstPoint(OnePoint != 0, PointX1);
    if (refusal != 0) {
        platform::MsgBox(LangErrCorr[refusal], platform::Exclamation);
        return;
    }
    if (!takeObserved(Text2, PointX1, y, PointY1))
        return;
    // With one point the wizard finishes on this tab. If the computation fails, the wizard stays
    // open so the point can be changed.
    if (OnePoint) {
        SSPanel5->show();
        const bool done = Calc_ErrorCorrection();
        SSPanel5->hide();
        if (done)
            closeWizard();
        return;
    }
    setStep(2);
    Text3->setFocus();
    // The second point defaults to the range maximum, and to the output at the maximum for a
    // system correction.
    Text3->setText(FieldCal_ShownTemperature(CurConf.InpMax));
    Text4->setText(SensorMode ? FieldCal_ShownTemperature(CurConf.InpMax) : SingleText(CurConf.OutMax));
    Command3->setText(LangErrCorr[8]);
    Label5->setText(pointCaption());
}

void FormErrorCorrection::Command3_Click()
{
    double x = 0, y = 0;
    if (!takeNumber(Text3, x) || !takeNumber(Text4, y))
        return;
    PointX2 = FieldCal_TypedTemperature(x);
    // Any non-zero result gets the same message.
    if (FieldCal_CheckSecondPoint(PointX1, PointX2) != 0) {
        platform::MsgBox(LangErrCorr[18], platform::Exclamation);
        return;
    }
    if (!takeObserved(Text4, PointX2, y, PointY2))
        return;
    SSPanel5->show();
    const bool done = Calc_ErrorCorrection();
    SSPanel5->hide();
    if (done)
        closeWizard();
}

bool FormErrorCorrection::Calc_ErrorCorrection()
{
    // The initialiser follows the field order of ErrorCorrectionPoints.
    const ErrorCorrectionPoints p{OnePoint, SensorMode, PointX1, PointY1, PointX2, PointY2};
    const ErrorCorrectionResult result = calvex::Calc_ErrorCorrection(p, Work);
    if (result != ErrorCorrectionResult::Done) {
        platform::MsgBox(ErrorCorrection_RefusalText(result), platform::Exclamation);
        return false;
    }
    // From here CurConf is the transmitter's configuration with the corrections: the write-back
    // offers to save it, and it stays when the wizard closes.
    editedConf.reset();
    Write_ErrorCorrection();
    return true;
}

bool FormErrorCorrection::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return QDialog::eventFilter(watched, event);
    // Selection is skipped while the dialog is hidden. It is queued so that it runs after the
    // focus change has finished.
    if (event->type() == QEvent::FocusIn && isVisible()) {
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter moves Text1 to Text2 to Command2 on tab 1, and Text3 to Text4 to Command3 on
            // tab 2.
            QWidget* next = box == Text1 ? static_cast<QWidget*>(Text2)
                            : box == Text2 ? static_cast<QWidget*>(Command2)
                            : box == Text3 ? static_cast<QWidget*>(Text4)
                                           : static_cast<QWidget*>(Command3);
            next->setFocus();
            // Returning true consumes the key, so the dialog never treats Enter as a button press.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Show_ErrorCorrection()
{
    // Form_Load runs on every show, so the texts, the options and step 0 are set afresh.
    FormErrorCorrection& w = g_wizard.Get();
    w.Form_Load();
    w.exec();
    // Unloads after exec returns, however the dialog was closed.
    g_wizard.Unload();
}

bool form_ErrorCorrection_Loaded() { return g_wizard.Loaded(); }
FormErrorCorrection* ErrorCorrection_Window() { return g_wizard.Ptr(); }
void Reset_FieldCalState() { g_wizard.Destroy(); }

} // namespace calvex
