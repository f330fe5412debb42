/*
 * Exercises the configuration file commands end to end in a temporary folder tree with app, prog
 * and save subfolders, using fake dialogs, message boxes, clock and settings, plus an editor
 * window that records what it is asked to do. The fixture points the application path, the save
 * folder and the program folder into that tree, clears the file-command hooks before each test,
 * and restores the working folder afterwards. Tests act on the shared CurConf, DefConf and
 * FileConf records and on ConfFilePath and ConfFileLastPath, and they compare records by their
 * encoded bytes. The tests cover loading the default file, opening a chosen file, saving with its
 * overwrite questions, and the change test that decides whether a configuration counts as saved.
 */
#include "core/file_commands.h"

#include "platform/platform.h"
#include "core/default_texts.h"
#include "core/lang_tables.h"
#include "core/password.h"
#include "core/settings.h"
#include "support/conf_fields_walk.h"
#include "support/fakes.h"
#include "support/hook_guard.h"

#include "conf_test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <csignal>
#include <limits>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace calvex;
using namespace calvex::test;

namespace {

// The serial day number of the fake clock's date; a save is expected to stamp it as FileDate.
constexpr double kToday = 45352.0; // 2024-03-01

// Members are built before SetUp runs, so savedHooks_ copies the hooks as they stood before SetUp
// resets them.
class FileCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp skips the test body when the temporary folder could not be made, so
        // no path below points outside the tree.
        ASSERT_TRUE(dir_.isValid());
        // Each test starts with empty hooks, so no editor hooks from an earlier test are called;
        // tests that need an editor call installEditor.
        fileCommandHooks() = FileCommandHooks{};
        // A save takes its FileDate from this time, which is the value kToday expects.
        fakes().clock.localNow = QDateTime(QDate(2024, 3, 1), QTime(9, 30));
        Init_Edition();
        Set_DefaultTexts();
        QDir(dir_.path()).mkpath(QStringLiteral("app"));
        QDir(dir_.path()).mkpath(QStringLiteral("prog"));
        QDir(dir_.path()).mkpath(QStringLiteral("save"));
        // ApplicationPath is stored padded, so checks on it use trimmed(). The default file is
        // looked for here first and then in the program folder.
        AppSettings.ApplicationPath = Pad_ApplicationPath(path(QStringLiteral("app/")));
        AppSettings.SaveDir = path(QStringLiteral("save/"));
        Set_ProgramFolder(path(QStringLiteral("prog")));
        // Kept so that TearDown can undo the QDir::setCurrent of the full-path save test.
        savedCwd_ = QDir::currentPath();
    }
    void TearDown() override
    {
        QDir::setCurrent(savedCwd_);
    }

    QString path(const QString& rel) const { return dir_.path() + QLatin1Char('/') + rel; }
    // An ASSERT in a void helper returns only from the helper, so a failed write is reported as a
    // failure but the test goes on.
    static void write(const QString& p, const QByteArray& bytes)
    {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    static QByteArray read(const QString& p)
    {
        QFile f(p);
        // A missing or unreadable file reads as empty, and tests use that to show that nothing was
        // written.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QStringList shown() { return fakes().messages.texts(); }

    // The hooks of an editor window that records what the commands asked of it.
    struct EditorLog {
        bool open = false;
        // Counts of how often each hook ran; open is what editConfOpen reports, and openEditConf
        // sets it.
        int opened = 0, filled = 0, cleared = 0, linEnds = 0;
        // Every caption set on the editor, in order.
        QStringList captions;
    };
    // The lambdas capture log by reference, so log must outlive every command that calls them.
    // validates sets what getEditConf returns, and false stops Save and Save As before they write
    // or ask for a name.
    void installEditor(EditorLog& log, bool validates = true)
    {
        FileCommandHooks& h = fileCommandHooks();
        h.editConfOpen = [&log] { return log.open; };
        h.openEditConf = [&log] { log.open = true; ++log.opened; };
        h.setEditCaption = [&log](const QString& c) { log.captions << c; };
        h.getEditConf = [validates](bool) { return validates; };
        h.clearEditConfLists = [&log] { ++log.cleared; };
        h.fillEditConf = [&log] { ++log.filled; };
        h.getCustLinEnds = [&log] { ++log.linEnds; };
    }

    // The folder and its contents are removed when the fixture is destroyed.
    QTemporaryDir dir_;
    HookGuard<FileCommandHooks> savedHooks_{fileCommandHooks()};
    QString savedCwd_;
};

// A configuration with something in every group of fields.
TransConfRecord sampleConf()
{
    // Fields in each group differ from a blank record, so any field that load or save drops
    // changes the encoded bytes that sameRecord compares.
    TransConfRecord r;
    r.FormatCode = 31;
    r.FileDate = TaggedValue::date(44000.0);
    r.FileName = QStringLiteral("sample.kyb");
    r.InpType = 9;
    r.InpMin = 0;
    r.InpMax = 400;
    r.Connection = 3;
    r.LinType = 4;
    r.OutType = 1;
    // A double Filter does not fit the 1462-byte layout (see the cut1462 row), which is why the
    // old-layout test clears it first.
    r.Filter = TaggedValue::dbl(2.0);
    r.SensBreakOut = 21.5f;
    r.TagNo = QStringLiteral("TT-100");
    r.EngMax = 400;
    r.OutMin = 4;
    r.OutMax = 20;
    r.TransText = QStringLiteral("line 7");
    r.CustNoOfPairs = 40;
    r.CustY[5] = 12.5f;
    r.CustPoly[1].P3 = 3e-9;
    r.DispMax = 999;
    return r;
}

// The encoded bytes include the file identity that the change test skips, so this is stricter than
// Test_ConfUnchanged. Two records that cannot be encoded both give an empty array, so they compare
// equal.
bool sameRecord(const TransConfRecord& a, const TransConfRecord& b) { return fileOf(a) == fileOf(b); }

} // namespace

