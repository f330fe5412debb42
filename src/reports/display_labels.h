// The display unit label sheet (Print > Print labels for display): 18 unit labels in a grid of
// 3 rows of 6 boxes, the last one a text the user types in.
#pragma once

#include <QString>
#include <array>

namespace calvex {

constexpr int kDisplayLabelCount = 18;
constexpr double kDisplayBoxWidth = 1850;
constexpr double kDisplayBoxHeight = 682;

// The unit texts in print order; the last one is the custom text.
std::array<QString, kDisplayLabelCount> Display_UnitTexts(const QString& custom);
// Draws the sheet and ends the document; false when the printer failed.
bool Print_DisplaySheet(const QString& custom);
// The command: asks for the custom unit (at most 5 characters) and prints the sheet whichever way
// the dialog closed. A printer failure gives one exclamation message.
void Print_DisplayLabels();

} // namespace calvex
