#include "shell/startup.h"

#include "calibration/force_output.h"
#include "gen2/cust_table.h"
#include "link/frames.h"
#include "link/memory_image.h"
#include "platform/platform.h"
#include "platform/serial_port.h"
#include "platform/usb_adapter.h"
#include "shell/about_box.h"
#include "shell/commands.h"
#include "shell/help_window.h"
#include "core/file_commands.h"
#include "dialogs/input_dialog.h"
#include "editor/form_editconf.h"
#include "core/lang_tables.h"
#include "core/language.h"
#include "shell/main_window.h"
#include "core/password.h"
#include "core/settings.h"
#include "core/settings_actions.h"
#include "core/default_texts.h"
#include "shell/settings_dialog.h"
#include "dialogs/status_indicator.h"
#include "dialogs/window_holder.h"
#include "core/shared_state.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QGuiApplication>
#include <QPushButton>
#include <QTimer>

namespace calvex {

bool ProgramEnded = false;

namespace {

ProgramExitFn g_exit = nullptr;
WindowHolder<FormStart> g_start;
QString g_startCaption;
QString g_startText1;

constexpr int kStartWidthTwips = 7320;
constexpr int kStartHeightTwips = 4920;
constexpr int kTimer1Ms = 5000;

// Closes every open dialog (their modal loops end) and hides the other windows.
void closeAllWindows()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    for (int round = 0; round < 8; ++round) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            break;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(QDialog::Rejected);
        else
            modal->hide();
    }
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (!w->isVisible())
            continue;
        if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->done(QDialog::Rejected);
        else
            w->hide();
    }
}

} // namespace

void Set_ProgramExit(ProgramExitFn exitFn) { g_exit = exitFn; }

void End_Program(bool shutdownUsb)
{
    if (ProgramEnded)
        return;
    if (shutdownUsb) {
        platform::UsbAdapter& usb = platform::usbAdapter();
        if (usb.Connected()) {
            usb.Close();
            usb.ShutDown();
        }
    }
    ProgramEnded = true;
    platform::serialPort().Close();
    closeAllWindows();
    if (g_exit)
        g_exit();
    else
        QCoreApplication::exit(0);
}

bool Exit_Program()
{
    if (!ProgramEnded && !Offer_SaveBeforeExit())
        return false;
    End_Program(true);
    return true;
}

// ---- form_Icon --------------------------------------------------------------------------------

namespace form_Icon {
QString Caption;
void Form_Load() { Caption = platform::usbAdapter().IdentificationText(); }
} // namespace form_Icon

// ---- start dialog -----------------------------------------------------------------------------

FormStart::FormStart(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_Start"));
    // No control box and no close button: window managers put their buttons on any title bar
    // that the toolkit gives them, so the dialog has none and draws its own fixed border.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(Twips(kStartWidthTwips), Twips(kStartHeightTwips));
    QFont system(QStringLiteral("System"));
    system.setPointSizeF(9.75);
    system.setBold(true);
    setFont(system);

    LabelVer = new QLabel(this);
    LabelVer->setObjectName(QStringLiteral("LabelVer"));
    LabelVer->setTextFormat(Qt::PlainText);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(14.25);
    tahoma.setBold(true);
    LabelVer->setFont(tahoma);
    LabelVer->setAttribute(Qt::WA_TranslucentBackground);
    LabelVer->move(Twips(2040), Twips(3000));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(Twips(5760), Twips(3360), Twips(1095), Twips(495));
    cmdOK->setDefault(true);

    // The date text lies below the visible area.
    Text1 = new QLabel(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setTextFormat(Qt::PlainText);
    Text1->setAlignment(Qt::AlignCenter);
    Text1->setGeometry(Twips(4200), Twips(5040), Twips(2745), Twips(330));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kTimer1Ms);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &FormStart::Timer1_Timer);
    connect(cmdOK, &QPushButton::clicked, this, &FormStart::cmdOK_Click);

    setWindowTitle(g_startCaption);
    Text1->setText(g_startText1);
}

void FormStart::Form_Load()
{
    LabelVer->setText(EditionStrings.ProductName + QLatin1Char(' ') + EditionStrings.AppVersion);
    LabelVer->adjustSize();
    Timer1->start();
    if (FormMain* w = MainWindow()) {
        w->showMaximized();
        // Centred over the maximised main window, which the window manager has not sized yet:
        // over the free area of its screen, where it will lie.
        const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            const QRect area = screen->availableGeometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
    }
}

void FormStart::cmdOK_Click()
{
    if (ProgramEnded)
        return;
    if (FormMain* w = MainWindow())
        w->SetInputEnabled(true);
    // Hiding ends the modal wait of the start-up; the dialog stays loaded.
    done(QDialog::Accepted);
    const bool passed = Check_Password();
    InputCancelled = PasswordCancelled;
    if (passed && !ProgramEnded)
        Show_EditConf();
}

void FormStart::Timer1_Timer()
{
    Timer1->stop();
    platform::SetBusy(false);
    form_main::SetMouseTo0();
}

void FormStart::closeEvent(QCloseEvent* event)
{
    // Closing or unloading the start dialog ends the program at once.
    event->accept();
    End_Program(false);
}

