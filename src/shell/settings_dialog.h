// form_Misc, the settings dialog: language, serial port, temperature unit, mains frequency,
// temperature standard, length unit and the default saving folder. Loading it probes the serial
// ports (only those that open are offered, or the USB interface's port while one is connected);
// OK stores every choice, reopens the serial port and applies the language.
#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QKeyEvent;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace calvex {

class FormMisc final : public QDialog {
    Q_OBJECT
public:
    explicit FormMisc(QWidget* parent = nullptr);

    QToolButton* Cmd_OK = nullptr;
    QToolButton* Cmd_Cancel = nullptr;
    QGroupBox* Frm_Language = nullptr;
    QGroupBox* Frm_SerialPort = nullptr;
    QGroupBox* Frm_TempUnit = nullptr;
    QGroupBox* Frm_PowerFreq = nullptr;
    QGroupBox* Frm_TempStandard = nullptr;
    QGroupBox* Frm_DimensionUnit = nullptr;
    QGroupBox* Frm_DefaultDirectory = nullptr;
    QComboBox* Cmb_Lang = nullptr;
    QComboBox* ComboComPort = nullptr;
    QRadioButton* Opt_C = nullptr;
    QRadioButton* Opt_F = nullptr;
    QRadioButton* Opt_50 = nullptr;
    QRadioButton* Opt_60 = nullptr;
    QRadioButton* Opt_ITS90 = nullptr;
    QRadioButton* Opt_ITPS68 = nullptr;
    QRadioButton* Opt_Metric = nullptr;
    QRadioButton* Opt_Inch = nullptr;
    QLineEdit* txt_DefaultSaveDir = nullptr;
    QToolButton* Cmd_ChangeDir = nullptr;

    // Fills the port list (probing every port) and selects the entry of the current setting.
    void FillComPortList();
    // Takes the chosen port into AppSettings.ComPort and opens it. False when it would not
    // open (the refusal and its reason have been shown; "none" is chosen).
    bool ApplyComPort();

    void Cmd_OK_Click();
    void Cmd_Cancel_Click();
    void Cmd_ChangeDir_Click();

protected:
    // Enter presses OK (the picture buttons cannot be a default button), or the button that
    // has the focus.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
};

// Shows the settings dialog modally.
void Show_SettingsDialog();
// Whether the settings dialog is loaded (while it is shown).
bool form_Misc_Loaded();
// Start-of-run state: the dialog unloaded.
void Reset_SettingsDialog();

} // namespace calvex