// ---- default configuration file ---------------------------------------------------------------

TEST_F(FileCommands, DefaultFileOfOldLayoutLoadsBothRecordsAndCountsUnchanged)
{
    CurConf.CustNoOfPairs = 40; // as start-up sets it
    CurConf.DispMin = -5;
    // A 111-byte file has no engineering or output fields. The checks below show that loading sets
    // EngMax to 100 and the outputs to 4 and 20, and leaves fields the file lacks, such as
    // CustNoOfPairs and DispMin, as they were.
    write(path(QStringLiteral("app/untitled.kyb")), shortLayoutFile(111));
    Load_DefaultConf();
    EXPECT_TRUE(shown().isEmpty());
    for (const TransConfRecord* r : {&CurConf, &DefConf}) {
        EXPECT_EQ(r->EngMax, 100.0f);
        EXPECT_EQ(r->OutMin, 4.0f);
        EXPECT_EQ(r->OutMax, 20.0f);
        EXPECT_EQ(r->InpMax, 300.0f);
        // Untitled, whatever name the default file stores; the date is that file's.
        EXPECT_EQ(r->FileName.trimmed(), QStringLiteral("untitled.kyb"));
        EXPECT_EQ(r->FileDate, TaggedValue::date(36000.0));
    }
    EXPECT_EQ(CurConf.CustNoOfPairs, 40);
    EXPECT_EQ(CurConf.DispMin, -5.0f);
    // Test_ConfUnchanged compares CurConf with DefConf, and both got the same loaded values, so a
    // freshly loaded default counts as saved.
    EXPECT_TRUE(Test_ConfUnchanged());
    EXPECT_EQ(ConfFilePath, path(QStringLiteral("app/untitled.kyb")));

    // 1462 bytes: the model-4 outputs cleared, the display range left as it was.
    TransConfRecord src = sampleConf();
    src.Filter = TaggedValue();
    src.SensBreakOutMa = 7;
    // The current layout is 1490 bytes, so left(1462) drops its last 28 bytes, which include
    // SensBreakOutMa: it loads as 0, not the 7 written or the 9 before.
    write(path(QStringLiteral("app/untitled.kyb")), fileOf(src).left(1462));
    CurConf.SensBreakOutMa = 9;
    Load_DefaultConf();
    EXPECT_EQ(CurConf.SensBreakOutMa, 0.0f);
    EXPECT_EQ(CurConf.DispMin, -5.0f);
    EXPECT_EQ(CurConf.DispMax, 0.0f);
    EXPECT_EQ(CurConf.TransText, src.TransText);
    EXPECT_TRUE(Test_ConfUnchanged());
}

TEST_F(FileCommands, DefaultFileOfTheCurrentLayoutFillsCurConfAndDefConf)
{
    write(path(QStringLiteral("app/untitled.kyb")), fileOf(sampleConf()));
    Load_DefaultConf();
    TransConfRecord untitled = sampleConf(); // named untitled, whatever name the file stores
    untitled.FileName = QStringLiteral("untitled.kyb");
    EXPECT_TRUE(sameRecord(CurConf, untitled));
    EXPECT_TRUE(sameRecord(DefConf, untitled));
    // Loading from the configured folder saves no settings, unlike the program-folder fallback.
    EXPECT_EQ(fakes().settings.saves, 0);
}

TEST_F(FileCommands, DefaultFileOfNoKnownShortLengthIsRefusedWithoutRetry)
{
    // The one length rule of both readers: 170..1469 (1462 aside) is no layout either.
    for (int len : {0, 100, 169, 170, 1000, 1463, 1469}) {
        SCOPED_TRACE(len);
        fakes().messages.shown.clear();
        // Both records are reset on each pass, so the sameRecord checks below show that a refused
        // file leaves them untouched.
        CurConf = TransConfRecord{};
        CurConf.CustNoOfPairs = 40;
        // Every length gets the same repeated byte, so only the length decides how the file is
        // treated.
        write(path(QStringLiteral("app/untitled.kyb")), QByteArray(len, '\x07'));
        Load_DefaultConf();
        EXPECT_EQ(shown(), QStringList{QStringLiteral("File isn't compatible with Calvex")});
        EXPECT_EQ(fakes().messages.shown[0].style, platform::Exclamation);
        EXPECT_TRUE(sameRecord(CurConf, [] { TransConfRecord r; r.CustNoOfPairs = 40; return r; }()));
        EXPECT_TRUE(sameRecord(DefConf, TransConfRecord{}));
        EXPECT_EQ(fakes().settings.saves, 0);
    }
}

