// The input, input-and-output and sensor-status views, and the read-only configuration view.
#pragma once

#include "dialogs/window_holder.h"
#include "views/live_view.h"
#include "views/view_config_model.h"

#include <QWidget>
#include <map>

class QLabel;
class QLineEdit;

namespace calvex {

// Large digits of the input value, unit and tag in the caption.
class FormViewInput final : public LiveViewWindow {
    Q_OBJECT
public:
    explicit FormViewInput(QWidget* parent);
    QLabel* lbl_InputValue = nullptr;
    QLineEdit* Text1 = nullptr;
    QString UnitText;

protected:
    void PlaceWindow() override;
    void SetUpRead() override;
    void TickRead() override;
    void UnitTexts() override;
    void CaptionRoutine() override;
    void DrawValues() override;
    void FocusAfterInterval() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ApplyFonts();
};

// Input, output and terminal temperature in three rows.
class FormViewInpOut final : public LiveViewWindow {
    Q_OBJECT
public:
    explicit FormViewInpOut(QWidget* parent);
    QLabel* Pnl_Inp = nullptr;
    QLabel* Pnl_Inp2 = nullptr;
    QLabel* Pnl_out = nullptr;
    QLabel* Pnl_Out2 = nullptr;
    QLabel* Pnl_Temp = nullptr;
    QLabel* Pnl_Temp2 = nullptr;
    QString InpUnitText;

protected:
    void PlaceWindow() override;
    void SetUpRead() override;
    void TickRead() override;
    void UnitTexts() override;
    void CaptionRoutine() override;
    void DrawValues() override;
    void RereadTick() override;
};

// Sensor and isolation status as text.
class FormViewStatus final : public LiveViewWindow {
    Q_OBJECT
public:
    explicit FormViewStatus(QWidget* parent);
    QLabel* Pnl_Sen = nullptr;
    QLabel* Pnl_Sen2 = nullptr;
    QLabel* Pnl_Low = nullptr;
    QLabel* Pnl_Low2 = nullptr;

protected:
    void PlaceWindow() override;
    void SetUpRead() override;
    void TickRead() override;
    void CaptionRoutine() override;
    void DrawValues() override;
    void RereadTick() override;
    bool SpinnerStartsAtOpening() const override { return false; }
};

// The configuration last read from the transmitter, one row per setting; read only.
class FormViewConfig final : public QWidget {
    Q_OBJECT
public:
    explicit FormViewConfig(QWidget* parent);
    ~FormViewConfig() override;
    void Form_Load();
    // Fills every row from TransConf; an open window is filled again after each read, so it
    // never shows an older record than the one last read.
    void Show_ViewConfiguration();
    // The caption and value panels by the name of the caption panel.
    std::map<QString, std::pair<QLabel*, QLabel*>> Rows;

protected:
    void closeEvent(QCloseEvent* event) override;
};

// The windows, one instance each.
WindowHolder<FormViewInput>& ViewInputWindow();
WindowHolder<FormViewInpOut>& ViewInpOutWindow();
WindowHolder<FormViewStatus>& ViewStatusWindow();
WindowHolder<FormViewConfig>& ViewConfigWindow();

} // namespace calvex
