// Drawing pieces the printed pages share: texts at a position, lines, arrows, four-line boxes and
// the common head (title, date line and the two rules).
#pragma once

#include <QString>

namespace calvex::page {

// A text with its top-left corner at (x, y).
void TextAt(double x, double y, const QString& text);
void SetFont(double size, bool bold);
void Line(double x1, double y1, double x2, double y2);
// A horizontal arrow from x1 to x2 at height y, its head at x2.
void Arrow(double x1, double x2, double y);
// Four lines: top, left, bottom, right.
void Box(double xa, double ya, double xb, double yb);

// Portrait, Arial; the title 24 pt bold at (4600, 0); then 8 pt regular and the date line at
// (800, 500): LangText[45], one blank and the date. The caller may add more 8 pt texts.
void Head_Title(const QString& title);
// 10 pt regular and the two rules under the head (y 700 and 720, from x 500 to the page width),
// drawn with the line width in force.
void Head_Rules();

} // namespace calvex::page