TEST_F(FileCommands, DefaultFileMissingFromTheFolderSettingIsFoundInTheProgramFolder)
{
    write(path(QStringLiteral("prog/untitled.kyb")), fileOf(sampleConf()));
    Load_DefaultConf();
    // Conf_Unchanged passes even though FileName became untitled.kyb, as the next line checks, so
    // it does not compare the file name.
    EXPECT_TRUE(Conf_Unchanged(CurConf, sampleConf()));
    EXPECT_EQ(CurConf.FileName.trimmed(), QStringLiteral("untitled.kyb"));
    EXPECT_EQ(AppSettings.ApplicationPath.trimmed(), path(QStringLiteral("prog/")));
    EXPECT_GT(fakes().settings.saves, 0);
    EXPECT_EQ(ConfFilePath, path(QStringLiteral("prog/untitled.kyb")));
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(FileCommands, DefaultFileThatFailsTwiceLeavesTheRecordsAfterOneRetry)
{
    CurConf = sampleConf();
    DefConf = sampleConf();
    DefConf.TagNo = QStringLiteral("def");
    // Missing everywhere: quietly nothing.
    Load_DefaultConf();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_TRUE(sameRecord(CurConf, sampleConf()));
    EXPECT_EQ(DefConf.TagNo.trimmed(), QStringLiteral("def"));

    // Unreadable in both folders (a record that breaks off, a file too long to measure): one
    // message after the retry, records as they were, even though the first fields decoded.
    QByteArray broken = fileOf(sampleConf()).left(1480);
    broken.resize(1480);
    put16(broken, 46, 3); // no such type code
    // Both folders hold the same bad bytes, so the retry in the program folder fails as well.
    for (const QByteArray& bad : {broken, QByteArray(40000, '\0')}) {
        fakes().messages.shown.clear();
        write(path(QStringLiteral("app/untitled.kyb")), bad);
        write(path(QStringLiteral("prog/untitled.kyb")), bad);
        // This is reset on each pass because the failed first attempt moves ApplicationPath to the
        // program folder, as the last check shows.
        AppSettings.ApplicationPath = Pad_ApplicationPath(path(QStringLiteral("app/")));
        Load_DefaultConf();
        EXPECT_EQ(shown(), QStringList{LangMsg[33]});
        EXPECT_TRUE(sameRecord(CurConf, sampleConf()));
        EXPECT_EQ(DefConf.TagNo.trimmed(), QStringLiteral("def"));
        EXPECT_EQ(AppSettings.ApplicationPath.trimmed(), path(QStringLiteral("prog/")));
    }
}

// ---- opening a chosen file ---------------------------------------------------------------------

TEST_F(FileCommands, OpenAcceptsTheExtensionInCapitalsAndFillsAllThreeRecords)
{
    // Capital letters in the extension are accepted.
    const QString p = path(QStringLiteral("CONF.KYB"));
    write(p, fileOf(sampleConf()));
    ASSERT_TRUE(Open_ConfFile(p));
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_TRUE(sameRecord(CurConf, sampleConf()));
    EXPECT_TRUE(sameRecord(DefConf, sampleConf()));
    EXPECT_TRUE(sameRecord(FileConf, sampleConf()));
    // The exact path opened is kept, and a later Save writes there.
    EXPECT_EQ(ConfFileLastPath, p);
    EXPECT_TRUE(Test_ConfUnchanged());
}

// The 157-byte layout fills the fields it holds in CurConf and FileConf but keeps their TransText,
// and FormatCode reads 0 although the file holds 77. DefConf stays a blank record, so the
// configuration counts as changed.
TEST_F(FileCommands, OpenOfAn157ByteFileLeavesDefConfSoItCountsAsChanged)
{
    CurConf.TransText = QStringLiteral("cur");
    FileConf.TransText = QStringLiteral("file");
    const QString p = path(QStringLiteral("old.kyb"));
    write(p, shortLayoutFile(157));
    ASSERT_TRUE(Open_ConfFile(p));
    for (const TransConfRecord* r : {&CurConf, &FileConf}) {
        EXPECT_EQ(r->SensBreakOutMa, 22.5f);
        EXPECT_EQ(r->SensBreakOutV, 10.25f);
        EXPECT_EQ(r->TransType, 11);
        EXPECT_EQ(r->OutMax, 10.0f);
        EXPECT_EQ(r->FormatCode, 0);
    }
    EXPECT_EQ(CurConf.TransText.trimmed(), QStringLiteral("cur"));
    EXPECT_EQ(FileConf.TransText.trimmed(), QStringLiteral("file"));
    EXPECT_TRUE(sameRecord(DefConf, TransConfRecord{}));
    EXPECT_FALSE(Test_ConfUnchanged());
}

TEST_F(FileCommands, OpenFailuresShowAMessageAndChangeNothing)
{
    CurConf = sampleConf();
    DefConf = sampleConf();
    FileConf = sampleConf();
    ConfFileLastPath = path(QStringLiteral("before.kyb"));
    QByteArray badCode = fileOf(sampleConf());
    // Both records differ from a good one only in the 16-bit value at offset 46; the second also
    // stores 1460 at offset 48. Both must be refused with the open-error text.
    put16(badCode, 46, 9);
    QByteArray longText = fileOf(sampleConf());
    put16(longText, 46, 8);
    put16(longText, 48, 1460);
    struct Case {
        const char* name;
        QByteArray bytes; // empty name of a file not written
        QString message;
    };
    // Each row pairs a file with the one message it must raise; 1466 lies between the 1462- and
    // 1470-byte lengths.
    const Case cases[] = {
        {"wrong.txt", QByteArray(1490, '\0'), QStringLiteral("Filenames must have extension .kyb")},
        {"missing.kyb", QByteArray(), LangText[167]},
        {"huge.kyb", QByteArray(40000, '\0'), LangText[167]},
        {"short.kyb", QByteArray(500, '\0'), QStringLiteral("File isn't compatible with Calvex")},
        {"empty.kyb", QByteArray(0, '\0'), LangMsg[33]},
        {"between.kyb", QByteArray(1466, '\0'), LangMsg[33]}, // between the 1462- and 1470-byte layouts
        {"badcode.kyb", badCode, LangText[167]},
        {"longtext.kyb", longText, LangText[167]},
        {"cut1462.kyb", fileOf(sampleConf()).left(1462), LangText[167]}, // Double filter: 1462 cannot hold it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes().messages.shown.clear();
        const QString p = path(QString::fromUtf8(c.name));
        // The missing row is the only file not written, so the open meets a path with nothing
        // there.
        if (QString::fromUtf8(c.name) != QStringLiteral("missing.kyb"))
            write(p, c.bytes);
        EXPECT_FALSE(Open_ConfFile(p));
        ASSERT_EQ(shown(), QStringList{c.message});
        // Only the Exclamation bit is required, so other style bits may also be set.
        EXPECT_EQ(fakes().messages.shown[0].style & platform::Exclamation, platform::Exclamation);
        EXPECT_TRUE(sameRecord(CurConf, sampleConf()));
        EXPECT_TRUE(sameRecord(DefConf, sampleConf()));
        EXPECT_TRUE(sameRecord(FileConf, sampleConf()));
        EXPECT_EQ(ConfFileLastPath, path(QStringLiteral("before.kyb")));
    }
    // The rows above compare against LangText[167] by reference, and this pins its default
    // wording.
    EXPECT_EQ(LangText[167], QStringLiteral("Error encountered while trying to open file, please retry."));
}

TEST_F(FileCommands, FileOpenRefreshesTheEditorOnlyAfterASuccessfulRead)
{
    EditorLog ed;
    installEditor(ed);
    const QString good = path(QStringLiteral("Good.kyb"));
    TransConfRecord conf = sampleConf();
    conf.FileDate = TaggedValue::date(kToday);
    write(good, fileOf(conf));
    // The fake dialog returns queued results in order. With the queue empty it acts as a cancelled
    // dialog, as the third click shows.
    fakes().files.results.push_back(good);
    form_main_mnuFilOpe_Click();

    ASSERT_EQ(fakes().files.requests.size(), 1u);
    const platform::FileDialogRequest& req = fakes().files.requests[0];
    EXPECT_EQ(req.filter, QStringLiteral("(*.kyb)"));
    EXPECT_EQ(req.initialDir, path(QStringLiteral("save/")));
    EXPECT_EQ(req.defaultSuffix, QStringLiteral("kyb"));
    // A successful open opens the editor once and calls each list hook once.
    EXPECT_EQ(ed.opened, 1);
    EXPECT_EQ(ed.filled, 1);
    EXPECT_EQ(ed.cleared, 1);
    EXPECT_EQ(ed.linEnds, 1);
    ASSERT_EQ(ed.captions.size(), 1);
    // The caption shows the file name in lower case (Good.kyb becomes good.kyb) and FileDate in
    // the locale's short date format.
    EXPECT_TRUE(ed.captions[0].startsWith(QStringLiteral("Edit - [File: good.kyb , Date of file: ")));
    EXPECT_TRUE(ed.captions[0].endsWith(QLocale().toString(QDate(2024, 3, 1), QLocale::ShortFormat) + QStringLiteral("]")));
    EXPECT_EQ(FileDlgMode, -1);
    EXPECT_EQ(OpenConfFlag, -1);
    // The busy cursor is off again after success, failure and cancel alike, as this and the later
    // checks show.
    EXPECT_FALSE(fakes().cursor.busy);

    // A file of no known length: message, and records, editor, caption and Save's target as they were.
    const QString bad = path(QStringLiteral("other.kyb"));
    write(bad, QByteArray(500, '\0'));
    // Edited just before the failed open, so the check below shows that CurConf was not reloaded.
    CurConf.TagNo = QStringLiteral("edited");
    fakes().files.results.push_back(bad);
    form_main_mnuFilOpe_Click();
    EXPECT_EQ(shown(), QStringList{LangMsg[33]});
    EXPECT_EQ(ed.filled, 1);
    EXPECT_EQ(ed.captions.size(), 1);
    EXPECT_EQ(CurConf.TagNo.trimmed(), QStringLiteral("edited"));
    EXPECT_EQ(CurConf.FileName.trimmed(), QStringLiteral("sample.kyb"));
    EXPECT_EQ(ConfFileLastPath, good);
    EXPECT_FALSE(fakes().cursor.busy);

    // Cancelled dialog: nothing more.
    form_main_mnuFilOpe_Click();
    EXPECT_EQ(fakes().files.requests.size(), 3u);
    EXPECT_EQ(ed.filled, 1);
    EXPECT_FALSE(fakes().cursor.busy);
}

TEST_F(FileCommands, FileOpenAsksForThePassword)
{
    // With a password digest set, File > Open prompts first; an empty optional stands for a
    // cancelled prompt and ends quietly before the file dialog.
    AppSettings.Password = Make_PasswordDigest(QStringLiteral("secret"), 1000);
    const QString good = path(QStringLiteral("good.kyb"));
    write(good, fileOf(sampleConf()));

    Set_PasswordPrompt([](const PasswordPromptRequest&) { return std::optional<QString>(); });
    form_main_mnuFilOpe_Click();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_TRUE(fakes().files.requests.empty());

    Set_PasswordPrompt([](const PasswordPromptRequest&) { return std::optional<QString>(QStringLiteral("wrong")); });
    // A wrong answer shows Bad Password twice, and still no file dialog opens.
    form_main_mnuFilOpe_Click();
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("Bad Password"), QStringLiteral("Bad Password")}));
    EXPECT_TRUE(fakes().files.requests.empty());

    Set_PasswordPrompt([](const PasswordPromptRequest&) { return std::optional<QString>(QStringLiteral("secret")); });
    fakes().files.results.push_back(good);
    form_main_mnuFilOpe_Click();
    EXPECT_EQ(fakes().files.requests.size(), 1u);
    EXPECT_TRUE(sameRecord(CurConf, sampleConf()));
}

