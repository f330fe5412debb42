// Finds texts that a window cannot show whole: every visible label, button, entry box and list
// item is measured with its own font against the room its control gives it, less what a box or
// panel lying over it hides.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QWidget>
#include <optional>

namespace calvex::test {

class TextFit {
public:
    // Measures every control of `window` that is shown; `where` names the case in a failure.
    void Check(QWidget* window, const QString& where)
    {
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(window) || !onWindow(window, w))
                continue;
            if (auto* l = qobject_cast<QLabel*>(w))
                label(l, where);
            else if (auto* b = qobject_cast<QAbstractButton*>(w))
                button(b, where);
            else if (auto* e = qobject_cast<QLineEdit*>(w))
                lineEdit(e, where);
            else if (auto* c = qobject_cast<QComboBox*>(w))
                combo(c, where);
        }
    }

    // Every text that did not fit, one line each.
    QStringList cut;

private:
    // Controls kept beyond the window's edges on purpose are never seen.
    static bool onWindow(QWidget* window, QWidget* w)
    {
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        return r.intersects(window->rect());
    }

    void fail(QWidget* w, const QString& where, const QString& text, int needs, int room, const char* what)
    {
        cut << QStringLiteral("%1: %2 \"%3\" needs %4 px %5, has %6")
                   .arg(where, w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                         : w->objectName(),
                        text)
                   .arg(needs)
                   .arg(QLatin1String(what))
                   .arg(room);
    }

    // Where a label's text is inked, in its own coordinates (a line: the capitals' top to the
    // descenders' bottom).
    static QRect inkOf(QLabel* l)
    {
        const QString text = l->text();
        const QFontMetrics fm(l->font());
        QRect cr = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        const Qt::Alignment align = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
        int indent = l->indent();
        if (indent < 0 && l->frameWidth() > 0)
            indent = fm.horizontalAdvance(QLatin1Char('x')) / 2 - l->margin();
        if (indent > 0) {
            if (align & Qt::AlignLeft)
                cr.setLeft(cr.left() + indent);
            if (align & Qt::AlignRight)
                cr.setRight(cr.right() - indent);
        }
        const int flags = int(align) | (l->wordWrap() ? Qt::TextWordWrap : 0);
        QRect box = fm.boundingRect(cr, flags, text);
        // Blanks at either end take no ink.
        const int lead = fm.horizontalAdvance(text.left(int(text.size()) - int(QString(text).remove(QRegularExpression(QStringLiteral("^ +"))).size())));
        if (!l->wordWrap() && !text.contains(QLatin1Char('\n')))
            box = QRect(box.left() + lead, box.top(), fm.horizontalAdvance(text.trimmed()), box.height());
        const int lines = l->wordWrap() ? std::max(1, box.height() / std::max(1, fm.lineSpacing())) : int(text.count(QLatin1Char('\n'))) + 1;
        if (lines == 1 && !text.contains(QLatin1Char('\n'))) {
            // One line: the glyphs' own extent around the baseline.
            const QRect tight = fm.tightBoundingRect(text.trimmed());
            const int baseline = box.top() + fm.ascent();
            return QRect(box.left() + tight.left(), baseline + tight.top(), tight.width(), tight.height());
        }
        const int top = box.top() + fm.ascent() - fm.capHeight();
        const int bottom = box.top() + (lines - 1) * fm.lineSpacing() + fm.ascent() + fm.descent();
        return QRect(box.left(), top, box.width(), bottom - top);
    }

    // What a control lying over or under a label hides of it: input controls, panels with a
    // frame or a filled background, pictures and the ink of other labels. Lines a pixel or two
    // thick and transparent drawings hide nothing.
    static std::optional<QRect> hidesOf(QWidget* s, const QRect& geometry)
    {
        if (geometry.width() <= 2 || geometry.height() <= 2)
            return std::nullopt;
        if (auto* l = qobject_cast<QLabel*>(s)) {
            if (l->frameShape() != QFrame::NoFrame || l->autoFillBackground() || !l->pixmap().isNull())
                return geometry;
            if (l->text().isEmpty())
                return std::nullopt;
            return inkOf(l).translated(geometry.topLeft());
        }
        if (qobject_cast<QLineEdit*>(s) || qobject_cast<QComboBox*>(s) || qobject_cast<QAbstractButton*>(s)
            || s->autoFillBackground())
            return geometry;
        if (auto* f = qobject_cast<QFrame*>(s); f && f->frameShape() != QFrame::NoFrame)
            return geometry;
        return std::nullopt;
    }

    // Parts of `w`'s own rectangle that a visible child or a sibling lying over it covers.
    static QList<std::pair<QRect, QWidget*>> covers(QWidget* w)
    {
        QList<std::pair<QRect, QWidget*>> list;
        for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (c->isVisibleTo(w))
                if (const auto r = hidesOf(c, c->geometry()))
                    list << std::pair{*r, c};
        if (QWidget* p = w->parentWidget()) {
            bool above = false;
            for (QObject* o : p->children()) {
                auto* s = qobject_cast<QWidget*>(o);
                if (s == w) {
                    above = true;
                    continue;
                }
                if (!s || s->isWindow() || !s->isVisibleTo(p) || !s->geometry().intersects(w->geometry()))
                    continue;
                // A later sibling is drawn over the control; an earlier one that holds the whole
                // control is its background, one that holds part of it is overprinted.
                if (!above && s->geometry().contains(w->geometry()))
                    continue;
                if (const auto r = hidesOf(s, s->geometry().translated(-w->pos())))
                    list << std::pair{*r, s};
            }
        }
        return list;
    }

    void label(QLabel* l, const QString& where)
    {
        const QString text = l->text();
        if (text.trimmed().isEmpty() || l->textFormat() == Qt::RichText)
            return;
        const QFontMetrics fm(l->font());
        QRect cr = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        const Qt::Alignment align = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
        int indent = l->indent();
        if (indent < 0 && l->frameWidth() > 0)
            indent = fm.horizontalAdvance(QLatin1Char('x')) / 2 - l->margin();
        if (indent > 0) {
            if (align & Qt::AlignLeft)
                cr.setLeft(cr.left() + indent);
            if (align & Qt::AlignRight)
                cr.setRight(cr.right() - indent);
        }
        if (l->wordWrap()) {
            const int needs = l->heightForWidth(l->width());
            if (needs > l->height())
                fail(l, where, text, needs, l->height(), "high");
            // A word longer than the line is cut as well.
            const QRect br = fm.boundingRect(cr, int(align) | Qt::TextWordWrap, text);
            if (br.width() > cr.width()) {
                fail(l, where, text, br.width(), cr.width(), "wide");
                return;
            }
        } else {
            const QRect br = fm.boundingRect(cr, int(align), text);
            if (br.width() > cr.width()) {
                fail(l, where, text, br.width(), cr.width(), "wide");
                return;
            }
        }
        // The ink must lie inside the label, and clear of every control over it.
        const QRect ink = inkOf(l);
        if (!l->wordWrap() && (ink.top() < 0 || ink.bottom() > l->height() - 1)) {
            fail(l, where, text, ink.height(), l->height(), "high");
            return;
        }
        for (const auto& [c, by] : covers(l)) {
            if (c.intersects(ink)) {
                fail(l, where, text, ink.right() + 1, c.left(),
                     qPrintable(QStringLiteral("wide, under %1 from")
                                    .arg(by->objectName().isEmpty() ? QString::fromLatin1(by->metaObject()->className())
                                                                    : by->objectName())));
                return;
            }
        }
    }

    void button(QAbstractButton* b, const QString& where)
    {
        QString text = b->text();
        if (text.isEmpty())
            return;
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(QLatin1Char('\x01'), QLatin1Char('&'));
        const QFontMetrics fm(b->font());
        int room = b->width();
        int needs = fm.horizontalAdvance(text);
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = text;
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        if (auto* p = qobject_cast<QPushButton*>(b)) {
            if (p->isFlat())
                opt.features |= QStyleOptionButton::Flat;
            room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b).width();
            if (!b->icon().isNull())
                needs += b->iconSize().width() + 4;
        } else if (qobject_cast<QRadioButton*>(b)) {
            room = b->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, b).width();
        } else if (qobject_cast<QCheckBox*>(b)) {
            room = b->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, b).width();
        } else if (auto* t = qobject_cast<QToolButton*>(b)) {
            if (t->toolButtonStyle() == Qt::ToolButtonIconOnly)
                return;
            room = b->width() - 6;
        }
        if (needs > room)
            fail(b, where, text, needs, room, "wide");
    }

    // The room for the text inside a line edit, as QLineEdit lays it out.
    static int lineEditRoom(QLineEdit* e)
    {
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.rect = e->rect();
        opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        opt.midLineWidth = 0;
        opt.state |= QStyle::State_Sunken;
        opt.features = QStyleOptionFrame::None;
        QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
        const QMargins m = e->textMargins();
        r = r.marginsRemoved(m);
        // QLineEdit keeps two pixels on either side of the text.
        return r.width() - 4;
    }

    void lineEdit(QLineEdit* e, const QString& where)
    {
        const QString text = e->displayText();
        if (text.isEmpty())
            return;
        const QFontMetrics fm(e->font());
        const int needs = fm.horizontalAdvance(text);
        const int room = lineEditRoom(e);
        if (needs > room)
            fail(e, where, text, needs, room, "wide");
    }

    void combo(QComboBox* c, const QString& where)
    {
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.frame = c->hasFrame();
        const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        const QFontMetrics fm(c->font());
        // The field draws its text with a small inset.
        const int room = field.width() - 4;
        for (int i = 0; i < c->count(); ++i) {
            const QString text = c->itemText(i);
            const int needs = fm.horizontalAdvance(text);
            if (needs > room)
                fail(c, where, text, needs, room, "wide");
        }
    }
};

} // namespace calvex::test
