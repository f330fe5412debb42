// The data-pair editor: up to 40 pairs of a second-generation custom linearisation and, for a
// compensated custom thermocouple, the seven cold-junction voltages. Modal; only OK stores.
#pragma once

#include "custlin/datapairs.h"

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;
class QWidget;

namespace calvex {

class BoxWatcher;

class form_EnterDatapairs final : public QDialog {
public:
    explicit form_EnterDatapairs(QWidget* parent);

    void Form_Load();
    void UpdateScreen();
    // The boxes' texts and the rows in use, and back into the boxes.
    DatapairBoxes Boxes() const;
    void Show_Boxes(const DatapairBoxes& b);
    // Public methods of the editor (the print-out sorts before printing).
    CheckResult Sort_Datapairs();
    bool SaveDatapairs(const QString& path);
    bool OpenDatapairs(const QString& path);
    int NoOfPairs() const { return noOfPairs_; }

    void Cmd_OK_Click();
    void Cmd_Cancel_Click();
    void Cmd_Reset_Click();
    void Cmd_Sort_Click();
    void Cmd_Open_Click();
    void Cmd_Save_Click();
    void Cmd_Print_Click();
    void SSTab1_Click();

    QTabWidget* SSTab1 = nullptr;
    std::array<QLineEdit*, kMaxPairs> Txt_X{}, Txt_Y{};
    std::array<QLabel*, kMaxPairs> Lbl_PairNo{};
    std::array<QLineEdit*, kCjcBoxes> Txt_CJC{};
    std::array<QLabel*, kCjcBoxes> Pnl_CJC{};
    std::array<QWidget*, 4> Pnl_Head{};
    std::array<QLabel*, 4> Lbl_No{}, Lbl_X{}, Lbl_Y{};
    QLineEdit* Txt_NoOfDatapairs = nullptr;
    QLabel* Pnl_NoOfDatapairs = nullptr;
    QLabel* Pnl_CJCInfo = nullptr;
    QLabel *Lbl_UnitX = nullptr, *Lbl_XUnit = nullptr, *Lbl_UnitY = nullptr, *Lbl_YUnit = nullptr;
    QToolButton *Cmd_Open = nullptr, *Cmd_Save = nullptr, *Cmd_Print = nullptr, *Cmd_Sort = nullptr,
                *Cmd_Reset = nullptr, *Cmd_OK = nullptr, *Cmd_Cancel = nullptr;

private:
    void Box_Left(QLineEdit* box);
    void Box_Enter(QLineEdit* box);
    void Focus_Box(BoxRef ref);
    QLineEdit* Box_Of(BoxRef ref) const;

    int noOfPairs_ = kMaxPairs;
    BoxWatcher* watcher_ = nullptr;
};

// Shows the editor modally over the configuration editor.
void Show_EnterDatapairs();
bool EnterDatapairs_Loaded();
form_EnterDatapairs* EnterDatapairs_Window();

} // namespace calvex
