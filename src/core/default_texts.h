// The English default texts of the language tables and of the main window's menu captions.
//
// The texts are kept as data, one list per table: the entries that get a text, and the index
// ranges that are emptied. Every other entry of a table is left as it is, so it keeps what a
// language file put there (or stays empty). A text may name edition strings in braces:
// "{ProductName}", "{FamilyName}", "{AppVersion}", "{FirmName}", "{ConfExt}",
// "{DiagFeatureName}" and "{Model:k}" (the display name of model-list entry k). They are
// filled in from the edition strings in force whenever the defaults are set.
#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <span>

namespace calvex {

// Gives every table entry that has an English default its text, empties the entries that
// must be empty, sets the 48 menu captions that the language file also carries, and marks
// English in the language menu.
void Set_DefaultTexts();

namespace deftext {

struct Entry {
    int index;
    const char* text; // UTF-8, with {…} for edition strings
};
struct Range {
    int first;
    int last; // inclusive
};
struct TableDefaults {
    std::span<const Entry> listed;
    std::span<const Range> emptied;
};
struct MenuDefault {
    const char* item;    // menu item name of the main window, e.g. "mnuConEdi"
    const char* caption; // English caption
};

constexpr std::size_t kMenuTextCount = 48;

extern const TableDefaults kLangMisc;
extern const TableDefaults kLangFieldCal;
extern const TableDefaults kLangVoltCal;
extern const TableDefaults kLangVoltOut;
extern const TableDefaults kLangLinErrF; // one entry, index 0
extern const TableDefaults kLangSensorErr;
extern const TableDefaults kLangLinErr;
extern const TableDefaults kLangCaption;
extern const TableDefaults kLangMsg;
extern const TableDefaults kLangCtrlText;
extern const TableDefaults kLangErr;
extern const TableDefaults kLangPrint;
extern const TableDefaults kLangText;
extern const TableDefaults kLangErrCorr;
extern const TableDefaults kLangCalZero;

// The menu items whose captions the language file carries, in the order of its lines.
extern const std::array<MenuDefault, kMenuTextCount> kMenuTexts;

// A default text with its edition strings filled in from the ones in force.
QString Expand(const char* text);

// Messages of the program's own that no language file carries (English only).
inline constexpr char kSettingsNotSaved[] =
    "The settings could not be saved. The changes hold until the program ends.";
inline constexpr char kUsbRestartFailed[] = "The USB interface could not be restarted:";

} // namespace deftext
} // namespace calvex
