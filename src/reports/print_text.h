// How the print-outs turn values into text beyond the number texts of core/display_format.h:
// hex digits, stored texts and dates.
#pragma once

#include "core/tagged_value.h"

#include <QDate>
#include <QString>

namespace calvex {

// A hex digit of a value 0..15 ("0".."9", "A".."F"); empty for anything else.
QString HexDigit(int v);
// A fixed-width stored text for printing: a never-written character (code 0) prints as a blank.
QString StoredText(const QString& stored);
// Without the blanks at its end (line breaks and other characters stay).
QString TrimRightBlanks(const QString& s);
// A date in the user's short form.
QString DateText(const QDate& date);
// A stored date value (a date or a text) as printed; empty for anything else.
QString TaggedDateText(const TaggedValue& v);
// A stored number (or a text) as printed.
QString TaggedNumberText(const TaggedValue& v);

} // namespace calvex
