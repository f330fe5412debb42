// The user settings (AppSettings) in the per-user settings store: application name
// EditionStrings.RegAppName, section "Settings", one text value per member.
//
//   TemperatureUnit, ComPort, Language, FiftyHz, Metric, TemperatureStandard: decimal integers
//   ApplicationPath: the folder, blank-padded to at least 50 characters (never cut)
//   Password: the stored (digest) form, "" or "0" for none
//   SaveDir, Version: text; FirstTime: "True" / "False"
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace calvex {

inline constexpr char kSettingsSection[] = "Settings";
// ApplicationPath is kept blank-padded to at least this many characters; readers trim it.
constexpr int kAppPathWidth = 50;

// Fills AppSettings from the store. A first run or a damaged value sets every member to its
// default and writes them all; a password found in plain text is converted to its stored form
// and written back at once; a Version other than the edition's is rewritten.
void Read_Settings();

// Writes all eleven keys from AppSettings. False when the store refused a value; callers that
// need not handle it themselves use Save_SettingsOrTell (core/settings_actions.h).
[[nodiscard]] bool Save_Settings();

// The program's own folder followed by "/": the default ApplicationPath and SaveDir.
QString Program_Folder();
// Replaces the program's folder (tests); an empty text goes back to the executable's folder.
void Set_ProgramFolder(const QString& folder);

// A folder as ApplicationPath holds it: blanks around it removed, then blank-padded to at
// least kAppPathWidth characters.
QString Pad_ApplicationPath(const QString& folder);
// The folder of the program's data files (language files, help): the program's folder when
// they lie beside the program (a build), else ../share/calvex/ beside it when they are there
// (an installation), else the program's folder.
QString Data_Folder();
// The default ApplicationPath: Data_Folder() padded.
QString Default_ApplicationPath();
// The default saving folder of configuration files: the user's documents folder, or the home
// folder when there is none; followed by "/".
QString Default_SaveFolder();
// The saving folder in force: AppSettings.SaveDir trimmed, or Default_SaveFolder() when empty.
QString Save_Folder();
// The user's own data folder, followed by "/": where the program keeps the files it writes for
// itself (the export database). The program's and the data folder are read-only once installed.
// Not created here: whoever writes there first creates it.
QString User_DataFolder();
// The export database: EditionStrings.DbFileName in User_DataFolder().
QString Database_FilePath();

// The calibration reference file of second-generation instrument calibration (eleven lines of
// reference values): the key CalRefFile of the section, a relative path taken from
// Data_Folder(); "cal411.txt" in Data_Folder() when the key is missing or blank.
inline constexpr char kCalRefFileKey[] = "CalRefFile";
inline constexpr char kCalRefFileDefault[] = "cal411.txt";
QString CalRef_FilePath();

// The support address that messages name: the key SupportAddress of the section (the user's entry,
// else the installation-wide one), else the edition's own.
inline constexpr char kSupportAddressKey[] = "SupportAddress";
QString Support_Address();

// Removes leading and trailing blanks (spaces only).
QString Trim_Blanks(const QString& text);

// The conversions of stored values. An empty text, a text that is no number and a number
// outside -32768..32767 give nothing; a fraction is rounded half to even.
std::optional<std::int16_t> Settings_ToInt16(const QString& text);
// "True" / "False" in any letter case, or a whole number (0 = False); anything else nothing.
std::optional<bool> Settings_ToBool(const QString& text);

// Start-of-run state of this module (the program folder override is dropped).
void Reset_Settings();

} // namespace calvex
