// The editor's Read from transmitter and Transfer to transmitter. Both refuse while the chart
// recorder is open, freeze the live views while they talk to the transmitter and release them on
// every way out, check through the USB interface that a transmitter of the family is on the line
// and identify it, and report every outcome in a message box.
#include "editor/edit_transfer.h"

#include "editor/edit_buttons.h"
#include "editor/edit_conf.h"

#include "core/display_format.h"
#include "core/file_commands.h"
#include "core/lang_tables.h"
#include "core/shared_state.h"
#include "curves/curve_state.h"
#include "gen1/lin_error.h"
#include "gen1/ulvo_write.h"
#include "gen2/cust_table.h"
#include "gen2/torn_write.h"
#include "link/config_read.h"
#include "link/exchange_guard.h"
#include "link/frames.h"
#include "link/identify.h"
#include "link/transfer_state.h"
#include "platform/platform.h"
#include "platform/usb_adapter.h"

namespace calvex {

namespace {

constexpr std::int16_t kNoTransmitter = TransTypeCode::None;

void exclamation(const QString& text) { platform::MsgBox(text, platform::Exclamation); }

bool familyDevice(const QString& text) { return text.startsWith(QLatin1String("Ulvo")); }

// Writes by the generation's sequence, once more after a communication failure while the
// transmitter still counts as the edited, idle one (never a third time, never after a write its
// own computation refused). True when the last write went through.
bool writeWithRetry(void (*write)(), const std::int16_t& refused)
{
    write();
    if (CommError != 0 && refused == 0 && TypeMatch != 0 && CalModeActive == 0) {
        CommError = 0;
        write();
    }
    return CommError == 0;
}

// The first result message that applies after an identification that did not lead to a read or
// a write; false when none applied.
bool reportRefusal()
{
    if (CommError == 0 && CalModeActive != 0)
        exclamation(LangErr[93]);
    else if (CommError != 0)
        exclamation(Comm_ErrorText());
    else
        return false;
    return true;
}

} // namespace

bool Ask_ReadFromTrans()
{
    return platform::MsgBox(LangMsg[20], platform::YesNo | platform::Question) == platform::AnsYes;
}

bool Ask_WriteToTrans()
{
    return platform::MsgBox(LangMsg[38], platform::YesNo | platform::Question) == platform::AnsYes;
}

void Check_Device()
{
    platform::UsbAdapter& usb = platform::usbAdapter();
    const QString text = usb.DeviceText();
    if (familyDevice(text)) {
        Identify_Transmitter();
        return;
    }
    if (text.isEmpty() || text.startsWith(QLatin1String("NONE"))) {
        // Open the interface again and give it two seconds.
        usb.Close();
        usb.Restart();
        platform::WaitWithEvents(2000);
        if (familyDevice(usb.DeviceText())) {
            Identify_Transmitter();
            return;
        }
    }
    // Something else answers, or nothing: a communication error, whatever an earlier
    // identification found.
    CommError = -1;
}

void Cmd_ReadTrans_Click(EditorFields& f)
{
    if (!Check_LinkIdle())
        return;
    EditReadActive = 1;
    f.SetEnabled(Ctl::Cmd_ReadTrans, false);
    const auto done = [&f] {
        f.SetEnabled(Ctl::Cmd_ReadTrans, true);
        EditReadActive = 0;
    };
    if (ChartActive != 0) {
        exclamation(LangText[169]);
        return done();
    }
    ViewsFrozen = -1;
    platform::SetBusy(true);
    Check_Device();
    TransConf.TransType = ConnectedTransType;
    if (ConnectedTransType != kNoTransmitter && CalModeActive == 0 && CommError == 0) {
        const bool rotary = ConnectedTransType == 0 || ConnectedTransType == 10;
        if (rotary)
            Read_RotarySwitch();
        else
            TransConf.RotarySwitch = 0;
        const int sw = TransConf.RotarySwitch;
        if (CommError != 0) {
            // The switch could not be read: reported below as a communication error.
        } else if (sw != 0) {
            exclamation(LangMsg[27] + QString::fromLatin1(Byte2HexText(sw & 0xFF)));
        } else if (!Model_KeptByList(ConnectedTransType)) {
            // A model this edition's list does not offer: filling the editor would show another
            // model in its place, so nothing is read and the editor keeps what it holds.
            exclamation(LangText[220] + QLatin1Char('\n') + LangCaption[13].trimmed() + QLatin1Char(' ') +
                        Get_ModelName(ConnectedTransType));
        } else if (Ask_ReadFromTrans()) {
            if (!Read_ConfigWithStatus(ConnectedTransType)) {
                // Data this program cannot interpret: the editor keeps what it shows.
                exclamation(LangMsg[39]);
                platform::SetBusy(false);
                ViewsReread = -1;
                return done();
            }
            // Only a complete read replaces the edited configuration; the file it came from
            // keeps its name and date.
            if (CommError == 0) {
                const FixedText<12> name = CurConf.FileName;
                const TaggedValue date = CurConf.FileDate;
                Copy_TransToCur();
                CurConf.FileName = name;
                CurConf.FileDate = date;
                if (TransTypeCode::IsGen2(CurConf.TransType))
                    Get_CustLinEnds();
                else if (CurConf.LinType == 3 || CurConf.LinType == 5)
                    CustLinDefined = -1;
                exclamation(LangCaption[11]);
            }
        }
    }
    if (!reportRefusal() && ConnectedTransType == kNoTransmitter)
        exclamation(Comm_ErrorText());
    Clear_EditConfLists(f);
    Fill_EditConf(f);
    platform::SetBusy(false);
    CommError = 0;
    ViewsReread = -1;
    f.SetFocus(Ctl::Text1);
    done();
}

void Cmd_Trans_Click(EditorFields& f)
{
    if (Refuse_MissingCustTable(true))
        return;
    if (ChartActive != 0) {
        exclamation(LangText[169]);
        return;
    }
    if (!Check_LinkIdle())
        return;
    f.SetEnabled(Ctl::Cmd_Trans, false);
    ViewsFrozen = -1;
    platform::SetBusy(true);
    if (Get_EditConf(f, true)) {
        Check_Device();
        if (CommError == 0 && CalModeActive == 0 && TypeMatch != 0) {
            if (TransTypeCode::IsGen1(ConnectedTransType)) {
                if (CurConf.TransType == 0 || CurConf.TransType == 10) {
                    Read_RotarySwitch();
                } else {
                    TransConf.RotarySwitch = 0;
                    CurConf.RotarySwitch = 0;
                }
                if (CommError != 0) {
                    // The switch could not be read: reported below.
                } else if (TransConf.RotarySwitch != 0) {
                    exclamation(LangErr[89]);
                } else {
                    Check_LinError();
                    platform::SetBusy(false);
                    Offer_SaveChangedConf();
                    if (Ask_WriteToTrans()) {
                        platform::SetBusy(true);
                        ShowProgress = -1;
                        // The write shows its own success; TransConf follows only a write that
                        // went through.
                        if (writeWithRetry(&Ulvo_WriteConfig, UlvoWriteRefused))
                            Copy_CurToTrans();
                    }
                }
                if (CommError != 0 && UlvoWriteRefused == 0)
                    exclamation(Comm_ErrorText());
            } else if (TransTypeCode::IsGen2(ConnectedTransType)) {
                platform::SetBusy(false);
                Offer_SaveChangedConf();
                if (Ask_WriteToTrans()) {
                    platform::SetBusy(true);
                    if (writeWithRetry(&Torn_WriteConfig, WriteRefused)) {
                        Copy_CurToTrans();
                        platform::MsgBox(LangMsg[35], platform::Information);
                    } else if (WriteRefused == 0) {
                        exclamation(Comm_ErrorText());
                    }
                }
            }
        } else if (!reportRefusal() && TypeMatch == 0) {
            exclamation(LangMsg[21]);
        }
    }
    platform::SetBusy(false);
    CommError = 0;
    ViewsReread = -1;
    f.SetFocus(Ctl::Text1);
    f.SetEnabled(Ctl::Cmd_Trans, true);
}

} // namespace calvex
