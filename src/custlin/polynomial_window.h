// The polynomial editor: up to eight cubic sections of a second-generation custom
// linearisation and, for a compensated custom thermocouple, up to four cold-junction sections.
// Modal; the texts typed are remembered across openings; only OK stores.
#pragma once

#include "custlin/polynomials.h"

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;
class QWidget;

namespace calvex {

class BoxWatcher;

// The boxes of one row of either tab.
struct PolyRowWidgets {
    QWidget* Pnl = nullptr;
    QLineEdit* LowLimit = nullptr;
    QLineEdit* HighLimit = nullptr;
    QLabel* Unit = nullptr;
    std::array<QLineEdit*, 4> P{};
};

class form_EnterPolynomials final : public QDialog {
public:
    explicit form_EnterPolynomials(QWidget* parent);

    void Form_Load();
    void UpdateScreen();
    PolyBoxes& Boxes(); // the window's boxes, read from the widgets
    void Show_Boxes();
    bool TestPolynomials();
    bool OpenPolynomials(const QString& path);
    bool SavePolynomials(const QString& path);
    int NoOfPoly() const { return boxes_.NoOfPoly; }
    int NoOfCJCPoly() const { return boxes_.NoOfCJCPoly; }

    void Cmd_OK_Click();
    void Cmd_Cancel_Click();
    void Cmd_Reset_Click();
    void Cmd_Open_Click();
    void Cmd_Save_Click();
    void Cmd_Print_Click();
    void SSTab1_Click();

    QTabWidget* SSTab1 = nullptr;
    std::array<PolyRowWidgets, kMaxPoly> Rows;
    std::array<PolyRowWidgets, kMaxCjcPoly> CJCRows;
    QLineEdit* Txt_NoOfPolynomials = nullptr;
    QLineEdit* Txt_NoOfCJCPolynomials = nullptr;
    QLabel *Pnl_NoOfPoly = nullptr, *Pnl_NoOfCJCPoly = nullptr;
    QLabel *Lbl_XUnit = nullptr, *Lbl_YUnit = nullptr, *Lbl_TempC = nullptr;
    std::array<QLabel*, 2> Lbl_LowLimit{}, Lbl_HighLimit{};
    QToolButton *Cmd_Open = nullptr, *Cmd_Save = nullptr, *Cmd_Print = nullptr, *Cmd_Reset = nullptr,
                *Cmd_OK = nullptr, *Cmd_Cancel = nullptr;

private:
    BoxRef Ref_Of(QLineEdit* box) const;
    QLineEdit* Box_Of(BoxRef ref) const;
    void Box_Left(QLineEdit* box);
    void Box_Enter(QLineEdit* box);

    PolyBoxes boxes_;
    BoxWatcher* watcher_ = nullptr;
};

void Show_EnterPolynomials();
bool EnterPolynomials_Loaded();
form_EnterPolynomials* EnterPolynomials_Window();

} // namespace calvex
