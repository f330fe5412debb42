// The editor's Read from transmitter and Transfer to transmitter. Both refuse while the chart
// recorder is open, freeze the live views while they talk to the transmitter and release them on
// every way out, check through the USB interface that a transmitter of the family is on the line
// and identify it, and report every outcome in a message box.
#include "editor/edit_transfer.h"

#include "core/lang_tables.h"
#include "link/frames.h"
#include "link/identify.h"
#include "platform/platform.h"
#include "platform/usb_adapter.h"

namespace calvex {

namespace {

bool familyDevice(const QString& text) { return text.startsWith(QLatin1String("Ulvo")); }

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

} // namespace calvex
