// The frame and cycle every live view shares: the tool strip with the sample-interval and
// close buttons and the spinner panel, the sample timer Timer1 (5000 ms at every opening) and
// the spinner Timer2 (1000 ms), the opening with its set-up read, the sample tick that polls,
// waits, stands frozen or re-reads by the freeze handshake, the communication-error close, and
// the closing that gives the menus back. Each view fills in its reads and its drawing.
#pragma once

#include "core/command_state.h"

#include <QDialog>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>

class QLabel;
class QLineEdit;
class QToolButton;

namespace calvex {

// The interval carried into the sample-interval dialog and the accepted value back (ms), and
// whether the dialog was left without accepting one.
extern std::int32_t SampInterval;
extern std::int16_t SampIntervalCancelled;

// The live views' reads, first and second generation, chosen by ConnectedTransType (below 100,
// 100..199; from 200 on no read). Filled with the drivers' reads; tests may put in their own.
struct LiveReadPair {
    void (*gen1)() = nullptr;
    void (*gen2)() = nullptr;
};
void Run_LiveRead(const LiveReadPair& reads);

class LiveViewWindow : public QWidget {
    Q_OBJECT
public:
    LiveViewWindow(QWidget* parent, Mnu ownItem, Tb ownButton, int stripHeightTwips = 555);
    ~LiveViewWindow() override;

    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QLabel* SSPanel1 = nullptr;
    QToolButton* Cmd_Conf = nullptr;
    QToolButton* Cmd_Exit = nullptr;

    // The opening; false when the first show routine closed the view (no timer runs then).
    bool Form_Load();
    void Timer1_Timer();
    void Timer2_Timer();
    void Cmd_Conf_Click();
    void Cmd_Exit_Click();

    int SpinnerStep() const { return spinnerStep_; }
    bool IsClosing() const { return closing_; }

protected:
    // What each view fills in.
    virtual void PlaceWindow() = 0;
    virtual void SetUpRead() = 0;
    virtual void TickRead() = 0;
    virtual void UnitTexts() {}
    virtual void CaptionRoutine() {}
    // The view's own drawing of the live values (after the common part of the show routine).
    virtual void DrawValues() = 0;
    // The re-read tick; by default: spinner on, set-up read, unit texts, caption, flags cleared,
    // show routine.
    virtual void RereadTick();
    // Whether Timer2 starts with the opening (the sensor-status view runs it from creation).
    virtual bool SpinnerStartsAtOpening() const { return true; }
    // After the sample-interval dialog: the view's hidden box takes the focus, where it has one.
    virtual void FocusAfterInterval() {}
    // Whether the opening may go on (the gauge opens only under its View command's lock).
    virtual bool OpeningAllowed() const { return true; }
    // The end of every sample tick.
    virtual void AfterTick() {}

    // The common show routine: nothing when the own item is unchecked; on a communication error
    // one message, CommError cleared and the view closed (returns false); else the drawing.
    bool ShowRoutine();
    // Stretches the tool strip's lines and background to the window width.
    void StretchStrip();
    // Places the window in twips relative to the screen (centre by default) or the main window.
    void PlaceCentred(int widthTwips, int heightTwips, int twipsAbove);

    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    Mnu ownItem_;
    Tb ownButton_;

private:
    void Form_Unload();
    QWidget* strip_ = nullptr;
    int spinnerStep_ = 0;
    bool closing_ = false;
    bool unloaded_ = false;
    bool inTick_ = false;
};

// The sample-interval dialog: entry in seconds, OK with its checks, Cancel by any close.
class FormSampInterval final : public QDialog {
    Q_OBJECT
public:
    explicit FormSampInterval(QWidget* parent = nullptr);
    QToolButton* Cmd_OK = nullptr;
    QToolButton* Cmd_Cancel = nullptr;
    QLabel* Pnl_SampleInterval = nullptr;
    QLineEdit* Text1 = nullptr;
    void Cmd_OK_Click();
    void Cmd_Cancel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Shows the dialog modally for SampInterval; the results are SampInterval and
// SampIntervalCancelled.
void Show_SampInterval();

// The six View items and their tool-bar buttons, in the order the lock names them.
constexpr Mnu kViewItems[] = {Mnu::mnuVieInp, Mnu::mnuVieOut, Mnu::mnuVieGau,
                              Mnu::mnuVieLin, Mnu::mnuVieBar, Mnu::mnuVieSen};
constexpr Tb kViewButtons[] = {Tb::Cmd_VieInp, Tb::Cmd_VieInOut, Tb::Cmd_VieGau,
                               Tb::Cmd_VieLinp, Tb::Cmd_VieBarg, Tb::Cmd_VieSenS};
// Enables the six View items (the own item unchecked) and the six view buttons.
void Unlock_ViewCommands(Mnu ownItem);

void Reset_LiveViewState();

} // namespace calvex
