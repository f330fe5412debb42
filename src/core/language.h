// Loading the interface language: the language index LAN_IDX.TXT, the language text files
// LAN40_nn.TXT and the help file of a language, all in the application folder.
//
// A language text file is Windows-1252 text whose lines end with CR LF or a lone CR. Line 1
// holds the file's own length in bytes; then follow the texts of the tables in their fixed
// group order, one per line, each taken from after the first double quote of its line. The
// last line of a file is never taken. A file that is missing, shorter than 10 bytes, larger
// than kMaxLanguageFileBytes, holds a NUL byte or states a length other than its own is
// rejected: the English texts stay in force and the user is told so.
//
// Menu captions, the language menu's check marks and the tool bar's tool tips reach the main
// window through the small interfaces below, which it implements and installs.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace calvex {

// Receives menu captions and the check marks of the language menu.
class MenuTextSink {
public:
    virtual ~MenuTextSink() = default;
    // Caption of the main window's menu item of that name (e.g. "mnuConEdi").
    virtual void SetMenuCaption(const QString& menuItem, const QString& caption) = 0;
    // Check mark of item index (0..12) of the language menu.
    virtual void SetLanguageChecked(int index, bool checked) = 0;
};

// Receives the tool tips of the tool bar's buttons.
class ToolTipSink {
public:
    virtual ~ToolTipSink() = default;
    // Tool tip of the tool-bar button of that name (e.g. "Cmd_Open").
    virtual void SetToolTip(const QString& button, const QString& tip) = 0;
};

// The sinks in force (none at start: captions and tool tips then go nowhere). The caller keeps
// ownership; install nullptr before the object goes away.
void Set_MenuTextSink(MenuTextSink* sink);
void Set_ToolTipSink(ToolTipSink* sink);
MenuTextSink* Menu_TextSink();
ToolTipSink* Tool_TipSink();

// Items 0..12 of the language menu.
constexpr int kLanguageMenuItems = 13;
// Text lines of a language text file between its length line and its closing line.
constexpr int kLanguageTextLines = 693;
// Files larger than this are not language files.
constexpr qint64 kMaxLanguageFileBytes = 1 << 20;

// The help file chosen for the current language (full path).
extern QString AppHelpFile;

// The text of a language-file line: everything after the first double quote (the whole line
// when there is none), trailing spaces removed, then one closing double quote removed.
QString Get_QuotedText(const QString& line);

// File names of language n (n >= 0): "LAN40_0n.TXT" below 10, "LAN40_n.TXT" from 10 on; the
// help document (HTML) has the same stem and ".HTM".
QString Language_TextFileName(int n);
QString Language_HelpFileName(int n);
// The application folder as the language files are found in it: ApplicationPath trimmed.
QString Language_Folder();

// Makes language n current: names from LAN_IDX.TXT, English defaults, the texts of its
// language file, menu captions, language menu mark, AppSettings.Language (saved) and help
// file. A rejected file leaves the English texts and shows LangFieldCal[0].
void Load_Language(std::int16_t n);

// Sets the help file of language n, or LAN40_00.HTM when that one cannot be opened.
void Choose_HelpFile(int n);

// The tool tips of the 15 tool-bar buttons, from the tables.
void Set_ToolTips();

// MonthName(1..12) for language n; languages without their own set get the English one.
void Set_MonthNames(std::int16_t n);

// ---- parsers over bytes (used by Load_Language; callable on any buffer) ----------------------

// Reads a language index: up to 50 names into LangNames, LangNameCount set. False when the
// buffer is no usable index (empty, too large, not text); the names are then left as they were.
bool Read_LanguageIndex(const QByteArray& bytes);

enum class LanguageFileResult { Applied, Rejected };
// Checks and applies the bytes of a language text file: on success the English defaults are
// set, the file's texts are stored and its menu captions sent; on rejection nothing is changed
// (the caller sets the defaults and reports).
LanguageFileResult Apply_LanguageText(const QByteArray& bytes);

// ---- writers (the build makes the English language files with them) --------------------------

// A language text file holding the English default texts and menu captions (the tables are set
// to their defaults on the way): every text line labelled with its table and index and the text
// in double quotes. Nothing when a default text cannot be written in the file's code page.
std::optional<QByteArray> Make_EnglishLanguageText();
// A language index naming these languages, language 0 first.
QByteArray Make_LanguageIndex(const QStringList& names);

// Start-of-run state of this module: no sinks installed, no help file.
void Reset_Language();

} // namespace calvex
