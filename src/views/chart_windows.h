// The chart recorder: its settings dialog, the chart window with its painted chart area, and
// the graph properties dialog.
#pragma once

#include "dialogs/window_holder.h"
#include "views/chart_model.h"

#include <QDateTime>
#include <QDialog>
#include <QFont>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollBar;
class QToolButton;

namespace calvex {

// A time label's text: the time of day over the date, as the system writes them.
QString Chart_TimeStamp(const QDateTime& when);
// The width in pixels of every time label under the chart: the widest a text may be so that no
// two neighbouring labels' texts come closer than a few pixels.
int Chart_TimeLabelRoom();
// Where time label k (0 the newest, at the right, to 5 the oldest) stands in the window.
QRect Chart_TimeLabelRect(int k);
// Their font: bold, 8.25 point, or the largest size down to 6 point at which the widest time and
// date of the user's locale fit that width.
QFont Chart_TimeLabelFont();

// The chart area: the fixed grid and the two traces of the frame it is given.
class ChartWidget final : public QWidget {
    Q_OBJECT
public:
    explicit ChartWidget(QWidget* parent);
    void SetFrame(const ChartFrame& frame);
    const ChartFrame& Frame() const { return frame_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ChartFrame frame_;
};

class FormViewLineprinter final : public QWidget {
    Q_OBJECT
public:
    explicit FormViewLineprinter(QWidget* parent);
    ~FormViewLineprinter() override;

    ChartModel Model;
    QTimer* Timer1 = nullptr;
    QScrollBar* Scroll1 = nullptr;
    QToolButton* Cmd_Left = nullptr;
    QToolButton* Cmd_Right = nullptr;
    QToolButton* Cmd_Pause = nullptr;
    QToolButton* Cmd_Play = nullptr;
    QToolButton* Cmd_Graph = nullptr;
    QToolButton* Cmd_Exit = nullptr;
    QLabel* Lbl_Info = nullptr;
    QLabel* Pnl_LastInp = nullptr;
    ChartWidget* Pnl_Chart = nullptr;
    std::array<QLabel*, 12> Lbl_YAxis{};
    std::array<QLabel*, 12> Lbl_Output{};
    std::array<QLabel*, 6> Lbl_XAxis{};
    QLineEdit* Text1 = nullptr;

    void Form_Load();
    void ViewLin_UpDateScreen();
    void PrintGraph(std::int32_t index);
    void UpdateYAxis();
    void Timer1_Timer();
    void Cmd_Left_Click();
    void Cmd_Right_Click();
    void Cmd_Pause_Click();
    void Cmd_Play_Click();
    void Cmd_Graph_Click();
    void Cmd_Exit_Click();
    // Whether the log still takes lines (a failed write stops it for this chart).
    bool LogWorking() const { return logWorking_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void SetUpRead();
    void UnitRule();
    void WriteLog(const QString& text);
    void ShowInfo(const QString& separator);
    void SyncScroll();
    void Form_Unload();
    bool unloaded_ = false;
    bool inTick_ = false;
    bool logWorking_ = true;
    bool syncing_ = false;
};

// The settings dialog that comes before the chart.
class FormLogInpConf final : public QDialog {
    Q_OBJECT
public:
    explicit FormLogInpConf(QWidget* parent);
    QToolButton* Cmd_OK = nullptr;
    QToolButton* Cmd_Cancel = nullptr;
    QLineEdit* Txt_FileName = nullptr;
    QToolButton* Cmd_ChoseFile = nullptr;
    QCheckBox* Chk_InputSignal = nullptr;
    QCheckBox* Chk_OutputSignal = nullptr;
    QRadioButton* Opt_Append = nullptr;
    QRadioButton* Opt_Over = nullptr;
    QLineEdit* Txt_SampInt = nullptr;
    QComboBox* Cmb_PaperSpeed = nullptr;
    bool Accepted = false;

    void Cmd_OK_Click();
    void Cmd_ChoseFile_Click();
    void Chk_InputSignal_Click();
    void Chk_OutputSignal_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void Form_Unload();
    bool unloaded_ = false;
};

// The graph properties dialog of a running chart.
class FormLineprinterConfig final : public QDialog {
    Q_OBJECT
public:
    FormLineprinterConfig(QWidget* parent, FormViewLineprinter& chart);
    QToolButton* SSCommand2 = nullptr; // OK
    QToolButton* Cmd_Cancel = nullptr;
    QComboBox* Cmb_PaperSpeed = nullptr;
    QLineEdit* Text3 = nullptr; // interval
    QLineEdit* Text4 = nullptr; // axis maximum
    QLineEdit* Text5 = nullptr; // axis minimum
    void SSCommand2_Click();
    void Cmb_PaperSpeed_Click(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FormViewLineprinter& chart_;
};

WindowHolder<FormViewLineprinter>& ViewLineprinterWindow();
WindowHolder<FormLogInpConf>& LogInpConfWindow();

// View > Chart recorder.
void Toggle_ViewLineprinter();
// The settings dialog shown by itself (the hidden Log menu).
void Show_LogInpConf();

} // namespace calvex