void FormStart::reject()
{
    // No Cancel button: Esc does nothing.
}

void FormStart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Paint_Backdrop(p, QRect(0, 0, width(), Twips(2800)), EditionStrings.ProductName);
    // The fixed border.
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

namespace form_Start {
FormStart* Instance() { return g_start.Ptr(); }
void SetCaption(const QString& caption)
{
    g_startCaption = caption;
    if (FormStart* s = g_start.Ptr())
        s->setWindowTitle(caption);
}
QString Caption() { return g_startCaption; }
void SetText1(const QString& text)
{
    g_startText1 = text;
    if (FormStart* s = g_start.Ptr())
        s->Text1->setText(text);
}
QString Text1() { return g_startText1; }
} // namespace form_Start

// ---- start-up ---------------------------------------------------------------------------------

void Set_MainCaptions()
{
    form_main::SetCaption(EditionStrings.ProductName);
    form_Start::SetCaption(EditionStrings.ProductName);
    form_Start::SetText1(LangCaption[19]);
}

void Main_Init()
{
    Init_SensorLimits();
    CurConf.CustNoOfPairs = 40;
    ForceMinutes = 0;

    // mnuPolyFil stays hidden and mnuFil shown: hidden menus never reach the screen.
    Set_MenuEnabled(Mnu::mnuFieldCal, false);
    Set_ToolEnabled(Tb::Cmd_FieldCal2, true);
    for (Mnu m : {Mnu::mnuPriPC, Mnu::mnuPriLPC, Mnu::mnuFilSav, Mnu::mnuFilSas})
        Set_MenuEnabled(m, false);
    Set_ToolEnabled(Tb::Cmd_Save, false);

    CommError = 0;
    Read_Settings();
    // Without a default configuration file the start-up record is what counts as saved, so
    // nothing is offered for saving until the user edits something.
    if (!Load_DefaultConf())
        DefConf = CurConf;
    Get_CustLinEnds();
    Load_Language(AppSettings.Language);
    Init_Edition();

    // Any value but 1 means 60 Hz and degF, in memory only.
    Apply_MainsFrequency(AppSettings.FiftyHz == 1, false);
    Apply_TemperatureUnit(AppSettings.TemperatureUnit == 1, false);

    Set_MainCaptions();
    Choose_HelpFile(AppSettings.Language);
}

namespace form_main {

void Main_InitComm2400()
{
    platform::SerialPort& port = platform::serialPort();
    if (port.IsOpen())
        port.Close();
    // 0 and numbers outside 1..15 leave the port closed without a message. A refusal leaves
    // 0 in memory only: the stored port is tried again at the next start.
    if (AppSettings.ComPort >= 1 && AppSettings.ComPort <= 15) {
        if (!Select_SerialPort(PortChoice{AppSettings.ComPort, LangErr[84], false, false}))
            return;
    }
    platform::DoEvents();
}

void MDIForm_Load(FormMain& window)
{
    ToolbarOff = 0;
    Clear_Images();
    Init_Edition();
    platform::SetDefaultCaption(EditionStrings.ProductName);
    Install_PasswordPrompt();
    Install_MainWindowSinks();
    Main_Init();
    Main_InitComm2400();
    if (ProgramEnded)
        return;
    window.SetInputEnabled(false);
    window.ShowToolBar();
    Set_ToolTips();

    FormStart& start = g_start.Get();
    start.Form_Load();
    start.exec();
    if (ProgramEnded)
        return;
    // The start dialog's OK enables the window; make sure it does whatever closed the dialog.
    window.SetInputEnabled(true);

    form_Icon::Form_Load();
    Check_UsbInterface();
    if (ProgramEnded)
        return;
    if (AppSettings.FirstTime)
        Show_SettingsDialog();
    if (ProgramEnded)
        return;
    Clear_PolyTexts();
}

bool MDIForm_QueryUnload() { return Exit_Program(); }
void MDIForm_Unload() { End_Program(true); }
void MDIForm_Terminate() { End_Program(true); }

} // namespace form_main

void Check_UsbInterface()
{
    platform::UsbAdapter& usb = platform::usbAdapter();
    if (usb.Connected()) {
        // Restarts the interface's search for a transmitter.
        usb.Close();
        const QString refusal = usb.Restart();
        if (!refusal.isEmpty())
            platform::MsgBox(QString::fromUtf8(deftext::kUsbRestartFailed) + QStringLiteral("\n\n") + refusal,
                             platform::Exclamation);
        form_Icon::Caption = form_Icon::Caption + QLatin1Char(' ') + usb.InterfaceText();
        return;
    }
    platform::MsgBox(QStringLiteral("USB interface is not connected. Please connect Interface and restart program"),
                     platform::OkOnly);
}

void Reset_Startup()
{
    ProgramEnded = false;
    form_Icon::Caption.clear();
    g_startCaption.clear();
    g_startText1.clear();
    g_start.Destroy();
}

} // namespace calvex

namespace calvex {

void Reset_ShellWindows()
{
    Reset_AboutBox();
    Reset_SettingsDialog();
    Reset_InputDialog();
    Reset_StatusIndicator();
    Reset_HelpWindow();
    Reset_Startup();
    Reset_MainWindowState();
}

} // namespace calvex
