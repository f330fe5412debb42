// The bar-graph view with its two painted bars, and the gauge view with its two dials.
#pragma once

#include "dialogs/window_holder.h"
#include "views/live_view.h"

#include <QColor>
#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QFrame;

namespace calvex {

// A horizontal bar: white, the percentage in dark blue in the middle, filled dark blue up to the
// fraction, where the text turns white.
class BarWidget final : public QWidget {
    Q_OBJECT
public:
    explicit BarWidget(QWidget* parent);
    // Draws the bar for a fraction of the scale (the view's UpDateStatus).
    void UpDateBar(float fraction);
    float Fraction() const { return fraction_; }
    QString Text() const { return text_; }
    static QColor PenColour() { return QColor(0x00, 0x00, 0x80); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    float fraction_ = 0;
    QString text_;
};

// A dial that takes a value on a 0..100 scale and a colour in the 0x00BBGGRR form. Its five
// scale labels (at 10, 30, 50, 70 and 90) stand inside the ticks.
class DialWidget final : public QWidget {
    Q_OBJECT
public:
    explicit DialWidget(QWidget* parent);
    void SetValue(float value);
    void SetColour(std::uint32_t bgr);
    float Value() const { return value_; }
    std::uint32_t Colour() const { return colour_; }
    // The labels, children of the dial; placed now and whenever the dial or their texts change
    // (PlaceScaleLabels after a new text).
    void SetScaleLabels(const std::array<QLabel*, 5>& labels);
    void PlaceScaleLabels();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    float value_ = 0;
    std::uint32_t colour_ = 255;
    std::array<QLabel*, 5> labels_{};
};

class FormViewBargraph final : public LiveViewWindow {
    Q_OBJECT
public:
    explicit FormViewBargraph(QWidget* parent);
    QLabel* Pnl_Input = nullptr;
    QLabel* Pnl_Output = nullptr;
    BarWidget* Pic_Input = nullptr;
    BarWidget* Pic_Output = nullptr;
    QLabel* Lbl_InMin = nullptr;
    QLabel* Lbl_InMax = nullptr;
    QLabel* Lbl_OutMin = nullptr;
    QLabel* Lbl_OutMax = nullptr;
    QLineEdit* Text1 = nullptr;
    QString InpUnitText;
    bool Loaded = false;

    void UpdateBargraph();

protected:
    void PlaceWindow() override;
    void SetUpRead() override;
    void TickRead() override;
    void UnitTexts() override;
    void CaptionRoutine() override;
    void DrawValues() override;
    void RereadTick() override;
    void FocusAfterInterval() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void InputScaleLabels();
    void OutputScaleLabels();
    void Layout();
    std::array<QFrame*, 4> marks_{};
};

class FormViewGauge final : public LiveViewWindow {
    Q_OBJECT
public:
    explicit FormViewGauge(QWidget* parent);
    DialWidget* Mh3dGauge1 = nullptr;
    DialWidget* Mh3dGauge2 = nullptr;
    std::array<QLabel*, 5> Lbl_Input{};
    std::array<QLabel*, 5> Lbl_Output{};
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Pnl_Input = nullptr;
    QLabel* Pnl_Output = nullptr;
    QLineEdit* Text1 = nullptr;
    QString InpUnitText;

    void ViewGau_UpDateScreen() { ShowRoutine(); }

protected:
    void PlaceWindow() override;
    void SetUpRead() override;
    void TickRead() override;
    void UnitTexts() override;
    void CaptionRoutine() override;
    void DrawValues() override;
    void RereadTick() override;
    void AfterTick() override;
    bool OpeningAllowed() const override;
    bool SpinnerStartsAtOpening() const override { return false; }
    void FocusAfterInterval() override;

private:
    void InputScaleLabels();
};

WindowHolder<FormViewBargraph>& ViewBargraphWindow();
WindowHolder<FormViewGauge>& ViewGaugeWindow();

} // namespace calvex
