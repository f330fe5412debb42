/*
 * Prints one sheet of eighteen unit labels for a display: a grid of six by three filled boxes.
 * Each box holds a fixed unit, or in the last box the custom unit the user typed.
 * Print_DisplayLabels asks for that text, starts a print job and reports a printer failure.
 */
#include "reports/display_labels.h"

#include "dialogs/input_dialog.h"
#include "platform/platform.h"
#include "platform/printer.h"
#include "reports/print_commands.h"

#include <QApplication>
#include <QPalette>

namespace calvex {

using platform::Printer;

std::array<QString, kDisplayLabelCount> Display_UnitTexts(const QString& custom)
{
    return {QStringLiteral("%"),   QStringLiteral("°C"),  QStringLiteral("°F"),  QStringLiteral("bar"),
            QStringLiteral("mbar"), QStringLiteral("Pa"),  QStringLiteral("kPa"), QStringLiteral("MPa"),
            QStringLiteral("us"),  QStringLiteral("ms"),  QStringLiteral("s"),   QStringLiteral("mA"),
            QStringLiteral("mV"),  QStringLiteral("V"),   QStringLiteral("pH"),  QStringLiteral("ppm"),
            QStringLiteral("1/min"), custom};
}

bool Print_DisplaySheet(const QString& custom)
{
    constexpr int kColumns = 6;
    constexpr int kRows = 3;
    auto& p = Printer();
    p.CurrentX = 0;
    p.CurrentY = kDisplayBoxHeight;
    p.FontSize = 22;
    p.DrawWidth = 3;
    p.FillColor = QApplication::palette().color(QPalette::Button);
    p.FillStyle = platform::FillMode::Solid;
    // Each box leaves the current position at its lower-right corner: the next one follows it.
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c)
            p.Box(p.CurrentX, p.CurrentY - kDisplayBoxHeight, p.CurrentX + kDisplayBoxWidth, p.CurrentY);
        p.CurrentX -= kColumns * kDisplayBoxWidth;
        p.CurrentY += kDisplayBoxHeight;
    }
    const auto texts = Display_UnitTexts(custom);
    for (int k = 0; k < kDisplayLabelCount; ++k) {
        const int r = k / kColumns;
        const int c = k % kColumns;
        // Centred by estimating 199 units per character around 627 into the box: "mbar" starts 627
        // - 398 = 229 into its column.
        p.CurrentX = kDisplayBoxWidth * c + 627 - 199.0 * static_cast<double>(texts[static_cast<std::size_t>(k)].size()) / 2;
        p.CurrentY = kDisplayBoxHeight * r + 172;
        p.Print(texts[static_cast<std::size_t>(k)]);
    }
    return p.EndDoc();
}

void Print_DisplayLabels()
{
    InputRequest request;
    request.caption = QStringLiteral("Print units for display");
    request.prompt = QStringLiteral("Enter custom unit:");
    request.maxLength = 5;
    Show_Input(request);
    // The sheet is printed however the dialog closed, with the text its box held.
    const QString custom = InputRawText;
    if (form_Input_Loaded())
        form_Input().SetMaxLength(0);
    Use_PrintToFileSetting();
    platform::printServices().target->StartJob();
    if (!Print_DisplaySheet(custom)) {
        // The busy state is cleared before the printer's error text is shown.
        platform::SetBusy(false);
        platform::MsgBox(Printer().ErrorText(), platform::OkOnly | platform::Exclamation);
    }
}

} // namespace calvex
