/*
 * Runs the frame and cycle shared by every live view. The constructor lays out the strip, the two
 * buttons, the spinner panel and the two timers. Form_Load does the set-up read and starts the
 * timers, and each Timer1 tick picks polling, waiting, frozen or re-read from Tick_State. A close
 * goes through closeEvent to a single Form_Unload, which stops the timers, gives back the View
 * commands and clears LiveViewOpen. The sample-interval dialog trades its input and result with
 * Cmd_Conf_Click only through the two globals below.
 */
#include "views/live_view.h"
#include "link/exchange_guard.h"

#include "core/command_locks.h"
#include "core/lang_tables.h"
#include "core/shared_state.h"
#include "dialogs/dialog_parts.h"
#include "dialogs/window_holder.h"
#include "link/frames.h"
#include "link/identify.h"
#include "platform/platform.h"
#include "views/live_view_logic.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace calvex {

// Cmd_Conf_Click puts the current Timer1 interval here before the dialog opens, and the dialog
// writes back the accepted value in milliseconds.
std::int32_t SampInterval = 0;
// 0 means OK accepted a value; -1 means the dialog was left any other way, so the old interval
// stays.
std::int16_t SampIntervalCancelled = 0;

// A generation with no read set (a null pointer) does nothing, and a model that is neither first
// nor second generation runs no read at all.
void Run_LiveRead(const LiveReadPair& reads)
{
    const int model = ConnectedTransType;
    if (TransTypeCode::IsGen1(model)) {
        if (reads.gen1)
            reads.gen1();
    } else if (TransTypeCode::IsGen2(model)) {
        if (reads.gen2)
            reads.gen2();
    }
}

// Enables all six items and buttons, the view's own included, and unchecks only its own item.
void Unlock_ViewCommands(Mnu ownItem)
{
    Set_MenuChecked(ownItem, false);
    for (Mnu m : kViewItems)
        Set_MenuEnabled(m, true);
    for (Tb b : kViewButtons)
        Set_ToolEnabled(b, true);
}

void Reset_LiveViewState()
{
    SampInterval = 0;
    SampIntervalCancelled = 0;
}

// ---- the frame --------------------------------------------------------------------------------

LiveViewWindow::LiveViewWindow(QWidget* parent, Mnu ownItem, Tb ownButton, int stripHeightTwips)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      ownItem_(ownItem), ownButton_(ownButton)
{
    // The window is not deleted by Qt on close; closeEvent queues deleteLater itself, after
    // Form_Unload has run.
    setAttribute(Qt::WA_DeleteOnClose, false);
    Keep_NormalState(this);
    auto* strip = new QFrame(this);
    strip_ = strip;
    strip_->setObjectName(QStringLiteral("Shape1"));
    strip->setFrameShape(QFrame::StyledPanel);
    strip_->setAutoFillBackground(true);
    strip_->setBackgroundRole(QPalette::Button);
    // The strip first takes the width the window has now; resizeEvent widens it through
    // StretchStrip.
    strip_->setGeometry(0, 0, width(), Twips(stripHeightTwips));
    Cmd_Conf = Picture_Button(this, "Cmd_Conf", QStyle::SP_FileDialogDetailedView);
    Cmd_Conf->move(Twips(105), Twips(60));
    Cmd_Exit = Picture_Button(this, "Cmd_Exit", QStyle::SP_DialogCloseButton);
    Cmd_Exit->move(Twips(630), Twips(60));
    SSPanel1 = new QLabel(this);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    SSPanel1->setFrameShape(QFrame::Panel);
    SSPanel1->setFrameShadow(QFrame::Sunken);
    SSPanel1->setTextFormat(Qt::PlainText);
    SSPanel1->setGeometry(0, Twips(75), Twips(1485), Twips(315));
    Timer1 = new QTimer(this);
    Timer1->setInterval(5000);
    Timer2 = new QTimer(this);
    Timer2->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &LiveViewWindow::Timer1_Timer);
    connect(Timer2, &QTimer::timeout, this, &LiveViewWindow::Timer2_Timer);
    connect(Cmd_Conf, &QToolButton::clicked, this, &LiveViewWindow::Cmd_Conf_Click);
    connect(Cmd_Exit, &QToolButton::clicked, this, &LiveViewWindow::Cmd_Exit_Click);
}

// If closeEvent already unloaded the view, unloaded_ makes this call do nothing.
LiveViewWindow::~LiveViewWindow() { Form_Unload(); }

void LiveViewWindow::StretchStrip()
{
    strip_->setGeometry(0, 0, width(), strip_->height());
}