// ---- saving ------------------------------------------------------------------------------------

TEST_F(FileCommands, SaveRightAfterStartUpAsksForANameInTheSaveFolder)
{
    CurConf = sampleConf();
    // ConfFileLastPath is still empty right after start-up, so Save has to go through Save As.
    CurConf.FileName = QStringLiteral("abcdefghijklmnopqr.kyb");
    // The untitled default: the Save As dialog, cancelled, writes nothing.
    form_main_mnuFilSav_Click();
    ASSERT_EQ(fakes().files.requests.size(), 1u);
    EXPECT_EQ(fakes().files.requests[0].initialDir, Save_Folder());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("save/untitled.kyb"))));
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_TRUE(ConfFileLastPath.isEmpty());

    const QString p = path(QStringLiteral("save/first.kyb"));
    fakes().files.results.push_back(p);
    form_main_mnuFilSav_Click();
    const QByteArray written = read(p);
    // 1490 bytes is the size of a record in the current layout.
    ASSERT_EQ(written.size(), 1490);
    EXPECT_EQ(fakes().files.requests.size(), 2u);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("save/untitled.kyb"))));
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(CurConf.FileName.trimmed(), QStringLiteral("first.kyb"));
    // The save stamps FileDate from the fake clock and copies CurConf into DefConf, so nothing
    // counts as changed afterwards and the Filter keeps its Double kind.
    EXPECT_EQ(CurConf.FileDate, TaggedValue::date(kToday));
    EXPECT_TRUE(sameRecord(DefConf, CurConf));
    EXPECT_EQ(DefConf.Filter.kind(), TaggedValue::Kind::Double);
    EXPECT_EQ(written, fileOf(CurConf));
    EXPECT_EQ(ConfFileLastPath, p);
    EXPECT_TRUE(Test_ConfUnchanged());

    // Unchanged now: saying so, writing nothing.
    QFile::remove(p);
    form_main_mnuFilSav_Click();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Configuration is already saved")});
    EXPECT_FALSE(QFile::exists(p));

    // Changed again: the existing file is replaced after the question.
    write(p, QByteArray("old"));
    CurConf.InpMax = 500;
    fakes().messages.shown.clear();
    // The queued answer to the overwrite question that the next save raises.
    fakes().messages.Queue(platform::AnsYes);
    form_main_mnuFilSav_Click();
    // The question shows the path with native separators.
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Write over existing file\n") + QDir::toNativeSeparators(p)});
    EXPECT_EQ(fakes().messages.shown[0].style, platform::YesNo | platform::Question);
    EXPECT_EQ(read(p), fileOf(CurConf));
}

