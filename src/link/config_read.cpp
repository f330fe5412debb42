#include "link/config_read.h"

#include "link/exchange_guard.h"
#include "link/frames.h"
#include "link/memory_image.h"
#include "platform/platform.h"
#include "core/lang_tables.h"
#include "core/shared_state.h"

namespace calvex {

std::int16_t ShowProgress = 0;
ConfigReadHooks ConfReadHooks;

namespace {

constexpr int kGen2First = 100;
constexpr int kBeyondGen2 = 200;

// Texts of the read.
constexpr std::size_t kWarningCable = 117;  // LangCtrlText: "Warning, Do not remove cable. Data transmission"
constexpr std::size_t kReceivingConf = 159; // LangText: "Receiving configuration"
constexpr std::size_t kReceivingText = 160; // LangText: "Receiving transmitter text"

StatusWindowHooks& status() { return ConfReadHooks.Status; }

bool statusLoaded() { return status().Loaded && status().Loaded(); }

void unloadStatus()
{
    if (statusLoaded() && status().Unload)
        status().Unload();
}

// A read that reports failure (false, or CommError -1) changes nothing: the transmitter record
// gets back what it held before the read, the transmitter text included.
bool keepOnFailure(const TransConfRecord& before, bool result)
{
    if (!result || CommError != 0)
        TransConf = before;
    return result;
}

bool readGen1()
{
    return ConfReadHooks.Ulvo_ReadConfig ? ConfReadHooks.Ulvo_ReadConfig() : false;
}

// The text reader leaves the transmitter's text in CurConf.TransText; it belongs to TransConf,
// and the record being edited keeps its own.
void readTransText()
{
    if (!ConfReadHooks.Torn_ReadText)
        return;
    const FixedText<128> edited = CurConf.TransText;
    ConfReadHooks.Torn_ReadText();
    if (CommError == 0)
        TransConf.TransText = CurConf.TransText;
    CurConf.TransText = edited;
}

void setEditInfo(const QString& caption)
{
    if (ConfReadHooks.SetEditInfo)
        ConfReadHooks.SetEditInfo(caption);
}

void showEditInfo(bool visible)
{
    if (ConfReadHooks.ShowEditInfo)
        ConfReadHooks.ShowEditInfo(visible);
}

bool readGen2WithStatus()
{
    StatusWindowHooks& s = status();
    ShowProgress = -1;
    if (s.UpDateStatus)
        s.UpDateStatus(0);
    if (s.SetHead)
        s.SetHead(LangText[kReceivingConf]);
    if (s.SetWarning)
        s.SetWarning(LangCtrlText[kWarningCable]);
    if (s.ShowWarning)
        s.ShowWarning(true);
    // The window is painted before the first frame goes out.
    YieldToEvents();
    if (s.Show)
        s.Show();
    YieldToEvents();

    const bool result = ConfReadHooks.Torn_ReadConfig();
    YieldToEvents();
    if (CommError == 0) {
        // On a failure the reader has closed the window; nothing here loads it again.
        if (statusLoaded() && s.SetHead)
            s.SetHead(LangText[kReceivingText]);
        readTransText();
        if (statusLoaded() && s.ShowWarning)
            s.ShowWarning(false);
    }
    // Whatever happened, the window is not left behind.
    if (statusLoaded()) {
        YieldToEvents();
        unloadStatus();
        YieldToEvents();
    }
    return result;
}

} // namespace

bool Read_ConfigWithStatus(int model)
{
    const ExchangeGuard guard;
    if (!guard.Granted())
        return false;
    const TransConfRecord before = TransConf;
    if (model < kGen2First) {
        setEditInfo(QStringLiteral(" "));
        showEditInfo(true);
        setEditInfo(LangCtrlText[kWarningCable]);
        const bool result = readGen1();
        showEditInfo(false);
        return keepOnFailure(before, result);
    }
    if (model < kBeyondGen2) {
        if (!ConfReadHooks.Torn_ReadConfig)
            return false;
        return keepOnFailure(before, readGen2WithStatus());
    }
    return false;
}

bool Read_Config(int model)
{
    const ExchangeGuard guard;
    if (!guard.Granted())
        return false;
    const TransConfRecord before = TransConf;
    ShowProgress = 0;
    bool result = false;
    if (model < kGen2First) {
        result = readGen1();
    } else if (model < kBeyondGen2 && ConfReadHooks.Torn_ReadConfig) {
        result = ConfReadHooks.Torn_ReadConfig();
        if (CommError == 0)
            readTransText();
    }
    ShowProgress = -1;
    return keepOnFailure(before, result);
}

bool Read_ConfigQuiet(int model)
{
    const ExchangeGuard guard;
    if (!guard.Granted())
        return false;
    const TransConfRecord before = TransConf;
    bool result = false;
    if (model < kGen2First) {
        result = readGen1();
    } else if (model < kBeyondGen2 && ConfReadHooks.Torn_ReadConfig) {
        ShowProgress = 0;
        result = ConfReadHooks.Torn_ReadConfig();
        ShowProgress = -1;
    }
    unloadStatus();
    return keepOnFailure(before, result);
}

bool Read_ConfigToCurrent(int model)
{
    const bool result = Read_ConfigQuiet(model);
    // Half-read or uninterpretable data never replaces the configuration being edited.
    if (result && CommError == 0)
        Copy_TransToCur();
    return result;
}

bool Verify_Image(int start, int length)
{
    bool ok = true;
    const std::int64_t end = static_cast<std::int64_t>(start) + length;
    for (std::int64_t i = start; i < end; ++i) {
        if (!ImageIndexValid(i)) {
            ok = false; // bytes outside the images cannot have been verified
            break;
        }
        if (WriteImage[static_cast<std::size_t>(i)] != ReadImage[static_cast<std::size_t>(i)])
            ok = false;
    }
    CommError = ok ? 0 : -1;
    return ok;
}

void Reset_ConfigReadState() { ShowProgress = 0; }

} // namespace calvex
