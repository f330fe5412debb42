/*
 * Answers what each transmitter model code offers by looking it up in the kRows table, with fixed
 * per-generation defaults for codes that have no row. It also maps places 1..15 of the model list
 * to their ModelPosition records. Model_Caps searches kRows linearly. Model_Position folds
 * out-of-range places onto place 1. Model_PositionPresent goes from a place through its entry to
 * this edition's EditionStrings.ModelList. All returned references point into static tables, so
 * they stay valid for the whole run.
 */
#include "editor/model_rules.h"

#include "core/shared_state.h"

namespace calvex {

namespace {

using F = InputFamily;
using D = DefaultTrigger;

//                 code pos entry picture gen family reset limits noMon tcBMon lowNone isoRes display
const ModelCaps kRows[] = {
    {0, 7, 0, Ctl::Ulvo2, 1, F::RotarySwitch, D::Never, false, false, true, true, true, false},
    {1, 1, 1, Ctl::UlvoH, 1, F::General, D::CurrentInput, false, false, true, false, true, false},
    {2, 5, 2, Ctl::UlvoL, 1, F::General, D::CurrentInput, false, true, false, false, true, false},
    {3, 6, 3, Ctl::UlvoL, 1, F::CurrentOnly, D::OtherInput, false, true, false, false, true, false},
    {4, 11, 8, Ctl::Ulvo4L, 1, F::Model4, D::Never, true, false, false, false, true, false},
    {10, 7, 10, Ctl::Ulvo2, 1, F::RotarySwitch, D::Never, false, false, true, true, true, false},
    {11, 1, 9, Ctl::UlvoH, 1, F::General, D::CurrentInput, false, false, true, false, true, false},
    {12, 5, 11, Ctl::UlvoLX, 1, F::General, D::CurrentInput, false, true, false, false, true, false},
    {21, 0, -1, Ctl::None, 1, F::General, D::CurrentInput, false, true, false, false, true, false},
    {22, 3, 6, Ctl::Ulvo22L_1, 1, F::General, D::CurrentInput, false, true, false, false, true, false},
    {23, 4, 7, Ctl::Ulvo22L_2, 1, F::General, D::CurrentInput, false, true, false, false, true, false},
    {24, 9, 12, Ctl::Ulvo22LX_1, 1, F::General, D::CurrentInput, false, true, false, false, true, false},
    {25, 10, 13, Ctl::Ulvo22LX_2, 1, F::General, D::CurrentInput, false, true, false, false, true, false},
    {26, 8, 4, Ctl::Ulvo21LX, 1, F::General, D::CurrentInput, false, true, false, false, true, false},
    {27, 2, 5, Ctl::Ulvo21L, 1, F::General, D::CurrentInput, false, true, false, false, true, false},
    {101, 12, 14, Ctl::UlvoHtorn, 2, F::General, D::CurrentInput, true, false, true, false, false, false},
    {102, 13, 15, Ctl::UlvoLTorn, 2, F::General, D::CurrentInput, true, false, true, false, true, false},
    {103, 14, 16, Ctl::UlvoHP, 2, F::General, D::CurrentInput, true, false, true, false, true, true},
    {104, 15, 17, Ctl::UlvoLP, 2, F::General, D::CurrentInput, true, false, true, false, true, true},
};

// Models without a row: what their generation gives them.
const ModelCaps kOtherGen1 = {-1, 0, -1, Ctl::None, 1, F::CurrentOnly, D::Never, false, false, false, false, true, false};
// Second-generation codes without a row get the limit panels but, unlike the first-generation
// default, no isolation-resistance box.
const ModelCaps kOtherGen2 = {-1, 0, -1, Ctl::None, 2, F::CurrentOnly, D::Never, true, false, false, false, false, false};
// Codes that neither IsGen1 nor IsGen2 accepts get generation 0 and every flag false.
const ModelCaps kOtherCode = {-1, 0, -1, Ctl::None, 0, F::CurrentOnly, D::Never, false, false, false, false, false, false};

// Positions 1..15 of the model list.
const ModelPosition kPositions[kModelPositions] = {
    {1, 1, 11},  {5, 27, -1}, {6, 22, -1},  {7, 23, -1},  {2, 2, 12},   {3, 3, -1},   {10, 10, 0}, {4, 26, -1},
    {12, 24, -1}, {13, 25, -1}, {8, 4, -1}, {14, 101, -1}, {15, 102, -1}, {16, 103, -1}, {17, 104, -1},
};

} // namespace

const ModelCaps& Model_Caps(int code)
{
    // Each code appears once in kRows, so the first match is the only one.
    for (const ModelCaps& r : kRows) {
        if (r.code == code)
            return r;
    }
    // A row always takes precedence over the generation defaults, so a code listed in kRows never
    // reaches these tests.
    if (TransTypeCode::IsGen1(code))
        return kOtherGen1;
    if (TransTypeCode::IsGen2(code))
        return kOtherGen2;
    return kOtherCode;
}

const ModelPosition& Model_Position(int position)
{
    // Position 0, which code 21's row carries, also lands here: Model_Position(0) gives
    // kPositions[0] = {1, 1, 11}.
    if (position < 1 || position > kModelPositions)
        position = 1;
    // Position 15 reads index 14, {17, 104, -1}.
    return kPositions[position - 1];
}

bool Model_PositionPresent(int position)
{
    // Every entry in kPositions lies between 1 and 17, so the cast below never sees a negative
    // value.
    const int entry = Model_Position(position).entry;
    return EditionStrings.ModelList[static_cast<std::size_t>(entry)].Enabled != 0;
}

} // namespace calvex