TEST_F(FileCommands, SaveUnderUNTITLEDInCapitalsAsksForAName)
{
    CurConf = sampleConf();
    ConfFileLastPath = path(QStringLiteral("save/UNTITLED.kyb"));
    // Only the capitalised UNTITLED.kyb sends Save to the dialog. The same name in lower case is
    // written straight to its path without a dialog.
    form_main_mnuFilSav_Click(); // the Save As dialog, cancelled
    EXPECT_EQ(fakes().files.requests.size(), 1u);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("save/UNTITLED.kyb"))));

    ConfFileLastPath = path(QStringLiteral("save/untitled.kyb"));
    form_main_mnuFilSav_Click();
    EXPECT_EQ(fakes().files.requests.size(), 1u);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("save/untitled.kyb"))));
}

TEST_F(FileCommands, SaveAfterTheDefaultWasReloadedAsksForANameAndKeepsTheFileLastSaved)
{
    // Saved under a name, then the default reloaded (the settings' OK, the temperature unit).
    write(path(QStringLiteral("app/untitled.kyb")), fileOf(sampleConf()));
    CurConf = sampleConf();
    CurConf.InpMax = 250;
    const QString p = path(QStringLiteral("save/fileA.kyb"));
    fakes().files.results.push_back(p);
    // Save As to fileA.kyb sets ConfFileLastPath, and reloading the default then clears it.
    form_main_mnuFilSas_Click();
    const QByteArray saved = read(p);
    ASSERT_EQ(saved.size(), 1490);
    ASSERT_TRUE(Load_DefaultConf());
    EXPECT_TRUE(ConfFileLastPath.isEmpty());

    // Unchanged, it is in no file the user chose: Save asks for a name rather than say it is saved.
    form_main_mnuFilSav_Click();
    EXPECT_EQ(fakes().files.requests.size(), 2u);
    EXPECT_TRUE(shown().isEmpty());
    // The cancelled request is dropped, so the next count starts again from one dialog.
    fakes().files.requests.pop_back();

    // A changed default: Save asks for a name as in a fresh session; cancelled, nothing is
    // written (an overwrite question would be answered Yes).
    CurConf.InpMax = 350;
    form_main_mnuFilSav_Click();
    EXPECT_EQ(fakes().files.requests.size(), 2u);
    EXPECT_TRUE(shown().isEmpty());
    // The earlier file stays byte for byte as it was saved.
    EXPECT_EQ(read(p), saved);

    // A default that fails to load keeps the configuration, and with it the file it belongs to.
    ConfFileLastPath = p;
    QFile::remove(path(QStringLiteral("app/untitled.kyb")));
    EXPECT_FALSE(Load_DefaultConf());
    // A failed reload leaves ConfFileLastPath as it was.
    EXPECT_EQ(ConfFileLastPath, p);
}

