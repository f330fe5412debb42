// The workshop controls of the about box: buttons that read and poke transmitter memory, send
// single frames, log live readings and write test tables, with the text boxes they use. They lie
// outside the visible area of the fixed about box, take no keyboard focus and are never its
// default button, so no pointer, Tab, Enter or Space reaches them by accident. Every button that
// sends a frame or writes a file first passes the password gate.
//
// The loops (output logger, maintenance logger, output-DAC frames) yield to the event loop while
// they run; none of them starts a second time while it runs, the maintenance logger stops when
// its button is pressed again, and every loop stops when the about box closes.
#pragma once

#include <QObject>
#include <QString>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace calvex {

class ServicePanel final : public QObject {
    Q_OBJECT
public:
    // Creates the controls on the box; the panel is a child of the box.
    explicit ServicePanel(QDialog& box);

    // The controls by their names ("Command17", "Text4", ...).
    QPushButton* Button(const QString& name) const;
    QLineEdit* Box(const QString& name) const;

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command5_Click();
    void Command6_Click();
    void Command8_Click();
    void Command9_Click();
    void Command10_Click();
    void Command11_Click();
    void Command13_Click();
    void Command16_Click();
    void Command17_Click();
    void Command20_Click();
    void Command22_Click();
    void Command23_Click();
    void Command24_Click();
    void Command27_Click();
    void Command28_Click();
    void Command30_Click();

    // Ends every running loop at its next step.
    void Stop_Loops();
    bool MaintenanceLogRunning() const { return maintenanceRunning_; }

signals:
    // A line was appended to the log file (count of lines this run, heading not counted).
    void logLineWritten(int count);

private:
    QPushButton* addButton(const char* name, const QString& caption, int leftTwips, int topTwips,
                           void (ServicePanel::*handler)());
    QLineEdit* addBox(const char* name, const QString& text, int leftTwips, int topTwips);
    QLabel* addLabel(const char* name, const QString& caption, int leftTwips, int topTwips);
    bool writeFile(const QString& name, const QStringList& lines, bool append);
    bool fileWritable(const QString& name, bool append);

    QDialog& box_;
    bool outputLogRunning_ = false;
    bool maintenanceRunning_ = false;
    bool dacRunning_ = false;
    bool stopOutputLog_ = false;
    bool stopMaintenance_ = false;
    bool stopDac_ = false;
};

// The about box's hook: adds the service controls to the box.
void Add_ServicePanel(QDialog& box);
// The panel on a box, when it has one.
ServicePanel* ServicePanelOf(QWidget* box);

} // namespace calvex
