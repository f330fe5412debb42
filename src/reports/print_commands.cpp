/*
 * Carries out the four print commands. Each command validates its source: the editor's fields
 * through Get_EditConf, or the transmitter through Identify_Transmitter and a config read. It then
 * copies that record into the print record and hands a one-document print function to Print_Copies
 * for each copy chosen in the printer dialog. The transmitter commands end with a shared message
 * for calibration mode or a communication problem, then clear CommError and reset the pointer.
 * Label printing goes through the PrintSeams slot.
 */
#include "reports/print_commands.h"

#include "core/command_state.h"
#include "core/lang_tables.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "editor/form_editconf.h"
#include "link/config_read.h"
#include "link/frames.h"
#include "link/identify.h"
#include "platform/platform.h"
#include "platform/printer.h"
#include "reports/print_configuration.h"
#include "reports/print_label.h"
#include "reports/print_text.h"

#include <optional>

namespace calvex {

namespace {

constexpr int kNoTransmitter = TransTypeCode::None;

// Adapts a true/false print function to Print_Copies, whose optional result can also mean stopped
// without a page; here every call yields a definite outcome.
void printCopies(int copies, const std::function<bool()>& printOne)
{
    Print_Copies(copies, [&] { return std::optional<bool>(printOne()); });
}

// Ready means a transmitter answered, no communication error is pending and calibration mode is
// off.
bool transmitterReady() { return ConnectedTransType != kNoTransmitter && CommError == 0 && CalModeActive == 0; }

void identify()
{
    platform::SetBusy(true);
    Identify_Transmitter();
    // TransConf's model follows the identified one, even when none answered.
    TransConf.TransType = ConnectedTransType;
}

// The message that ends both transmitter commands.
void closingMessage()
{
    // Calibration mode is reported only when there was no communication error; a clean run with a
    // transmitter shows nothing.
    if (CommError == 0 && CalModeActive != 0)
        platform::MsgBox(LangErr[81], platform::OkOnly | platform::Exclamation);
    else if (CommError != 0 || ConnectedTransType == kNoTransmitter)
        platform::MsgBox(Comm_ErrorText(), platform::OkOnly | platform::Exclamation);
}

void readFailed()
{
    platform::MsgBox(LangMsg[39], platform::OkOnly | platform::Exclamation);
    form_main::SetMouseTo0();
}

// The PC commands read the editor's fields: without the editor they do nothing.
bool pcConfigValid()
{
    if (!Menu_Enabled(Mnu::mnuPriPC))
        return false;
    return Get_EditConf(true);
}

// An empty slot counts as printed, so Print_Copies shows no failure message for it.
bool printLabel() { return PrintSeams().PrintLabel ? PrintSeams().PrintLabel() : true; }

} // namespace

void Use_PrintToFileSetting()
{
    platform::SetPdfOutput(platform::services().settings->Get(EditionStrings.RegAppName, QLatin1String(kSettingsSection),
                                                              QLatin1String(kPrintToFileKey), QString()));
}

std::optional<int> Show_PrinterDialog()
{
    Use_PrintToFileSetting();
    // A job is started only when the dialog returned copies; Cancel leaves no job open.
    const std::optional<int> copies = platform::printServices().dialog->ShowPrinter();
    if (copies)
        platform::printServices().target->StartJob();
    return copies;
}

// Stops at the first copy whose print function fails or returns nothing; with copies of 0 or less,
// nothing prints. A document left open is killed before the result is examined, so no copy leaves
// one behind. Example: with copies 3 and the second failing, one copy prints, one message shows
// and the third never starts.
void Print_Copies(int copies, const std::function<std::optional<bool>()>& printOne)
{
    for (int i = 1; i <= copies; ++i) {
        const std::optional<bool> ok = printOne();
        if (platform::Printer().DocOpen())
            platform::Printer().KillDoc();
        if (!ok)
            return;
        if (!*ok) {
            // Busy is cleared before the message, so the pointer is normal while the message
            // waits.
            platform::SetBusy(false);
            platform::MsgBox(platform::Printer().ErrorText(), platform::OkOnly | platform::Exclamation);
            return;
        }
    }
}

PrintCommandSeams& PrintSeams()
{
    // Defaults to the real label print-out; tests may overwrite the slot.
    static PrintCommandSeams seams{.PrintLabel = &PrintLabel};
    return seams;
}

bool Test_LabelRefused(int model)
{
    switch (model) {
    // Both label commands answer these models with the LangMsg[34] refusal.
    case 1: case 11: case 101: case 102: case 103: case 104: return true;
    default: return false;
    }
}

bool PrintLabel_Available() { return static_cast<bool>(PrintSeams().PrintLabel); }

void Print_PCConfiguration()
{
    if (!pcConfigValid())
        return;
    const std::optional<int> copies = Show_PrinterDialog();
    if (!copies)
        return;
    // The editor's record is copied only after a printer was chosen; PrintFromTrans 0 names the PC
    // as source in the report head.
    Copy_CurToPrint();
    PrintFromTrans = 0;
    printCopies(*copies, &PrintConfiguration);
}

void Print_PCLabel()
{
    if (!pcConfigValid())
        return;
    if (Test_LabelRefused(CurConf.TransType)) {
        platform::MsgBox(LangMsg[34], platform::OkOnly | platform::Exclamation);
        return;
    }
    const std::optional<int> copies = Show_PrinterDialog();
    if (!copies)
        return;
    Get_InpUnit();
    Copy_CurToPrint();
    printCopies(*copies, &printLabel);
}

void Print_TransConfiguration()
{
    // The printer is chosen before the transmitter is asked.
    const std::optional<int> copies = Show_PrinterDialog();
    if (!copies)
        return;
    identify();
    if (transmitterReady()) {
        if (!Read_Config(ConnectedTransType)) {
            readFailed();
            return;
        }
        Get_TransInpUnit();
        Copy_TransToPrint();
        // -1 names the transmitter as source; the report head and the diagram's rotary switch line
        // read it.
        PrintFromTrans = -1;
        // A CommError of -1 after the read skips printing, and closingMessage below then reports
        // it.
        if (CommError != -1)
            printCopies(*copies, &PrintConfiguration);
    }
    closingMessage();
    // Cleared after the message, so the next command starts without a stale error.
    CommError = 0;
    form_main::SetMouseTo0();
}

void Print_TransLabel()
{
    // Unlike the configuration command, the transmitter is asked first, so a refused model is
    // reported before any printer dialog.
    identify();
    if (transmitterReady()) {
        if (Test_LabelRefused(ConnectedTransType)) {
            platform::MsgBox(LangMsg[34], platform::OkOnly | platform::Exclamation);
        } else {
            const std::optional<int> copies = Show_PrinterDialog();
            if (!copies) {
                // Cancel resets the pointer but skips the closing message.
                form_main::SetMouseTo0();
                return;
            }
            // The label is printed from the transmitter's record alone: the configuration being
            // edited and its unsaved changes stay as they are.
            if (!Read_ConfigQuiet(ConnectedTransType)) {
                readFailed();
                return;
            }
            Get_TransInpUnit();
            Copy_TransToPrint();
            // For models 0 and 10 with a non-zero switch, the value is shown as two hex digits,
            // high nibble first: 43 gives high 2 and low 11.
            if ((TransConf.TransType == 0 || TransConf.TransType == 10) && TransConf.RotarySwitch != 0) {
                const int high = TransConf.RotarySwitch / 16;
                const int low = TransConf.RotarySwitch - 16 * high;
                platform::MsgBox(LangMsg[27] + HexDigit(high) + HexDigit(low), platform::OkOnly | platform::Exclamation);
            }
            if (CommError != -1)
                printCopies(*copies, &printLabel);
        }
    }
    closingMessage();
    CommError = 0;
    form_main::SetMouseTo0();
}

} // namespace calvex
