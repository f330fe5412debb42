// form_ErrorCorrection: the field-calibration wizard. Tab 0 chooses one or two points and a
// sensor or system correction; Next reads the transmitter's configuration into CurConf; tab 1
// takes the first point, tab 2 the second; Finish computes the corrections, adds them to the
// configuration's sensor errors and writes it back. Only the buttons move between the tabs.
// A wizard that closes without computing a correction (Cancel, the close box, Escape, an input
// that has no temperature to correct) gives CurConf back as it was before Next: the edited
// configuration, its file name and whether it was saved.
#pragma once

#include "calibration/error_correction.h"
#include "core/shared_state.h"

#include <QDialog>
#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QFrame;

namespace calvex {

class FormErrorCorrection final : public QDialog {
    Q_OBJECT
public:
    explicit FormErrorCorrection(QWidget* parent = nullptr);

    // Flags and points (members start at zero when the window is loaded).
    std::int16_t OnePoint = 0;
    std::int16_t SensorMode = 0;
    std::uint8_t CurStep = 0;
    float PointX1 = 0, PointY1 = 0, PointX2 = 0, PointY2 = 0;
    ErrorCorrectionWork Work; // the working values of the last computation

    QTabWidget* SSTab1 = nullptr;
    QPushButton* Cmd_Cancel = nullptr;
    QLabel* SSPanel5 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option5 = nullptr;
    QRadioButton* Option6 = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* SSPanel1 = nullptr;
    QLabel* SSPanel2 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* Command2 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* SSPanel3 = nullptr;
    QLabel* SSPanel4 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label6 = nullptr;
    QPushButton* Command3 = nullptr;
    QFrame* Line1 = nullptr;
    QFrame* Line2 = nullptr;
    QFrame* Line3 = nullptr;
    QFrame* Line4 = nullptr;

    void Form_Load();
    void Cmd_Cancel_Click();
    void Option1_Click();
    void Option2_Click();
    void Option5_Click();
    void Option6_Click();
    void SSTab1_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    // Computes the corrections into CurConf and writes them back; false (after its message) when
    // the points give no correction: CurConf unchanged, nothing written.
    bool Calc_ErrorCorrection();
    // Cancel, the close box and Escape.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setStep(int step);
    void closeWizard();
    QString pointCaption() const;
    bool takeNumber(QLineEdit* box, double& value);
    // The observed value typed (degF converted for a sensor correction) into y when a correction
    // can follow from it at the actual temperature x; otherwise the refusal, the focus on the box
    // and false.
    bool takeObserved(QLineEdit* box, float x, double typed, float& y);
    // Puts back the configuration that Next replaced, once; nothing after a correction ran.
    void restoreEditedConf();
    std::optional<TransConfRecord> editedConf; // CurConf as it was before Next read the transmitter
};

// Loads the wizard and shows it modally; it is unloaded when it closes.
void Show_ErrorCorrection();
bool form_ErrorCorrection_Loaded();
FormErrorCorrection* ErrorCorrection_Window();
// Start-of-run state: the wizard unloaded.
void Reset_FieldCalState();

} // namespace calvex
