/*
 * Turns stored values into printable text. Hex digits come through Nibble2Asc, fixed-width texts
 * get their zero characters blanked, trailing blanks are trimmed, and dates use the locale's short
 * form. Tagged values may hold text, a day count or a number.
 */
#include "reports/print_text.h"

#include "core/conf_file.h"
#include "core/display_format.h"
#include "link/frames.h"

#include <QLocale>

namespace calvex {

QString HexDigit(int v)
{
    const int code = Nibble2Asc(v);
    return code ? QString(QChar(code)) : QString();
}

QString StoredText(const QString& stored)
{
    QString s = stored;
    s.replace(QChar(0), QLatin1Char(' '));
    return s;
}

QString TrimRightBlanks(const QString& s)
{
    qsizetype end = s.size();
    while (end > 0 && s.at(end - 1) == QLatin1Char(' '))
        --end;
    return s.left(end);
}

QString DateText(const QDate& date) { return QLocale().toString(date, QLocale::ShortFormat); }

QString TaggedDateText(const TaggedValue& v)
{
    // A text value prints as it stands. A number is read as a day count, and a count that yields
    // no valid date prints empty.
    if (v.kind() == TaggedValue::Kind::Text)
        return v.asText();
    if (!v.isNumeric())
        return QString();
    const QDate day = Date_FromDays(v.number());
    return day.isValid() ? DateText(day) : QString();
}

QString TaggedNumberText(const TaggedValue& v)
{
    // Single values use the single-precision format; every other numeric kind goes through
    // NumText.
    switch (v.kind()) {
    case TaggedValue::Kind::Text: return v.asText();
    case TaggedValue::Kind::Empty: return QString();
    case TaggedValue::Kind::Single: return SingleText(v.asSingle());
    default: return NumText(v.number());
    }
}

} // namespace calvex
