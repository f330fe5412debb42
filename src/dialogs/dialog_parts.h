// Pieces the shell's small dialogs share: the etched lines and the square picture buttons of
// their button bar, placement above the screen's centre, and tool tips shown as plain text.
#pragma once

#include <QString>
#include <QStyle>

class QBoxLayout;
class QFrame;
class QToolButton;
class QWidget;

namespace calvex {

// A sunken horizontal line (the grey-and-white line pairs of the button bars).
QFrame* Etched_Line(QWidget* parent);
// A square picture button of 450 twips with a standard picture.
QToolButton* Picture_Button(QWidget* parent, const char* name, QStyle::StandardPixmap picture);
// The button bar at the top of a dialog: an etched line, the OK and Cancel picture buttons at
// the left, an etched line; added to the dialog's outer layout.
struct OkCancelButtons {
    QToolButton* ok = nullptr;
    QToolButton* cancel = nullptr;
};
OkCancelButtons Add_OkCancelBar(QWidget* dialog, QBoxLayout* outer, const char* okName, const char* cancelName,
                                int verticalMargin = 2);
// Centres the window horizontally on the primary screen and places it twipsAbove above the
// vertical centre.
void Place_AboveCentre(QWidget* window, int twipsAbove);
// For a window that has no minimise and no maximise button: a window manager that draws them
// anyway (whatever the window's flags ask) cannot minimise or maximise it; the window goes back
// to its normal state at once.
void Keep_NormalState(QWidget* window);
// A tool tip text that Qt shows exactly as written: texts of language files that look like
// markup are escaped instead of being interpreted.
QString Plain_ToolTip(const QString& text);

} // namespace calvex