TEST_F(FileCommands, SaveWritesToTheFullPathOfTheFileLastOpened)
{
    QDir(dir_.path()).mkpath(QStringLiteral("elsewhere"));
    QDir(dir_.path()).mkpath(QStringLiteral("plant"));
    const QString p = path(QStringLiteral("plant/boiler.kyb"));
    write(p, fileOf(sampleConf()));
    fakes().files.results.push_back(p);
    form_main_mnuFilOpe_Click();
    // Moving the working folder elsewhere shows that Save uses the full path it remembered, not a
    // name relative to the current folder.
    QDir::setCurrent(path(QStringLiteral("elsewhere")));
    CurConf.TransText = QStringLiteral("changed text only");
    // Yes to overwriting boiler.kyb, which exists because it was just opened.
    fakes().messages.Queue(platform::AnsYes);
    form_main_mnuFilSav_Click();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("elsewhere/boiler.kyb"))));
    // Decoding the written bytes as the current layout confirms that the new text and today's date
    // reached the file.
    const auto back = Decode_ConfRecord(ConfLayout::Current, read(p));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->TransText.trimmed(), QStringLiteral("changed text only"));
    EXPECT_EQ(back->FileDate, TaggedValue::date(kToday));
}

TEST_F(FileCommands, OverwriteDeclinedInSaveLeadsToSaveAs)
{
    const QString p = path(QStringLiteral("save/keep.kyb"));
    write(p, QByteArray("keep me"));
    ConfFileLastPath = p;
    CurConf = sampleConf();
    const QString other = path(QStringLiteral("save/other.kyb"));
    write(other, QByteArray("other"));
    fakes().messages.Queue(platform::AnsNo);        // Save: do not replace keep.kyb
    fakes().files.results.push_back(other);         // Save As: other.kyb
    fakes().messages.Queue(platform::AnsNo);        // nor other.kyb
    form_main_mnuFilSav_Click();
    EXPECT_EQ(fakes().files.requests.size(), 1u);
    EXPECT_EQ(shown().size(), 2);
    // OverwriteAnswer holds the last answer given.
    EXPECT_EQ(OverwriteAnswer, platform::AnsNo);
    EXPECT_EQ(read(p), QByteArray("keep me"));
    EXPECT_EQ(read(other), QByteArray("other"));
    // Nothing was written, so the name stays and the configuration still counts as changed.
    EXPECT_EQ(CurConf.FileName.trimmed(), QStringLiteral("sample.kyb"));
    EXPECT_FALSE(Test_ConfUnchanged());
}

// The overwrite question names the file it would replace, however it is reached; declined, the
// file stays as it was.
TEST_F(FileCommands, TheOverwriteQuestionNamesTheFileItWouldReplace)
{
    QDir(dir_.path()).mkpath(QStringLiteral("plant"));
    const QString p = path(QStringLiteral("plant/fileA.kyb"));
    const QString question = QStringLiteral("Write over existing file\n") + QDir::toNativeSeparators(p);
    struct Case {
        const char* name;
        // Each command runs after the file has been opened and CurConf changed.
        std::function<void()> command;
        std::vector<int> answers; // before the overwrite question's No
    };
    const Case cases[] = {
        {"File > Save of the file opened", [] { form_main_mnuFilSav_Click(); }, {}},
        {"Save As onto the file", [p] {
             fakes().files.results.push_back(p);
             form_main_mnuFilSas_Click();
         }, {}},
        // A read from the transmitter keeps the file's name: Exit > Yes saves there.
        {"Exit > Yes after a read", [] { EXPECT_FALSE(Offer_SaveBeforeExit()); }, {platform::AnsYes}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes().messages.shown.clear();
        fakes().files.requests.clear();
        // Each pass rewrites the file and reopens it, so ConfFileLastPath points at it before the
        // command.
        write(p, fileOf(sampleConf()));
        fakes().files.results.push_back(p);
        form_main_mnuFilOpe_Click();
        ASSERT_EQ(ConfFileLastPath, p);
        CurConf.TagNo = QStringLiteral("FROM-TT"); // as the transmitter's configuration read
        // The open's own dialog request is cleared, so only the command's dialogs are counted.
        fakes().files.requests.clear();
        for (int a : c.answers)
            fakes().messages.Queue(a);
        // This No answers the overwrite question; answers to any earlier prompts are queued ahead
        // of it.
        fakes().messages.Queue(platform::AnsNo);
        c.command();
        ASSERT_FALSE(shown().isEmpty());
        EXPECT_EQ(shown().back(), question);
        EXPECT_EQ(fakes().messages.shown.back().style, platform::YesNo | platform::Question);
        // One name dialog: Save As's own, or the one Save and Exit go on to after the No (cancelled).
        EXPECT_EQ(fakes().files.requests.size(), 1u);
        EXPECT_EQ(read(p), fileOf(sampleConf()));
    }
}

TEST_F(FileCommands, SaveAsNamesAndExtensions)
{
    EditorLog ed;
    installEditor(ed);
    // With the editor reported as open, Save As updates its caption.
    ed.open = true;
    CurConf = sampleConf();

    // A name chosen without an extension gets it, in the folder chosen.
    fakes().files.results.push_back(path(QStringLiteral("noext")));
    form_main_mnuFilSas_Click();
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("noext.kyb"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("save/untitled.kyb"))));
    // FileDlgMode reads 0 after Save As, against -1 after Open.
    EXPECT_EQ(FileDlgMode, 0);
    ASSERT_EQ(ed.captions.size(), 1);
    EXPECT_TRUE(ed.captions[0].startsWith(QStringLiteral("Edit - [File: noext.kyb , Date of file: ")));

    // Another extension: refused, nothing written, nothing changed.
    fakes().files.results.push_back(path(QStringLiteral("conf.txt")));
    form_main_mnuFilSas_Click();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Filename has bad format")});
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("conf.txt"))));
    // The refused extension sets no caption.
    EXPECT_EQ(ed.captions.size(), 1);

    // Capitals in the extension are accepted; a long title is cut to 12 characters.
    fakes().messages.shown.clear();
    fakes().files.results.push_back(path(QStringLiteral("A Long Station Name.KYB")));
    form_main_mnuFilSas_Click();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("A Long Station Name.KYB"))));
    // FileName keeps the first 12 characters of the title without its extension, "A Long Station
    // Name" giving "A Long Stati", while the caption shows the whole name in lower case.
    EXPECT_EQ(CurConf.FileName.str(), QStringLiteral("A Long Stati"));
    EXPECT_EQ(ed.captions.last(), QStringLiteral("Edit - [File: a long station name.kyb , Date of file: ")
                                      + QLocale().toString(QDate(2024, 3, 1), QLocale::ShortFormat)
                                      + QStringLiteral("]"));

    // A name the file system cannot look up.
    fakes().messages.shown.clear();
    // Calls the dialog's save handler directly with a blank name.
    form_OpenSave_CmdOpenSave_Click(QStringLiteral("   "));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Error occurred while trying to save file")});

    // A folder that is not there (a drive without a medium): the same message, nothing written.
    fakes().messages.shown.clear();
    fakes().files.results.push_back(path(QStringLiteral("gone/plant.kyb")));
    form_main_mnuFilSas_Click();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Error occurred while trying to save file")});
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("gone/plant.kyb"))));
    // The failed save leaves FileName and the caption count as the previous save left them.
    EXPECT_EQ(CurConf.FileName.str(), QStringLiteral("A Long Stati"));
    EXPECT_EQ(ed.captions.size(), 2);

    // Validation refused: nothing happens.
    installEditor(ed, false);
    fakes().files.results.push_back(path(QStringLiteral("never.kyb")));
    form_main_mnuFilSas_Click();
    form_main_mnuFilSav_Click();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("never.kyb"))));
    // The never.kyb result is still queued, so neither command reached the file dialog.
    EXPECT_EQ(fakes().files.results.size(), 1u);
}

