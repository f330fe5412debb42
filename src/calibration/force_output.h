// Forced output ("instrument calibration"): the command that makes the connected transmitter
// drive its output to set currents whatever its input. A first-generation transmitter is told
// to force its output for a number of minutes and runs that by itself; a second-generation one
// is driven by form_ForceTorn, which holds a fixed current or steps through a low, middle, high,
// middle test pattern for as long as it is open and releases the output when it closes.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;
class QToolButton;
class QFrame;

namespace calvex {

// CInt of ForceMinutesValue (halves to even), the minutes typed in whole; the confirmation
// names the time sent (Ulvo_ForceQuarterMinutes), which can have a fraction.
extern std::int16_t ForceMinutes;

// The command of Miscellaneous > Force output and of the tool-bar button: password,
// identification, closing the polling views, then the minutes dialog (first generation) or
// form_ForceTorn (second generation). A transmitter that already forces its output is offered
// to quit that mode.
void Run_ForceOutput();

// What the minutes dialog makes of its raw text: a number 0..30 (single precision), or the
// message that asks again (LangErr[60] not a number, LangErr[59] out of range).
struct ForceMinutesEntry {
    bool ok = false;
    float minutes = 0;
    QString message;
};
ForceMinutesEntry Parse_ForceMinutes(const QString& rawText);

// The output DAC count of a current in mA from the transmitter's counts at 4 and 20 mA, rounded
// halves to even (Torn_ForceOutput keeps it within the two data bytes).
std::int32_t Force_DacCount(double milliAmps, std::int32_t dac4, std::int32_t dac20);

// Indicator tops (twips) of the pattern levels.
inline constexpr int kIndicatorLowTop = 3930;
inline constexpr int kIndicatorMidTop = 3500;
inline constexpr int kIndicatorHighTop = 3080;

class FormForceTorn final : public QDialog {
    Q_OBJECT
public:
    explicit FormForceTorn(QWidget* parent = nullptr);

    QToolButton* Cmd_Force = nullptr;
    QToolButton* Cmd_Exit = nullptr;
    QRadioButton* Opt_Fixed = nullptr;
    QRadioButton* Opt_Pattern = nullptr;
    QLineEdit* Txt_OutFixed = nullptr;
    QLineEdit* Txt_HighOut = nullptr;
    QLineEdit* Txt_MidOut = nullptr;
    QLineEdit* Txt_LowOut = nullptr;
    QLineEdit* Txt_Period = nullptr;
    QLabel* Lbl_Sec = nullptr;
    QLabel* Pnl_Indicator = nullptr;
    QTimer* Timer1 = nullptr;
    QFrame* Line1 = nullptr;
    QFrame* Line2 = nullptr;
    QFrame* Line3 = nullptr;
    QFrame* Line4 = nullptr;

    // DAC counts of the pattern levels and the level being output (0 low, 1 and 3 middle, 2 high).
    std::int32_t PatternLowDac = 0;
    std::int32_t PatternMidDac = 0;
    std::int32_t PatternHighDac = 0;
    std::int16_t PatternStep = 0;

    // Places the window, sets its texts and reads the output's calibration counts. False when
    // the transmitter could not be read: the communication error was shown and the window is
    // unloaded (the release frame went out); nothing is ever forced from counts not read now.
    bool Form_Load();
    void Cmd_Force_Click();
    void Cmd_Exit_Click();
    void Timer1_Timer();
    void Txt_OutFixed_GotFocus();
    void Txt_HighOut_GotFocus();
    void Txt_MidOut_GotFocus();
    void Txt_LowOut_GotFocus();
    void Txt_Period_GotFocus();

    // Every close (Exit, the title bar, Esc) ends here: the timer stops and the release frame
    // goes out before the window closes; while a frame is on its way the close waits for it.
    void done(int result) override;
    bool Unloaded() const { return unloaded_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Unload();
    void showLevel(int top);
    void selectAllOnFocus(QLineEdit* box);
    bool unloaded_ = false;
};

// The window, loaded (hidden) when it is not loaded.
FormForceTorn& form_ForceTorn();
bool form_ForceTorn_Loaded();
// Loads the window and shows it modally; returns when it has closed (at once when its load
// failed).
void Show_ForceTorn();

// Start-of-run state: ForceMinutes 0, the window unloaded.
void Reset_ForceOutputState();

} // namespace calvex
