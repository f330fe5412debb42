// Reading the whole configuration of the identified transmitter into TransConf. The model code
// chooses the reader: below 100 the first-generation reader, 100..199 the second-generation
// reader followed by the transmitter-text reader; 200 and above reads nothing (result false).
//
// Callers identify first, set TransConf.TransType := ConnectedTransType (the first-generation
// reader chooses its memory layout by it), then call a read with ConnectedTransType. A false
// result means the transmitter holds a configuration this program cannot interpret; a
// communication failure shows only in CommError (-1). Callers test both. A read that reports
// either failure changes nothing: TransConf (its transmitter text included) keeps what it held
// before the read, and CurConf is never touched by a failed read.
//
// The readers belong to the drivers and the windows to the editor and the shell: they are reached
// through ConfReadHooks, which Install_Hooks() fills at start-up. Each read holds the link for its
// whole length (exchange_guard.h); refused, it reads nothing, gives false and CommError -1.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace calvex {

// -1 while the second-generation readers may drive the progress window, 0 while they keep silent.
extern std::int16_t ShowProgress;

// The progress window (StatusIndicator). An empty hook does nothing (Loaded: false).
struct StatusWindowHooks {
    std::function<void(float)> UpDateStatus;          // the bar at a fraction 0..1
    std::function<void(const QString&)> SetHead;      // the heading (Lbl_Head)
    std::function<void(const QString&)> SetWarning;  // the caption of the warning panel
    std::function<void(bool)> ShowWarning;            // the warning panel shown or hidden
    std::function<void()> Show;                       // loads it when needed and shows it, not modal
    std::function<void()> Unload;
    std::function<bool()> Loaded;
};

struct ConfigReadHooks {
    // The drivers' readers. A missing reader reads nothing and the read gives false.
    // First generation: fills TransConf by the layout of TransConf.TransType; false when the
    // memory holds a layout it cannot interpret; a communication failure in CommError.
    std::function<bool()> Ulvo_ReadConfig;
    // Second generation: fills TransConf (not the text); always true, failure in CommError.
    // While ShowProgress is -1 it drives the progress window and unloads it on a failure.
    std::function<bool()> Torn_ReadConfig;
    // Second generation: reads the 128-character transmitter text into CurConf.TransText.
    std::function<void()> Torn_ReadText;
    // The configuration editor's information panel (Pnl_Info): caption and visibility.
    std::function<void(const QString&)> SetEditInfo;
    std::function<void(bool)> ShowEditInfo;
    StatusWindowHooks Status;
};
extern ConfigReadHooks ConfReadHooks;

// The editor's "Read from transmitter": the first generation under the editor's warning panel,
// the second with the progress window, which is gone again when the read returns. The
// transmitter text goes to TransConf.TransText; CurConf keeps its own text.
bool Read_ConfigWithStatus(int model);
// View Configuration and the transmitter print-out: no display (ShowProgress 0 during the read,
// -1 afterwards); the text is read as above.
bool Read_Config(int model);
// The transmitter label: reads without display and without the text into TransConf alone
// (TransConf.TransText keeps what it held); the configuration being edited is not touched.
bool Read_ConfigQuiet(int model);
// The field calibration: reads without display and without the text
// (TransConf.TransText keeps what it held), then copies TransConf into CurConf, file name and
// date included, but only when the read succeeded (true and CommError 0): a failed read leaves
// CurConf as it was. The progress window is unloaded when it is loaded.
bool Read_ConfigToCurrent(int model);

// True when WriteImage[i] equals ReadImage[i] for every i from start to start + length - 1 (an
// index outside the images never matches). CommError := 0 when true, -1 when false.
bool Verify_Image(int start, int length);

// Start-of-run value of ShowProgress (the hooks stay as Install_Hooks() set them).
void Reset_ConfigReadState();

} // namespace calvex