// For example, with a 1920x1040 available area at the origin and a 600x400 window, x is 660 and y
// is 320 minus twipsAbove in pixels. Without a primary screen the window is only resized.
void LiveViewWindow::PlaceCentred(int widthTwips, int heightTwips, int twipsAbove)
{
    resize(Twips(widthTwips), Twips(heightTwips));
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect r = screen->availableGeometry();
    move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2 - Twips(twipsAbove));
}

void LiveViewWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    StretchStrip();
}

bool LiveViewWindow::Form_Load()
{
    closing_ = false;
    unloaded_ = false;
    // unloaded_ is set before close(), so the Form_Unload inside closeEvent returns at once and
    // LiveViewOpen and the View commands are left as they were.
    if (!OpeningAllowed()) {
        unloaded_ = true;
        closing_ = true;
        close();
        return false;
    }
    LiveViewOpen = -1;
    Update_CommandLocks();
    PlaceWindow();
    StretchStrip();
    // No sample tick may fire while the set-up read runs; Timer1 starts again only after the first
    // show routine has passed.
    Timer1->stop();
    platform::SetBusy(true);
    Cmd_Conf->setToolTip(Plain_ToolTip(LangText[14]));
    Cmd_Exit->setToolTip(Plain_ToolTip(LangText[15]));
    SSPanel1->setText(Spinner_OpeningText());
    SetUpRead();
    UnitTexts();
    CaptionRoutine();
    platform::SetBusy(false);
    form_main::SetMouseTo0();
    if (!ShowRoutine())
        return false;
    Timer1->start();
    if (SpinnerStartsAtOpening())
        Timer2->start();
    return true;
}

bool LiveViewWindow::ShowRoutine()
{
    // Returns true in these cases too: nothing is drawn, but the view has not been closed here.
    if (closing_ || !Menu_Checked(ownItem_))
        return true;
    if (CommError != 0) {
        // The sample timer is held while the message is open, so one error gives one message.
        Timer1->stop();
        Timer2->stop();
        platform::MsgBox(Comm_ErrorText(), platform::Exclamation);
        CommError = 0;
        close();
        return false;
    }
    DrawValues();
    return true;
}

// Timer2 starts again because the frozen state stopped it; both handshake flags are cleared before
// the show routine draws the fresh values.
void LiveViewWindow::RereadTick()
{
    Timer2->start();
    SetUpRead();
    UnitTexts();
    CaptionRoutine();
    ViewsFrozen = 0;
    ViewsReread = 0;
    ShowRoutine();
}

void LiveViewWindow::Timer1_Timer()
{
    // A tick never runs inside another (the reads yield to the event loop); a view that is
    // closing, or whose View item is no longer checked, reads nothing more.
    if (inTick_ || closing_ || !Menu_Checked(ownItem_))
        return;
    // Another piece of work holds the link (a transfer, an identification): skip this turn.
    if (ExchangeRunning())
        return;
    // Cleared after the switch; a tick that re-enters through the event loop while the reads run
    // returns at the first check.
    inTick_ = true;
    switch (Tick_State(ViewsFrozen, ViewsReread)) {
    case TickState::Polling:
        TickRead();
        ShowRoutine();
        break;
    case TickState::Waiting:
        break;
    case TickState::Frozen:
        Timer2->stop();
        SSPanel1->setText(LangText[115]);
        break;
    case TickState::Reread:
        RereadTick();
        break;
    }
    inTick_ = false;
    // Skipped when the tick closed the view, for example through a communication error in
    // ShowRoutine.
    if (!closing_)
        AfterTick();
}

void LiveViewWindow::Timer2_Timer()
{
    if (closing_ || !Menu_Checked(ownItem_))
        return;
    // Replaces the panel text each second with Spinner_Tick's text for the current step.
    SSPanel1->setText(Spinner_Tick(spinnerStep_));
}

void LiveViewWindow::Cmd_Conf_Click()
{
    // The timer stays stopped while the modal dialog is open, so no sample is taken during it.
    Timer1->stop();
    SampInterval = Timer1->interval();
    Show_SampInterval();
    // The view may have been closed while the dialog was open; it is then left stopped.
    if (closing_)
        return;
    // On cancel the old interval stays; an accepted 2.5 s arrives here as 2500 ms, provided
    // Check_SampInterval gives milliseconds.
    if (SampIntervalCancelled == 0)
        Timer1->setInterval(SampInterval);
    Timer1->start();
    FocusAfterInterval();
}

void LiveViewWindow::Cmd_Exit_Click()
{
    // Set before close() so the timer handlers stop at once, even before closeEvent runs.
    closing_ = true;
    close();
}

