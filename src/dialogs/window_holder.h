// How every window of the program is held: one instance each, created when first shown,
// parented to the main window, unloaded with deleteLater. Also the main window's handle for
// the windows below the shell, and the twips measure the window sizes are given in.
#pragma once

#include <QPointer>
#include <QWidget>
#include <utility>

namespace calvex {

// The main window of the run (set by the shell when it creates it), or nullptr while none
// exists. Windows below the shell parent themselves to it.
QWidget* MainWindowWidget();
void Set_MainWindowWidget(QWidget* window);

// Window sizes are given in twips; the screen has 15 twips to a pixel at 96 dots per inch.
constexpr int Twips(int twips) { return (twips + 7) / 15; }
// Places across a window whose twips were laid out for a narrow font: the desktop fonts run
// about a fifth wider, so such a window stretches every left edge and width by six fifths
// (heights keep their twips).
constexpr int TwipsWide(int twips) { return Twips(twips * 6 / 5); }

// One window instance: Get() creates it on first use (parented to the main window), Loaded()
// tells whether it exists, Unload() closes it and deletes it once control is back in the event
// loop. A window deleted by other means (its parent closing) is seen as not loaded.
template <class W>
class WindowHolder {
public:
    template <class... Args>
    W& Get(Args&&... args)
    {
        if (!w_)
            w_ = new W(MainWindowWidget(), std::forward<Args>(args)...);
        return *w_;
    }
    W* Ptr() const { return w_.data(); }
    bool Loaded() const { return !w_.isNull(); }
    void Unload()
    {
        if (W* w = w_.data()) {
            w_.clear();
            w->hide();
            w->deleteLater();
        }
    }
    // Deletes at once (tests and shut-down, outside any handler of the window itself).
    void Destroy()
    {
        if (W* w = w_.data()) {
            w_.clear();
            delete w;
        }
    }

private:
    QPointer<W> w_;
};

} // namespace calvex
