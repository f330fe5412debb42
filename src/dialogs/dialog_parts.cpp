/*
 * Builds the shared parts of the small dialogs and adjusts finished windows. Add_OkCancelBar adds
 * three rows to the caller's outer layout: an etched line, a row of two Picture_Button buttons,
 * and another etched line. Sizes are given in twips and converted through Twips.
 * Place_AboveCentre, Keep_NormalState and Plain_ToolTip each work on a window or text that already
 * exists.
 */
#include "dialogs/dialog_parts.h"

#include "dialogs/window_holder.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

namespace calvex {

namespace {
constexpr int kButtonTwips = 450;
} // namespace

QFrame* Etched_Line(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QToolButton* Picture_Button(QWidget* parent, const char* name, QStyle::StandardPixmap picture)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(parent->style()->standardIcon(picture));
    // 450 twips give (450 + 7) / 15 = 30 pixels, so the button is 30 by 30 and its picture 22 by
    // 22, leaving 4 pixels on each side.
    const int px = Twips(kButtonTwips);
    b->setFixedSize(px, px);
    b->setIconSize(QSize(px - 8, px - 8));
    return b;
}

OkCancelButtons Add_OkCancelBar(QWidget* dialog, QBoxLayout* outer, const char* okName, const char* cancelName,
                                int verticalMargin)
{
    outer->addWidget(Etched_Line(dialog));
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(2, verticalMargin, 2, verticalMargin);
    bar->setSpacing(2);
    OkCancelButtons b;
    b.ok = Picture_Button(dialog, okName, QStyle::SP_DialogOkButton);
    b.cancel = Picture_Button(dialog, cancelName, QStyle::SP_DialogCancelButton);
    bar->addWidget(b.ok);
    bar->addWidget(b.cancel);
    // The stretch takes the spare width, which keeps both buttons at the left of the bar.
    bar->addStretch(1);
    outer->addLayout(bar);
    outer->addWidget(Etched_Line(dialog));
    return b;
}

void Place_AboveCentre(QWidget* window, int twipsAbove)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the window stays where it is.
    if (!screen)
        return;
    const QRect r = screen->geometry();
    // Example on a 1920 by 1080 screen at the origin, with a 293 by 106 window and 1000 twips (67
    // pixels): x = (1920 - 293) / 2 = 813 and y = (1080 - 106) / 2 - 67 = 420.
    window->move(r.x() + (r.width() - window->width()) / 2,
                 r.y() + (r.height() - window->height()) / 2 - Twips(twipsAbove));
}

QString Plain_ToolTip(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    // Escaping shows the characters as written, and white-space:pre keeps the blanks and line
    // breaks that a paragraph would otherwise fold.
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

namespace {

class NormalStateKeeper final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = qobject_cast<QWidget*>(watched);
        const Qt::WindowStates unwanted = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
        if (w && event->type() == QEvent::WindowStateChange && (w->windowState() & unwanted)) {
            // After the state change has run its course.
            QPointer<QWidget> window = w;
            // The timer has the window as context and the QPointer is checked again, so nothing
            // happens to a deleted window or to one already back in its normal state.
            QTimer::singleShot(0, w, [window, unwanted] {
                if (!window || !(window->windowState() & unwanted))
                    return;
                window->setWindowState(window->windowState() & ~unwanted);
                window->show();
                window->raise();
            });
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void Keep_NormalState(QWidget* window)
{
    // The filter is a child of the window, so it is deleted together with the window.
    window->installEventFilter(new NormalStateKeeper(window));
}

} // namespace calvex
