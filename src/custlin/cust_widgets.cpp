#include "custlin/cust_widgets.h"

#include "dialogs/window_holder.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

namespace calvex {

CustLinPrintHooks& custLinPrintHooks()
{
    static CustLinPrintHooks hooks;
    return hooks;
}

bool BoxWatcher::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        if (box->window()->isVisible())
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        break;
    case QEvent::FocusOut: {
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason && onLeave)
            onLeave(box);
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && onEnter) {
            onEnter(box);
            return true;
        }
        if (key == Qt::Key_Escape && onEscape) {
            onEscape(box);
            return true;
        }
        break;
    }
    default: break;
    }
    return false;
}

namespace {

// Shows a box's text from its first character whenever the box is not being edited: a number
// longer than its box keeps its sign and leading digits in view, never only its last ones.
class FromStart final : public QObject {
public:
    explicit FromStart(QLineEdit* box) : QObject(box)
    {
        box->installEventFilter(this);
        // Setting a text, also the same one again, puts the cursor after its end.
        connect(box, &QLineEdit::cursorPositionChanged, this, [box](int, int now) {
            if (now != 0 && !box->hasFocus())
                box->setCursorPosition(0);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A box being destroyed loses its focus too, when it is no longer a line edit.
        if (event->type() == QEvent::FocusOut) {
            if (auto* box = qobject_cast<QLineEdit*>(watched))
                box->setCursorPosition(0);
        }
        return false;
    }
};

} // namespace

QLineEdit* Cust_Box(QWidget* parent, const QString& name, int x, int y, int w, int h, const QString& text)
{
    auto* box = new QLineEdit(text, parent);
    box->setCursorPosition(0);
    new FromStart(box);
    box->setObjectName(name);
    // Bold 8.25 points, the size these windows were drawn for.
    QFont f = box->font();
    f.setPointSizeF(8.25);
    f.setBold(true);
    box->setFont(f);
    box->setGeometry(Twips(x), Twips(y), Twips(w), Twips(h));
    return box;
}

QLabel* Cust_Label(QWidget* parent, const QString& text, int x, int y, int w, int h)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(Twips(x), Twips(y), Twips(w), Twips(h));
    return l;
}

} // namespace calvex
