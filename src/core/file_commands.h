// Configuration files on disk: loading the default configuration file, File > Open, Save and
// Save As, the change test and the file-name helpers of the data-pair and polynomial files.
// Windows are reached through hooks that the higher layers fill; messages and file dialogs go
// through the platform services.
#pragma once

#include "core/conf_file.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>

namespace calvex {

// Full path of the configuration file being loaded.
extern QString ConfFilePath;
// 0 while a chosen file is read by File > Open, -1 afterwards.
extern std::int16_t OpenConfFlag;
// Mode of the last Open/Save completion: -1 open, 0 save.
extern std::int16_t FileDlgMode;
// Answer of the last overwrite question: 6 Yes (also before any question), 7 No.
extern std::int16_t OverwriteAnswer;
// Full path of the configuration file last opened or saved; empty before any and after the
// default configuration was loaded again. File > Save writes there.
extern QString ConfFileLastPath;

// The places where the file commands reach the editor window and the second-generation custom
// table, both in layers above this one (hook: core lies below the editor and the drivers). An
// empty hook means the part is not there (no editor window). They are filled once at start-up
// and are not start-of-run state.
struct FileCommandHooks {
    // The configuration editor.
    std::function<bool()> editConfOpen;                 // the editor window is loaded
    std::function<void()> openEditConf;                 // opens it when it is not open
    std::function<void(const QString&)> setEditCaption; // its window caption
    std::function<bool(bool)> getEditConf;              // validate into CurConf (messages on/off)
    std::function<void()> clearEditConfLists;
    std::function<void()> fillEditConf;
    // Publishes the end points of a second-generation custom table of CurConf.
    std::function<void()> getCustLinEnds;
};
FileCommandHooks& fileCommandHooks();

// Reads "untitled" + ConfExt in AppSettings.ApplicationPath into CurConf and DefConf. When that
// fails the folder setting is reset to the program's folder, saved, and the read tried once more.
// True when a default file was read; the configuration is then untitled (Make_ConfUntitled).
bool Load_DefaultConf();

// Makes CurConf the untitled configuration, for whatever fills it from somewhere other than a
// file the user chose (the default configuration read again, the standard working configuration
// a basic calibration leaves): it is named "untitled" + ConfExt (the editor's caption and the
// print-out), belongs to no file (Save asks for a name, so the file last opened or saved is never
// written over with it) and counts as unchanged until it is edited (DefConf takes it). fileDate
// is the date of file it shows: the default file's own, none for a configuration no file holds.
void Make_ConfUntitled(TaggedValue fileDate);

// Reads a chosen configuration file into CurConf, FileConf and (current and 1470-byte layouts)
// DefConf. Reports every failure itself; true when the records were filled.
bool Open_ConfFile(const QString& path);

// Writes CurConf to path (replaced by the default name when the file name has no "."), asking
// before an existing file is replaced (Ask_OverwriteFile), and reads it back into DefConf. Reports
// failures itself; true when the file was written. OverwriteAnswer tells whether the user declined.
bool Save_ConfFile(QString& path);

// The question before an existing file is replaced: LangErr[7] "Write over existing file" with
// the file's full path on a line of its own (Yes, No). True on Yes.
bool Ask_OverwriteFile(const QString& path);

// Saves under the file last opened or saved; asks for a name (Save As) while none has been
// chosen yet, so the untitled default is never written without one.
void Save_Conf();
// Asks for a name and saves.
void SaveAs_Conf();
// When CurConf differs from the configuration last loaded or saved, asks whether to save it
// (LangErr[69], Yes/No) and saves it on Yes. False when the user wanted it saved and it was not
// (the name dialog cancelled, the file refused): the caller must not drop the edits then.
bool Offer_SaveChangedConf();
// Before the program ends: when the configuration (the open editor's boxes read back first)
// differs from the one last loaded or saved, or a box of the open editor does not validate, asks
// LangErr[69] with Yes, No and Cancel. Yes checks the entries (a refused one shows its message
// and takes the focus) and saves as File > Save does, No lets the program end with the edits
// dropped. False when the program is to stay: Cancel, or Yes with a save that did not happen (an
// entry refused, the name dialog cancelled, the file not written).
bool Offer_SaveBeforeExit();

// What the save question of the editor's close came to.
enum class EditorCloseAnswer {
    Close,        // nothing to save, saved, or the user chose not to save
    CloseUnsaved, // the user wanted the edits saved and they were not (they stay in CurConf)
    Stay,         // the editor stays open with its edits
};
// When the editor closes (its boxes read back into CurConf, without messages): a configuration
// whose every box validates and that differs from the one last loaded or saved is offered for
// saving as Offer_SaveChangedConf does (Yes, No). A box that does not validate counts as a
// change and is asked as Offer_SaveBeforeExit asks: Yes shows the entry's message and the editor
// stays, No closes it with the edits dropped, Cancel stays.
EditorCloseAnswer Offer_SaveBeforeEditorClose();

// True when CurConf equals DefConf in every field the file stores but FormatCode, FileDate and
// FileName (numbers with the change tolerance, Filter by the tagged-value rules).
bool Test_ConfUnchanged();
// Whether two records agree in every field the change test compares (by the rules of the
// configuration field list).
bool Conf_Unchanged(const TransConfRecord& a, const TransConfRecord& b);
// The comparison of two Filter values that Test_ConfUnchanged uses.
bool FilterValuesEqual(const TaggedValue& a, const TaggedValue& b);

// Appends ".dap" / ".pol" to a file name without a "."; true when the name ends in that
// extension in any letter case.
bool Check_DapExt(QString& fileName);
bool Check_PolExt(QString& fileName);

// The editor caption for a file title and the date of CurConf.
QString EditConf_FileCaption(const QString& fileTitle);

// The File menu commands (also the tool bar's and the editor's Open and Save buttons). Save says
// "Configuration is already saved" when the configuration is unchanged and a file holds it; the
// untitled configuration, which no file the user chose holds, it saves under a name asked for.
void form_main_mnuFilOpe_Click();
void form_main_mnuFilSav_Click();
void form_main_mnuFilSas_Click();

// Completion of File > Open and Save As with the name chosen in the file dialog.
bool form_OpenSave_Form_Load(const QString& chosenPath);
void form_OpenSave_CmdOpenSave_Click(const QString& chosenPath);

// Puts the globals of this file back to their start-of-run values (not the hooks).
void Reset_FileCommands();

} // namespace calvex
