// form_AboutBox: product name and version, a date and the state of the USB interface. Shown
// modally from Help > About; a click anywhere on it closes it.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QPainter;

namespace calvex {

// The texts the about box shows, from the interface state at the moment it loads.
struct AboutTexts {
    QString LabelIconStatus;
    QString LabelIconStatus_2;
};
// connected: the interface reports a connection; deviceText: the device behind it; portName:
// its port; iconCaption: the caption form_Icon got at start-up.
AboutTexts Make_AboutTexts(bool connected, const QString& deviceText, const QString& portName,
                           const QString& iconCaption);
// "About" (the first five characters of LangCtrlText[71]) + " " + the product name.
QString About_Caption();

class FormAboutBox final : public QDialog {
    Q_OBJECT
public:
    explicit FormAboutBox(QWidget* parent = nullptr);

    QLabel* Lbl_Version = nullptr;
    QLabel* Lbl_Datum = nullptr;
    QLabel* LabelIconStatus = nullptr;
    QLabel* LabelIconStatus_2 = nullptr;
    QLabel* Image1 = nullptr;

    void Form_Load();
    void Form_Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// Help > About: shows the about box modally and unloads it when it closes.
void Show_AboutBox();
bool form_AboutBox_Loaded();
// Start-of-run state: the about box unloaded.
void Reset_AboutBox();

// The background picture of the start dialog and the about box.
void Paint_Backdrop(QPainter& painter, const QRect& rect, const QString& title);

} // namespace calvex