void LiveViewWindow::closeEvent(QCloseEvent* event)
{
    closing_ = true;
    Form_Unload();
    // The close is never refused; the window is deleted on a later event-loop turn.
    event->accept();
    deleteLater();
}

void LiveViewWindow::Form_Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    closing_ = true;
    Timer1->stop();
    // Both timers are stopped, and their intervals are set to 0.
    Timer1->setInterval(0);
    Timer2->stop();
    Timer2->setInterval(0);
    Unlock_ViewCommands(ownItem_);
    // LiveViewOpen is cleared before Update_CommandLocks, so the locks are worked out for a state
    // with no live view open.
    LiveViewOpen = 0;
    Update_CommandLocks();
}

// ---- sample-interval dialog -------------------------------------------------------------------

FormSampInterval::FormSampInterval(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("form_SampInterval"));
    Keep_NormalState(this);
    setFixedSize(Twips(4515), Twips(1275));
    Cmd_OK = Picture_Button(this, "Cmd_OK", QStyle::SP_DialogOkButton);
    Cmd_OK->move(Twips(105), Twips(60));
    Cmd_Cancel = Picture_Button(this, "Cmd_Cancel", QStyle::SP_DialogCancelButton);
    Cmd_Cancel->move(Twips(630), Twips(60));
    QFrame* line = Etched_Line(this);
    line->setGeometry(0, Twips(525), width(), 2);
    Pnl_SampleInterval = new QLabel(this);
    Pnl_SampleInterval->setObjectName(QStringLiteral("Pnl_SampleInterval"));
    Pnl_SampleInterval->setTextFormat(Qt::PlainText);
    Pnl_SampleInterval->setFrameShape(QFrame::Panel);
    Pnl_SampleInterval->setFrameShadow(QFrame::Raised);
    Pnl_SampleInterval->setGeometry(Twips(120), Twips(660), Twips(4275), Twips(480));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    QFont bold = Text1->font();
    bold.setBold(true);
    Text1->setFont(bold);
    Text1->setGeometry(Twips(3120), Twips(720), Twips(1215), Twips(360));
    // Lets eventFilter select the text each time the entry gets the focus again.
    Text1->installEventFilter(this);
    connect(Cmd_OK, &QToolButton::clicked, this, &FormSampInterval::Cmd_OK_Click);
    connect(Cmd_Cancel, &QToolButton::clicked, this, &FormSampInterval::Cmd_Cancel_Click);
    connect(Text1, &QLineEdit::returnPressed, this, &FormSampInterval::Cmd_OK_Click);

    // Opening.
    SampIntervalCancelled = 0;
    Text1->setText(SampInterval_EntryText(SampInterval));
    Place_AboveCentre(this, 500);
    setWindowTitle(LangText[85]);
    Cmd_Cancel->setToolTip(Plain_ToolTip(LangText[15]));
    Pnl_SampleInterval->setText(QStringLiteral(" ") + LangText[85] + QStringLiteral("(s):"));
    // Any close other than OK counts as cancelled.
    SampIntervalCancelled = -1;
    // The entry takes the keys from the start, its text selected: typing replaces it and Enter
    // accepts it.
    Text1->setFocus(Qt::OtherFocusReason);
    Text1->selectAll();
}

void FormSampInterval::Cmd_OK_Click()
{
    // A rejected entry keeps the dialog open with the text selected for retyping, and SampInterval
    // is not changed.
    const SampIntervalResult r = Check_SampInterval(Text1->text());
    if (!r.ok) {
        platform::MsgBox(r.message, platform::Information);
        Text1->setFocus();
        Text1->selectAll();
        return;
    }
    SampInterval = r.ms;
    SampIntervalCancelled = 0;
    accept();
}

void FormSampInterval::Cmd_Cancel_Click()
{
    // Cancel and every other close leave SampInterval as it came in.
    SampIntervalCancelled = -1;
    reject();
}

bool FormSampInterval::eventFilter(QObject* watched, QEvent* event)
{
    // isVisible leaves out the focus set in the constructor; selectAll is queued for the next
    // event-loop turn so it runs after Qt has finished handling the focus change (a mouse click
    // would otherwise move the cursor and drop the selection).
    if (watched == Text1 && event->type() == QEvent::FocusIn && isVisible())
        QTimer::singleShot(0, Text1, &QLineEdit::selectAll);
    return QDialog::eventFilter(watched, event);
}

void Show_SampInterval()
{
    // The dialog lives on the stack and exec blocks until it closes; the caller reads the result
    // from the two globals.
    FormSampInterval dialog(MainWindowWidget());
    dialog.exec();
}

} // namespace calvex