TEST_F(FileCommands, AFailedWriteLeavesTheOldFileAndTheRecordsIntact)
{
    const QString p = path(QStringLiteral("save/plant.kyb"));
    TransConfRecord old = sampleConf();
    write(p, fileOf(old));
    CurConf = sampleConf();
    CurConf.InpMax = 123;
    DefConf = old;
    const QByteArray before = read(p);

    // A filter text too long for the record: refused before anything is written.
    CurConf.Filter = TaggedValue::text(QString(19, QLatin1Char('9')));
    QString target = p;
    // Yes answers the overwrite question for the existing plant.kyb.
    fakes().messages.Queue(platform::AnsYes);
    EXPECT_FALSE(Save_ConfFile(target));
    EXPECT_EQ(shown().last(), LangMsg[41]);
    EXPECT_EQ(read(p), before);

    // The disk refuses the data half-way (a file size limit stands in for a full disk).
    CurConf.Filter = TaggedValue::integer(1);
    fakes().messages.shown.clear();
    fakes().messages.Queue(platform::AnsYes);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // A 1000-byte size limit stops the 1490-byte write part way. SIGXFSZ is ignored so the write
    // fails with an error instead of ending the process, and both settings are restored right
    // after the call.
    small.rlim_cur = 1000;
    auto* const oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = Save_ConfFile(target);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    // Two messages: the write error naming the file, then the same LangMsg[41] that the refused
    // filter raised.
    EXPECT_EQ(shown(), (QStringList{LangErr[7] + QLatin1Char('\n') + QDir::toNativeSeparators(p), LangMsg[41]}));
    EXPECT_EQ(read(p), before);
    // plant.kyb is the only file in the folder and holds its old bytes, so the failed save left no
    // second file behind.
    EXPECT_EQ(QDir(path(QStringLiteral("save"))).entryList(QDir::Files), QStringList{QStringLiteral("plant.kyb")});
    EXPECT_EQ(CurConf.FileName.trimmed(), QStringLiteral("sample.kyb"));
    // FileName and FileDate keep their old values because the failed save stamped nothing.
    EXPECT_EQ(CurConf.FileDate, TaggedValue::date(44000.0));
    EXPECT_TRUE(sameRecord(DefConf, old));
    EXPECT_FALSE(Test_ConfUnchanged());
}

// ---- change test -------------------------------------------------------------------------------

