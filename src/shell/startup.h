// Start-up and the end of the program: the main window's load sequence, the initialisation of
// settings, records, menus, texts and help file, the serial line set-up, the start dialog, the
// USB interface check and every way the program ends.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTimer;

namespace calvex {

class FormMain;

// True once the program has ended: no handler runs any more.
extern bool ProgramEnded;

// Ends the program at once: with shutdownUsb the USB interface is shut down first (when
// connected); the serial port is released, every window closes and the event loops end.
void End_Program(bool shutdownUsb);
// The user's way out (File > Exit, the tool bar's Exit, closing the main window): unsaved
// changes of the configuration are offered for saving first, then the program ends as
// End_Program(true). False when the user chose to stay.
bool Exit_Program();
// Replaces what ending does after the state is set (tests); nullptr: QCoreApplication::exit(0).
using ProgramExitFn = void (*)();
void Set_ProgramExit(ProgramExitFn exitFn);

// The hidden window that hosts the USB interface: only its caption matters (the identification
// text of the interface, and its interface text appended at start-up).
namespace form_Icon {
extern QString Caption;
void Form_Load();
} // namespace form_Icon

// The start dialog: product name and version, and OK. Hidden after OK, it stays loaded until the
// end; closing it ends the program.
class FormStart final : public QDialog {
    Q_OBJECT
public:
    explicit FormStart(QWidget* parent = nullptr);

    QLabel* LabelVer = nullptr;
    QLabel* Text1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QTimer* Timer1 = nullptr;

    void Form_Load();
    void cmdOK_Click();
    void Timer1_Timer();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void reject() override;
};

namespace form_Start {
// The start dialog of the run, or nullptr.
FormStart* Instance();
// Its caption and date label (kept while it does not exist).
void SetCaption(const QString& caption);
QString Caption();
void SetText1(const QString& text);
QString Text1();
} // namespace form_Start

namespace form_main {
// The load sequence of the main window: everything up to the first-run settings dialog.
void MDIForm_Load(FormMain& window);
// Closes and reopens the serial port of AppSettings.ComPort at "2400,N,8,2"; a port that does
// not open gives LangErr[84] and ComPort 0 in memory.
void Main_InitComm2400();
// The shutdown events. The query before the main window closes offers unsaved changes for
// saving first and is false when the user chose to stay; the others end the program at once.
bool MDIForm_QueryUnload();
void MDIForm_Unload();
void MDIForm_Terminate();
} // namespace form_main

// The initialisation of settings, records, menus, texts and the help file (part of the load).
void Main_Init();
// Sets the captions of the main window and the start dialog and the start dialog's date text.
void Set_MainCaptions();
// The USB interface check after the start dialog.
void Check_UsbInterface();

// Start-of-run state of start-up (the start dialog is closed and forgotten).
void Reset_Startup();
// Start-of-run state of all the shell's windows: start-up, menu and tool-bar states, input
// dialog and progress window.
void Reset_ShellWindows();

} // namespace calvex
