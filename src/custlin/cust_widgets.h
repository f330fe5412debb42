// Pieces the custom-linearisation windows share: their entry boxes (whole text selected on
// entry, Enter and leaving reported to the window), and the hooks through which the print-outs
// and the opening commands are reached.
#pragma once

#include "dialogs/window_holder.h"

#include <QLineEdit>
#include <QObject>
#include <QString>
#include <functional>

class QLabel;
class QWidget;

namespace calvex {

class form_EnterDatapairs;
class form_EnterPolynomials;

// Hook: the windows' Print buttons reach the print-outs of reports, which lie above custlin. Filled
// at start-up. While a hook is empty its window's Print button is disabled.
struct CustLinPrintHooks {
    std::function<void(form_EnterDatapairs&)> printDatapairs;
    std::function<void(form_EnterPolynomials&)> printPolynomials;
};
CustLinPrintHooks& custLinPrintHooks();

// Watches a window's entry boxes: selects the whole text when a box gets the focus (once the
// window is visible), reports Enter and Esc, and reports a box the user leaves (not when the
// focus only goes to a message box or another window).
class BoxWatcher final : public QObject {
public:
    explicit BoxWatcher(QObject* parent) : QObject(parent) {}
    void Watch(QLineEdit* box) { box->installEventFilter(this); }
    std::function<void(QLineEdit*)> onEnter;
    std::function<void(QLineEdit*)> onEscape;
    std::function<void(QLineEdit*)> onLeave;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// An entry box of the custom-linearisation windows: bold, at a place given in twips.
QLineEdit* Cust_Box(QWidget* parent, const QString& name, int x, int y, int w, int h, const QString& text);
// A label of those windows with its text, at a place given in twips.
QLabel* Cust_Label(QWidget* parent, const QString& text, int x, int y, int w, int h);

// Loads the window of `holder`, shows it modally and unloads it when it closes.
template <class W>
void Show_Modal(WindowHolder<W>& holder)
{
    W& w = holder.Get();
    w.Form_Load();
    w.exec();
    holder.Unload();
}

} // namespace calvex
