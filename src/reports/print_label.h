// The transmitter label of PrintConf (72 x 32 mm) and its placement window form_Print, which asks
// before every label where its top-left corner lies on the sheet, in millimetres or inches.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace calvex {

// The label's offsets from the top and the left of the printable region in twips; -1 in either:
// the placement was cancelled. They keep their values from one label to the next.
extern std::int16_t LabelTop;
extern std::int16_t LabelLeft;

constexpr double kLabelWidth = 4100;
constexpr double kLabelHeight = 1800;
constexpr double kTwipsPerMm = 56.7;
constexpr double kLabelTopLimitMm = 230;
constexpr double kLabelLeftLimitMm = 120;

// The offset in twips of an entry in millimetres (metric) or inches: an inch entry is converted
// as millimetres, rounded, then multiplied by 25.4 and rounded again.
std::int16_t Label_OffsetOf(double value, bool metric);

// The outcome of one box of the placement window.
struct PlacementCheck {
    bool accepted = false;
    std::optional<std::int16_t> offset; // the new offset; none: the offset keeps its value
    QString message;                    // shown when not empty
    bool emptied = false;               // the box was empty or not a number: its text becomes "0"
};
// Checks one box. wholeNumber: the keyboard path, which first rounds the entry to a whole number.
// Empty or non-numeric: emptyMessage, offset 0. Negative or beyond limitMm: LangText[110].
PlacementCheck Check_PlacementBox(const QString& text, double limitMm, bool metric, const QString& emptyMessage,
                                  bool wholeNumber);

// ---- texts of the label (PrintConf, InpUnitStr and the settings in force) -----------------------
QString Label_ModelLine();
QString Label_SensorText();
QString Label_RangeText();
QString Label_OutputText();

// Draws the label at the offsets (clamped to the printable region, the clamped values kept) and
// ends the document; false when the printer failed.
bool Print_LabelPage();
// One label: placement window, then the page unless the placement was cancelled. False when the
// printer failed (the document is ended either way).
bool PrintLabel();

// The placement window. Modal; loaded by every PrintLabel call and unloaded when it closes.
class FormPrint final : public QDialog {
    Q_OBJECT
public:
    explicit FormPrint(QWidget* parent = nullptr);

    QToolButton* cmdOK = nullptr;
    QToolButton* cmdcancel = nullptr;
    QLabel* Pnl_Info = nullptr;
    QLabel* Pnl_Topval = nullptr;
    QLineEdit* Txt_Topval = nullptr;
    QLabel* Pnl_Leftval = nullptr;
    QLineEdit* Txt_Leftval = nullptr;
    QPushButton* Cmd_OK = nullptr;     // reached by Enter in Txt_Leftval; outside the visible width
    QPushButton* Cmd_Cancel = nullptr; // outside the visible width

    void cmdOK_Click();
    void cmdcancel_Click();
    void Cmd_OK_Click();
    void Cmd_Cancel_Click();
    void Cancel_PrintPlacement();

    // The title bar's close box and Esc cancel.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    // Takes both boxes; the window closes when both were accepted.
    void takeBoxes(bool wholeNumber);
};

// Shows form_Print modally; LabelTop and LabelLeft hold the result when it returns.
void Show_FormPrint();
// The window while it is shown (for the keyboard and for tests), else null.
FormPrint* FormPrint_Window();

} // namespace calvex