TEST_F(FileCommands, ChangeTestComparesEveryStoredFieldButTheFileIdentity)
{
    // Every field of the list: a change of any element counts unless the field is not compared;
    // a field compared with the tolerance ignores half of it.
    const TransConfRecord base = DistinctRecord(1000);
    // Two seeds give records that the loop expects to differ in every compared field, so copying
    // one field from other into base changes that field alone.
    const TransConfRecord other = DistinctRecord(5000);
    int compared = 0;
    // ForEachConfField passes each field's descriptor together with a member pointer, and array
    // fields are changed one element at a time.
    ForEachConfField([&](const ConfField& f, auto member) {
        using T = std::remove_cvref_t<decltype(base.*member)>;
        const bool counts = f.compare != ConfCompare::No;
        compared += counts ? 1 : 0;
        CurConf = base;
        DefConf = base;
        EXPECT_TRUE(Test_ConfUnchanged()) << f.name;
        if constexpr (IsStdArray<T>::value) {
            for (std::size_t i = 0; i < (CurConf.*member).size(); ++i) {
                CurConf = base;
                (CurConf.*member)[i] = (other.*member)[i];
                EXPECT_EQ(Test_ConfUnchanged(), !counts) << f.name << "[" << i << "]";
            }
        } else {
            CurConf.*member = other.*member;
            EXPECT_EQ(Test_ConfUnchanged(), !counts) << f.name;
        }
        if constexpr (std::is_same_v<T, float>) {
            CurConf = base;
            // The tolerance is 0.001: a step of 0.0005 counts only for fields compared exactly,
            // and the total of 0.002 reached on the next line counts for any compared field.
            CurConf.*member += 0.0005f;
            EXPECT_EQ(Test_ConfUnchanged(), f.compare != ConfCompare::Exact) << f.name << " by half the tolerance";
            CurConf.*member += 0.0015f;
            EXPECT_EQ(Test_ConfUnchanged(), !counts) << f.name << " by twice the tolerance";
        }
    });
    EXPECT_EQ(compared, 43); // all but FormatCode, FileDate and FileName

    using Edit = void (*)(TransConfRecord&);
    struct Case {
        const char* what;
        Edit edit;
        bool unchanged;
    };
    // TagNo is compared case-sensitively, while a Filter of integer 2 equals the sample's double
    // 2.
    const Case cases[] = {
        {"InpMax just past the tolerance", [](TransConfRecord& r) { r.InpMax = 400.001f; }, false},
        {"a small coefficient", [](TransConfRecord& r) { r.CustPoly[1].P3 = 4e-9; }, false},
        {"TagNo letter case", [](TransConfRecord& r) { r.TagNo = QStringLiteral("tt-100"); }, false},
        {"LinPoints with LinType 5", [](TransConfRecord& r) { r.LinType = 5; r.LinPoints[0] = 3; }, false},
        {"Filter of another numeric kind", [](TransConfRecord& r) { r.Filter = TaggedValue::integer(2); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CurConf = sampleConf();
        DefConf = sampleConf();
        // DefConf gets LinType 5 as well, so the only difference left in this row is LinPoints[0].
        if (std::strcmp(c.what, "LinPoints with LinType 5") == 0)
            DefConf.LinType = 5;
        c.edit(CurConf);
        EXPECT_EQ(Test_ConfUnchanged(), c.unchanged);
    }
    // Equal infinities (a range end read from a file) are no change; an infinity against a number is.
    CurConf = sampleConf();
    DefConf = sampleConf();
    CurConf.EngMax = DefConf.EngMax = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(Test_ConfUnchanged());
    CurConf.EngMax = 400;
    EXPECT_FALSE(Test_ConfUnchanged());
}

TEST(FilterValues, CompareByTheTaggedValueRules)
{
    struct Case {
        TaggedValue a, b;
        bool equal;
    };
    // An empty value equals zero, false and empty text; true equals -1; numbers compare by value
    // across kinds; and NaN equals NaN. 0.1f against 0.1 differs because the single widens to a
    // different double.
    const Case cases[] = {
        {TaggedValue(), TaggedValue(), true},
        {TaggedValue(), TaggedValue::integer(0), true},
        {TaggedValue(), TaggedValue::flag(false), true},
        {TaggedValue(), TaggedValue::text(QString()), true},
        {TaggedValue(), TaggedValue::text(QStringLiteral("0")), false},
        {TaggedValue(), TaggedValue::dbl(0.5), false},
        {TaggedValue::flag(true), TaggedValue::integer(-1), true},
        {TaggedValue::flag(true), TaggedValue::integer(1), false},
        {TaggedValue::integer(5), TaggedValue::dbl(5.0), true},
        {TaggedValue::single(0.1f), TaggedValue::dbl(0.1), false},
        {TaggedValue::single(2.5f), TaggedValue::dbl(2.5), true},
        {TaggedValue::text(QStringLiteral("5")), TaggedValue::dbl(5.0), false},
        {TaggedValue::text(QStringLiteral("ab")), TaggedValue::text(QStringLiteral("ab")), true},
        {TaggedValue::text(QStringLiteral("ab")), TaggedValue::text(QStringLiteral("AB")), false},
        {TaggedValue::dbl(std::nan("")), TaggedValue::dbl(std::nan("")), true},
        {TaggedValue::single(std::nanf("")), TaggedValue::dbl(std::nan("")), true},
        {TaggedValue::dbl(std::nan("")), TaggedValue::dbl(0.0), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FilterValuesEqual(c.a, c.b), c.equal) << static_cast<int>(c.a.kind()) << " " << static_cast<int>(c.b.kind());
        // Each pair is also checked in reverse order, so the comparison must give the same result
        // both ways.
        EXPECT_EQ(FilterValuesEqual(c.b, c.a), c.equal);
    }
}

TEST(FileNameHelpers, DataPairAndPolynomialExtensions)
{
    struct Case {
        const char* in;
        const char* out;
        bool dap;
    };
    // Check_DapExt adds .dap to a name without an extension and returns true, accepts .dap in any
    // case even with trailing spaces, and returns false for another extension without changing the
    // name. The dot in the folder v1.2 does not count as an extension.
    const Case cases[] = {
        {"table", "table.dap", true},
        {"TABLE.DAP", "TABLE.DAP", true},
        {"table.txt", "table.txt", false},
        {"/data/v1.2/table", "/data/v1.2/table.dap", true},
        {"table.dap  ", "table.dap  ", true},
    };
    for (const Case& c : cases) {
        QString name = QString::fromUtf8(c.in);
        EXPECT_EQ(Check_DapExt(name), c.dap) << c.in;
        EXPECT_EQ(name, QString::fromUtf8(c.out));
    }
    QString poly = QStringLiteral("curve");
    // Check_PolExt adds .pol in the same way and refuses a name ending in .dap.
    EXPECT_TRUE(Check_PolExt(poly));
    EXPECT_EQ(poly, QStringLiteral("curve.pol"));
    QString wrong = QStringLiteral("curve.dap");
    EXPECT_FALSE(Check_PolExt(wrong));
}
