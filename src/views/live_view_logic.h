// What the live views compute without a window: the state of a sample tick, the activity
// spinner, the sample-interval entry, and the texts and sizes of the input, input-and-output
// and sensor-status views.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace calvex {

// ---- the cycle every live view runs -----------------------------------------------------------
// What a sample tick does, from the freeze handshake's two flags.
enum class TickState {
    Polling, // read and draw
    Waiting, // the transfer has not started talking yet: nothing
    Frozen,  // a transfer runs: stand still, panel "Frozen"
    Reread,  // the transfer ended: read the configuration again, clear both flags, draw
};
TickState Tick_State(std::int16_t viewsFrozen, std::int16_t viewsReread);

// The spinner panel's text at a view's opening: LangText[114] & "... --", no blank in front.
QString Spinner_OpeningText();
// One spinner tick: counts `step` up (4 goes back to 0) and gives the panel's new text,
// " " & LangText[114] & "... --", "... \", "... |", "... /" for steps 1 to 4.
QString Spinner_Tick(int& step);

// The sample-interval dialog's entry for an interval in milliseconds: the seconds as a single
// in its shortest form (5, 3.5).
QString SampInterval_EntryText(std::int32_t ms);
// The checks of the dialog's OK: the first failing check's message, or the accepted interval
// in milliseconds (seconds x 1000, halves to the even neighbour). 3 and 60 are accepted.
struct SampIntervalResult {
    bool ok = false;
    QString message;   // when not ok
    std::int32_t ms = 0;
};
SampIntervalResult Check_SampInterval(const QString& entry);

// A number with exactly `decimals` decimals in the user's number format, no group separators
// (the "0.0" formats of the views and the log).
QString Fixed_Text(double value, int decimals);

// ---- input view -------------------------------------------------------------------------------
constexpr int kInputViewMinWidth = 3400;
constexpr int kInputViewMinHeight = 2200;
constexpr int kInputValueLeft = 420;

// The unit part of the caption; `unitText` is the view's unit text, which a resistance
// thermometer with a temperature linearisation sets to the degree sign of the setting.
QString InputView_UnitPart(QString& unitText);
// LangCtrlText[64] & unit part & " " & LangCtrlText[3] & ": " & the 15 characters of the tag.
QString InputView_Caption(QString& unitText);
// "???" for an invalid input, else the coarse display rounding in its shortest form.
QString InputView_ValueText();
// The alarm shown in place of the value: sensor break wins over low isolation (which counts
// only while the transmitter monitors the isolation).
std::optional<QString> LiveView_AlarmText();
// Font sizes (points) for a window of the given size in twips.
double InputView_ValueFont(int widthTwips, int heightTwips);
double InputView_AlarmFont(int widthTwips, int heightTwips);

// ---- input-and-output view --------------------------------------------------------------------
// The input label by input type and linearisation; nothing where the label stays as it is.
std::optional<QString> InpOut_InputLabel(const QString& inpUnitText);
// " Out of range" for an invalid input, else the coarse display rounding.
QString InpOut_InputValue();
QString InpOut_OutputLabel();
// The output cut down to hundredths, two decimals.
QString InpOut_OutputValue(double liveOutput);
// The terminal row: the label (nothing: unchanged) and the value.
struct TerminalRow {
    std::optional<QString> label;
    QString value;
};
TerminalRow InpOut_TerminalRow();

// ---- sensor-status view -----------------------------------------------------------------------
struct StatusViewTexts {
    QString sensor;        // Pnl_Sen2
    bool isolationShown;   // Pnl_Low, Pnl_Low2 shown and enabled
    QString isolationLabel; // Pnl_Low
    QString isolation;     // Pnl_Low2
    int heightTwips;       // 2200 with the isolation line, else 1600
};
StatusViewTexts StatusView_Texts();

} // namespace calvex
