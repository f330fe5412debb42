// The seven-point custom linearisation table of a first-generation transmitter (modal, stores on
// OK) and the read-only view of the table read from the transmitter.
#pragma once

#include "custlin/cust_linear.h"

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QToolButton;
class QPushButton;
class QWidget;

namespace calvex {

class BoxWatcher;

class form_CustLinear final : public QDialog {
public:
    explicit form_CustLinear(QWidget* parent);
    void Form_Load();
    CustLinEntries Entries() const;
    void Cmd_OK_Click();
    void Cmd_Cancel_Click();

    QLabel *Pnl_SenCha = nullptr, *Pnl_ColCjc = nullptr, *Pnl_InpText = nullptr, *Pnl_OutText = nullptr,
           *Pnl_InpGrc = nullptr, *Pnl_InpmV = nullptr, *Pnl_Out00 = nullptr, *Pnl_Out100 = nullptr;
    std::array<QLabel*, 9> Pnl_Inp{};          // Pnl_Inp00 .. Pnl_Inp100
    std::array<QLineEdit*, 7> Txt_Out{};       // Txt_Out12 .. Txt_Out87
    std::array<QLabel*, 4> Pnl_InpC{};         // Pnl_Inp0C .. Pnl_Inp75C
    std::array<QLineEdit*, 4> Txt_InpCmV{};    // Txt_Inp0CmV .. Txt_Inp75CmV
    QWidget* CjcBlock = nullptr;
    QToolButton *Cmd_OK = nullptr, *Cmd_Cancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Box_Enter(QLineEdit* box);
    bool showCjc_ = false;
    BoxWatcher* watcher_ = nullptr;
};

class Form_ViewCustLin final : public QDialog {
public:
    explicit Form_ViewCustLin(QWidget* parent);
    void Form_Load();

    QLabel *Pnl_SenCha = nullptr, *Pnl_ColCjc = nullptr, *Pnl_InpText = nullptr, *Pnl_OutText = nullptr,
           *Pnl_InpGrc = nullptr, *Pnl_InpmV = nullptr;
    std::array<QLabel*, 9> Pnl_Inp{};
    std::array<QLabel*, 9> Pnl_Out{};   // Pnl_Out00, Pnl_Out12 .. Pnl_Out87, Pnl_Out100
    std::array<QLabel*, 4> Pnl_InpC{}, Pnl_InpCmV{};
    QWidget* CjcBlock = nullptr;
    QPushButton* Cmd_Cancel = nullptr;
};

// Shows the table window modally (the configuration editor's data-pair button for a first-
// generation model with LinType 3 or 5).
void Show_CustLinear();
bool CustLinear_Loaded();
form_CustLinear* CustLinear_Window();
// Shows the view of the transmitter's table (offered by no command).
void Show_ViewCustLin();
Form_ViewCustLin* ViewCustLin_Window();

} // namespace calvex
