/*
 * Applies the settings changes made by menus, the settings dialog and start-up. Each change sets
 * its AppSettings member, ticks the matching menu items and, when asked, saves through
 * Save_SettingsOrTell. A file-wide flag makes a refused write be reported once, until a write
 * succeeds again. Select_SerialPort also closes the serial port and opens the chosen one.
 */
#include "core/settings_actions.h"

#include "core/command_state.h"
#include "core/default_texts.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "platform/platform.h"
#include "platform/serial_port.h"

namespace calvex {

namespace {

// Set once a refusal has been shown; cleared by a successful write or by Reset_SettingsActions.
bool g_refusalShown = false;

void markSerialPort(int port)
{
    // Only items 0 to 6 are visited: the one equal to port is ticked and the rest cleared, so port
    // 0 ticks item 0 when that item exists.
    for (int n = 0; n <= 6; ++n) {
        if (const std::optional<Mnu> item = SerialMenuItem(n))
            Set_MenuChecked(*item, n == port);
    }
}

} // namespace

bool Tell_IfSettingsNotSaved(bool saved)
{
    // One message for a store that keeps refusing: start-up and the settings dialog write
    // several times in a row.
    if (saved) {
        g_refusalShown = false;
    } else if (!g_refusalShown) {
        g_refusalShown = true;
        platform::MsgBox(QString::fromUtf8(deftext::kSettingsNotSaved), platform::Exclamation);
    }
    return saved;
}

bool Save_SettingsOrTell() { return Tell_IfSettingsNotSaved(Save_Settings()); }

void Reset_SettingsActions() { g_refusalShown = false; }

void Apply_TemperatureUnit(bool celsius, bool save)
{
    Set_MenuChecked(Mnu::mnuMisTemC, celsius);
    Set_MenuChecked(Mnu::mnuMisTemF, !celsius);
    AppSettings.TemperatureUnit = celsius ? 1 : 0;
    if (save)
        Save_SettingsOrTell();
}

void Apply_MainsFrequency(bool fifty, bool save)
{
    Set_MenuChecked(Mnu::mnuOptMai50h, fifty);
    Set_MenuChecked(Mnu::mnuOptMai60h, !fifty);
    AppSettings.FiftyHz = fifty ? 1 : 0;
    if (save)
        Save_SettingsOrTell();
}

bool Select_SerialPort(const PortChoice& choice)
{
    platform::SerialPort& port = platform::serialPort();
    if (port.IsOpen())
        port.Close();
    bool opened = true;
    // Port 0 opens nothing and counts as success, leaving the port closed.
    if (choice.port != 0) {
        const platform::SerialOpenResult r = platform::OpenComPort(choice.port);
        opened = r.ok();
        if (!opened) {
            QString text = choice.refusalText;
            if (!r.message.isEmpty())
                text += QStringLiteral("\n\n") + r.message;
            platform::MsgBox(text, platform::Exclamation);
            // A failed open is closed again in case OpenComPort left the port open.
            if (port.IsOpen())
                port.Close();
        }
    }
    // A refused port stores 0, so the setting never names a port that did not open.
    AppSettings.ComPort = static_cast<std::int16_t>(opened ? choice.port : 0);
    if (choice.markMenu)
        markSerialPort(AppSettings.ComPort);
    if (choice.save)
        Save_SettingsOrTell();
    return opened;
}

} // namespace calvex
