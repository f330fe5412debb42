// What each transmitter model offers in the editor, answered from one table: its place in the
// model list, its picture, its generation, the filter control, the output-limit panels, the
// display tab, the input list, the connection and isolation choices, and when choosing it
// replaces the input by the default configuration.
#pragma once

#include "editor/editor_fields.h"

#include <optional>

namespace calvex {

// The input list a model offers.
enum class InputFamily {
    RotarySwitch, // models 0 and 10: the general list with the current input
    General,      // no current input
    Model4,       // current input and two voltage inputs
    CurrentOnly,  // one item, the current input (model 3 and models without a row)
};
// When choosing the model replaces the input by the default configuration.
enum class DefaultTrigger { Never, CurrentInput, OtherInput };

struct ModelCaps {
    int code;
    int position;      // place in the model list, 1..15; 0 = none of its own
    int entry;         // its ModelList entry, -1 none
    Ctl picture;       // Ctl::None: no picture
    int generation;    // 1, 2, or 0 for codes of 200 and above
    InputFamily family;
    DefaultTrigger reset;
    bool limitPanels;   // output-limit panels and the output drawing
    bool noMonitoring;  // connection and compensation lists without the monitoring choices
    bool tcBMonitoring; // thermocouple B offers compensation off with monitoring
    bool lowIsoNone;    // the low-isolation list has "None"
    bool isoResPanel;   // the isolation-resistance box goes with the low-isolation choice
    bool display;       // carries a display (display options on tab 4)
};

// The row of a model code; codes without a row of their own get one by their generation.
const ModelCaps& Model_Caps(int code);
// Filter as a list (first generation) or as a box of seconds (second generation).
inline bool Model_FilterInSeconds(int code) { return Model_Caps(code).generation == 2; }
// Tab 4 (transmitter text and display) is available.
inline bool Model_HasTab4(int code) { return code > 100; }

// The model list: positions 1..15 in order, the model code of each and the codes it shows.
struct ModelPosition {
    int entry;      // ModelList entry that makes the position present
    int code;       // model code chosen there
    int otherCode;  // a variant shown at the same position (-1 none)
};
constexpr int kModelPositions = 15;
const ModelPosition& Model_Position(int position);
// Whether the position is present in this edition's list (its own entry enabled).
bool Model_PositionPresent(int position);

} // namespace calvex
