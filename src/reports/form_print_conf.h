// form_PrintConf, the print choice window of the tool bar's print button: the source (the
// transmitter or the PC configuration) and the format (protocol sheet or transmitter label) of
// one print command. Not modal; OK hides it, runs the chosen command and unloads it.
#pragma once

#include <QDialog>

class QGroupBox;
class QRadioButton;
class QToolButton;

namespace calvex {

class FormPrintConf final : public QDialog {
    Q_OBJECT
public:
    explicit FormPrintConf(QWidget* parent = nullptr);

    QToolButton* Cmd_OK = nullptr;
    QToolButton* Cmd_Cancel = nullptr;
    QGroupBox* Frm_Source = nullptr;
    QRadioButton* Opt_Trans = nullptr;
    QRadioButton* Opt_PC = nullptr;
    QGroupBox* Frm_Format = nullptr;
    QRadioButton* Opt_Conf = nullptr;
    QRadioButton* Opt_Label = nullptr;

    void Form_Load();
    void Form_GotFocus();
    void Form_LostFocus();
    void Cmd_OK_Click();
    void Cmd_Cancel_Click();
    // The PC source is offered only while the PC print items are enabled (the configuration
    // editor is open); when it goes, a selected PC source gives way to the transmitter.
    void Follow_PCPrintItems();

protected:
    void changeEvent(QEvent* event) override;
    void reject() override;
};

// Shows the window (loading it when needed), not modal.
void ShowPrintConf();
// Brings it to the front and gives it the focus when it is loaded.
void PrintConfToFront();
bool PrintConf_Loaded();
FormPrintConf* PrintConf_Window();
// Unloads it when it is loaded.
void Unload_PrintConf();

// Start-of-run state of the reports: PrintFromTrans 0, the print choice window gone.
void Reset_ReportsState();

} // namespace calvex
