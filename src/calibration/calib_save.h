// The end of every completed basic calibration: the window that saves the results into the
// transmitter or drops them (second generation: Torn_WriteCalibration), saving only readings
// taken while every reply on the line was taken by its own request (Cal_ReadingsInStep), and the two
// first-generation save sequences. The sequences report
// through CalMsgAnswer: 0 after a pass that went through, 2 when the user gave up retrying.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;

namespace calvex {

// Shows the step's progress (" 0" .. " 92") while a save runs.
using CalibProgress = std::function<void(const QString&)>;

// Models 0 and 10: the constant block, the seven preset-slot groups and the standard working
// configuration, without read-back. A pass that fails asks whether to try again; every pass
// starts from the readings as they stood when the sequence started.
void Save_BasicCalib_Gen1A(const CalibProgress& progress);
// Every other first-generation model: the constant block and the standard working configuration,
// each written, read back and compared.
void Save_BasicCalib_Gen1B(const CalibProgress& progress);

class FormViewCalibTime final : public QDialog {
    Q_OBJECT
public:
    explicit FormViewCalibTime(QWidget* parent = nullptr);
    QPushButton* Command3D1 = nullptr; // Save
    QPushButton* Command3D3 = nullptr; // Cancel
    QLabel* Pnl_Rubrik = nullptr;
    QLabel* Pnl_Time = nullptr;
    void Command3D1_Click();
    void Command3D3_Click();

protected:
    // The window closes only through its two buttons.
    void reject() override {}

private:
    void Form_Load();
};

// Shows the save window modally with the caption; returns when it has closed.
void Show_ViewCalibTime(const QString& caption);
bool ViewCalibTime_Loaded();
FormViewCalibTime* ViewCalibTime_Window();

// Closes the window (start-of-run state).
void Reset_CalibSaveState();

} // namespace calvex
