// StatusIndicator, the progress window of a whole-configuration read or write. The transfer
// loads and shows it (not modal), sets the heading and the warning panel, moves the bar with
// UpDateStatus after each block and unloads it at the end; it never waits for the user.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace calvex {

// A picture box that keeps its drawing (the bar of the progress window).
class PictureBox final : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }
    QColor ForeColor{0, 0, 128};
    QColor BackColor{255, 255, 255};

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage image_;
};

// The whole percent shown for a fraction of the work: the largest whole number not above
// fraction x 100 + 0.5 (the product in single precision); 0 for a fraction that is no number.
int Status_Percent(float fraction);

class FormStatusIndicator final : public QWidget {
    Q_OBJECT
public:
    explicit FormStatusIndicator(QWidget* parent = nullptr);

    QLabel* Lbl_Head = nullptr;
    PictureBox* picStatus = nullptr;
    QLabel* Pnl_Warning = nullptr;

    // Draws the bar and the percentage of fraction (0..1) into picture, then lets waiting
    // events run so that the window repaints during a long transfer.
    void UpDateStatus(PictureBox* picture, float fraction);
    void UpDateStatus(float fraction) { UpDateStatus(picStatus, fraction); }

private:
    void Form_Load();
};

// The progress window, loaded (hidden) when it is not loaded.
FormStatusIndicator& StatusIndicator();
bool StatusIndicator_Loaded();
void Unload_StatusIndicator();

// Start-of-run state: the window unloaded.
void Reset_StatusIndicator();

// The window as the whole-configuration transfers drive it; each loads it when it is not loaded.
void StatusIndicator_Update(float fraction);          // the bar at a fraction 0..1
void StatusIndicator_SetHead(const QString& text);    // the heading (Lbl_Head)
void StatusIndicator_SetWarning(const QString& text); // the caption of the warning panel
void StatusIndicator_ShowWarning(bool visible);       // the warning panel shown or hidden
void StatusIndicator_Show();                          // shown, not modal
// Unloads the window when it is loaded.
void StatusIndicator_Close();

// Test seam only, empty in the program: sees each fraction and heading given to the window, in
// order (the transfer tests assert the sequence, which the drawn window no longer holds).
struct StatusIndicatorWatch {
    std::function<void(float)> progressed;
    std::function<void(const QString&)> headSet;
};
StatusIndicatorWatch& statusIndicatorWatch();

} // namespace calvex
