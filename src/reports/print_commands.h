// The four print commands of the Print menu and of the print choice window: the configuration
// report and the transmitter label, each from the configuration being edited (CurConf) or from
// the connected transmitter. Each fills PrintConf, asks for the printer and the copies and prints
// one document per copy.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace calvex {

// Test seam only: the label commands print through this slot, PrintLabel (print_label.h) in the
// program; the command tests put a stand-in here to count the labels, and an empty slot keeps
// the label commands unavailable.
struct PrintCommandSeams {
    // The transmitter label of PrintConf with its placement window, one document; false when the
    // printer failed.
    std::function<bool()> PrintLabel;
};
PrintCommandSeams& PrintSeams();

// The label models this program never prints a label for.
bool Test_LabelRefused(int model);
// Whether the label commands can run (a label print-out exists).
bool PrintLabel_Available();

// Print > Configuration in Transmitter.
void Print_TransConfiguration();
// Print > Label Transmitter configuration.
void Print_TransLabel();
// Print > Configuration in PC (only while the configuration editor is open).
void Print_PCConfiguration();
// Print > Label PC configuration (only while the configuration editor is open).
void Print_PCLabel();

// The settings entry that sends printing into a PDF file instead of a printer ("" = printer).
constexpr const char* kPrintToFileKey = "PrintToFile";
// The printer dialog (after Use_PrintToFileSetting): the copies chosen, or nothing after Cancel.
std::optional<int> Show_PrinterDialog();
// One document per copy. printOne gives true when its document was printed, false when the
// printer failed (one exclamation message with the printer's reason, no further copies) and
// nothing when the print stopped on its own without a page. No document is left open.
void Print_Copies(int copies, const std::function<std::optional<bool>()>& printOne);
// Sends the next documents into the file that entry names, or to the printer when it names none.
void Use_PrintToFileSetting();

} // namespace calvex
