/*
 * Thin wrappers that draw on the shared platform Printer in its own coordinates. Each call sets
 * CurrentX and CurrentY, or the font properties, and then prints or draws. Font and line settings
 * stay on the printer for later calls. The head helpers set orientation and font before writing,
 * and Head_Rules reads the page width when it is called.
 */
#include "reports/page_parts.h"

#include "core/lang_tables.h"
#include "platform/platform.h"
#include "platform/printer.h"
#include "reports/print_text.h"

namespace calvex::page {

using platform::Printer;

void TextAt(double x, double y, const QString& text)
{
    Printer().CurrentX = x;
    Printer().CurrentY = y;
    Printer().Print(text);
}

void SetFont(double size, bool bold)
{
    Printer().FontSize = size;
    Printer().FontBold = bold;
}

void Line(double x1, double y1, double x2, double y2) { Printer().Line(x1, y1, x2, y2); }

void Arrow(double x1, double x2, double y)
{
    Line(x1, y, x2, y);
    // The head is two strokes running from 100 units back and 50 above or below to the tip at x2,
    // so it points toward larger x.
    Line(x2 - 100, y - 50, x2, y);
    Line(x2 - 100, y + 50, x2, y);
}

void Box(double xa, double ya, double xb, double yb)
{
    Line(xa, ya, xb, ya);
    Line(xa, ya, xa, yb);
    Line(xa, yb, xb, yb);
    Line(xb, ya, xb, yb);
}

void Head_Title(const QString& title)
{
    Printer().Orientation = platform::kPortrait;
    Printer().FontBold = true;
    Printer().FontName = QStringLiteral("Arial");
    Printer().FontSize = 24;
    TextAt(4600, 0, title);
    SetFont(8, false);
    TextAt(800, 500, LangText[45] + QLatin1Char(' ') + DateText(platform::Today()));
}

void Head_Rules()
{
    SetFont(10, false);
    const double right = Printer().ScaleWidth();
    Line(500, 700, right, 700);
    Line(500, 720, right, 720);
}

} // namespace calvex::page
