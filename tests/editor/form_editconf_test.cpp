#include "editor_test_support.h"

#include "core/command_state.h"
#include "core/file_commands.h"
#include "editor/form_editconf.h"
#include "custlin/editor_range.h"
#include "support/fakes.h"
#include "support/hook_guard.h"
#include "support/invalid_entries.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace calvex;
using calvex::test::EditorTest;
using calvex::test::fakes;

namespace {

class EditorWindowTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        CurConf.TransType = 1;
        CurConf.InpMax = 100;
        CurConf.SensBreakOut = 21.6f;
        CurConf.FileName = QStringLiteral("UNTITLED.KYB");
        CurConf.FileDate = TaggedValue::text(QStringLiteral("2013-11-21"));
        DefConf = CurConf;
    }
    void TearDown() override
    {
        Unload_EditConf();
    }
    FormEditConf& window()
    {
        Show_EditConf();
        return *EditConf_Window();
    }
    test::HookGuard<std::function<bool(bool)>> saved_{fileCommandHooks().getEditConf};
};

} // namespace

TEST_F(EditorWindowTest, OpeningSetsCaptionMenusAndFlag)
{
    FormEditConf& w = window();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Edit - [File: untitled.kyb , Date of file: 2013-11-21]"));
    EXPECT_EQ(EditConfOpen, -1);
    EXPECT_FALSE(Menu_Enabled(Mnu::mnuConEdi));
    EXPECT_TRUE(Menu_Enabled(Mnu::mnuFilSav));
    EXPECT_FALSE(Menu_Enabled(Mnu::mnuOpt));
    EXPECT_FALSE(Tool_Enabled(Tb::Cmd_InstrCal));
    EXPECT_EQ(w.TabCaption(2), QStringLiteral("Linearization"));
    EXPECT_EQ(w.TabCaption(4), QStringLiteral("Ulvo-Torn"));
    EXPECT_FALSE(w.TabEnabled(4));
    EXPECT_EQ(w.ListCount(Ctl::Cmb_Tra), 2);
    EXPECT_EQ(w.Text(Ctl::Txt_Max), QStringLiteral("100"));
    Unload_EditConf();
    EXPECT_EQ(EditConfOpen, 0);
    EXPECT_TRUE(Menu_Enabled(Mnu::mnuConEdi));
    EXPECT_FALSE(Menu_Enabled(Mnu::mnuFilSav));
    EXPECT_TRUE(Menu_Enabled(Mnu::mnuOpt));
}

TEST_F(EditorWindowTest, HasNoMinimisedOrMaximisedState)
{
    // A window manager may draw the buttons the editor does not ask for; it stays as it is.
    FormEditConf& w = window();
    w.show();
    for (Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowMaximized}) {
        w.setWindowState(state);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(w.windowState(), Qt::WindowNoState) << state;
        EXPECT_TRUE(w.isVisible());
    }
    EXPECT_FALSE(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

TEST_F(EditorWindowTest, Tab4IsRefusedBelowModel100AndReturnsToThePreviousTab)
{
    FormEditConf& w = window();
    w.Tabs()->setCurrentIndex(3);
    // Should tab 4 become current anyway, the change goes back.
    w.Tabs()->setTabEnabled(4, true);
    w.Tabs()->setCurrentIndex(4);
    EXPECT_EQ(w.CurrentTab(), 3);
    // A second-generation model makes it available.
    w.SetListIndex(Ctl::Cmb_Tra, 1);
    EXPECT_EQ(CurConf.TransType, 101);
    EXPECT_TRUE(w.TabEnabled(4));
    w.Tabs()->setCurrentIndex(4);
    EXPECT_EQ(w.CurrentTab(), 4);
}

TEST_F(EditorWindowTest, ClosingAsksWhenChangedOrAFieldIsInvalid)
{
    bool valid = true;
    fileCommandHooks().getEditConf = [&](bool messages) {
        EXPECT_FALSE(messages);
        return valid;
    };
    window();
    DefConf = CurConf; // as loaded and shown
    Unload_EditConf(); // unchanged
    EXPECT_TRUE(fakes().messages.shown.empty());

    window();
    CurConf.TagNo = QStringLiteral("CHANGED");
    valid = false;
    fakes().messages.Queue(platform::AnsNo);
    Unload_EditConf(); // a field is invalid: asked with Cancel, No closes
    ASSERT_EQ(fakes().messages.texts(), QStringList{QStringLiteral("Save Configuration to File")});
    EXPECT_EQ(fakes().messages.shown[0].style, platform::YesNoCancel | platform::Question);
    EXPECT_FALSE(EditConf_Loaded());

    fakes().messages.shown.clear();
    window();
    valid = true;
    fakes().messages.Queue(platform::AnsNo);
    Unload_EditConf(); // valid and changed: Yes or No
    ASSERT_EQ(fakes().messages.texts(), QStringList{QStringLiteral("Save Configuration to File")});
    EXPECT_EQ(fakes().messages.shown[0].style, platform::YesNo | platform::Question);
    EXPECT_FALSE(EditConf_Loaded());
}

// The editor's own close with a box that does not validate, from its Exit button and from the
// window's close button: asked as a change; Yes shows what is wrong, with the focus in its box,
// and the window stays with the edits; No closes it; Cancel stays.
TEST_F(EditorWindowTest, ClosingWithAnEntryThatDoesNotValidateAsks)
{
    fileCommandHooks().getEditConf = [](bool messages) { return Get_EditConf(messages); };
    const std::optional<TransConfRecord> def = Make_DefaultConf();
    ASSERT_TRUE(def.has_value());
    struct Way {
        const char* name;
        std::function<void(FormEditConf&)> close;
    };
    const Way ways[] = {
        {"Exit button", [](FormEditConf& w) { static_cast<QAbstractButton*>(w.Widget(Ctl::Cmd_Exit))->click(); }},
        {"window closed", [](FormEditConf& w) { w.close(); }},
    };
    struct Answer {
        const char* name;
        int answer;
        bool closes;
    };
    const Answer answers[] = {{"Yes", platform::AnsYes, false}, {"No", platform::AnsNo, true}, {"Cancel", platform::AnsCancel, false}};
    for (const test::InvalidEntry& e : test::InvalidEntries()) {
        for (const Way& way : ways) {
            for (const Answer& a : answers) {
                SCOPED_TRACE(std::string(e.name) + ", " + way.name + ", " + a.name);
                fakes().messages.shown.clear();
                fakes().files.requests.clear();
                test::LoadEntryBase(e, *def);
                FormEditConf& w = window();
                test::MakeEntry(w, e);
                fakes().messages.Queue(a.answer);
                way.close(w);
                test::ExpectAskedAsChange(w, e, a.answer);
                EXPECT_EQ(EditConf_Loaded(), !a.closes);
                EXPECT_EQ(EditConfOpen, a.closes ? 0 : -1);
                EXPECT_EQ(Menu_Enabled(Mnu::mnuConEdi), a.closes);
                if (!a.closes) {
                    test::ExpectEditsKept(w, e);
                    Reset_EditorState();
                }
            }
        }
    }
}

TEST_F(EditorWindowTest, NothingIsAskedUntilTheValidationIsThere)
{
    fileCommandHooks().getEditConf = nullptr;
    window();
    CurConf.TagNo = QStringLiteral("CHANGED");
    Unload_EditConf();
    EXPECT_TRUE(fakes().messages.shown.empty());
}

// The custom-linearisation windows reach the open editor's range boxes (wired at start-up).
TEST_F(EditorWindowTest, CustomLinearisationWindowsReadAndWriteTheRangeBoxes)
{
    EXPECT_EQ(Read_EditorRange().Txt_Max, QString()) << "no editor, no texts";
    FormEditConf& w = window();
    const EditorRangeTexts shown = Read_EditorRange();
    EXPECT_EQ(shown.Txt_Max, QStringLiteral("100"));
    EXPECT_EQ(shown.Txt_EngMax, w.Text(Ctl::Txt_EngMax));
    EditorRangeTexts accepted = shown;
    accepted.Txt_Min = QStringLiteral("-5");
    accepted.Lbl_InsignalMax = QStringLiteral("4.1");
    Write_EditorRange(accepted);
    EXPECT_EQ(w.Text(Ctl::Txt_Min), QStringLiteral("-5"));
    EXPECT_EQ(w.Text(Ctl::Lbl_InsignalMax), QStringLiteral("4.1"));
}

// Fields never assigned (a first start, an old file, a transmitter) hold NUL characters, which
// show as nothing: not in the caption, the tag or the transmitter text with its count.
TEST_F(EditorWindowTest, NulCharactersShowAsNothing)
{
    const TransConfRecord blank;
    CurConf.TransType = 101;
    CurConf.FileName = blank.FileName;
    CurConf.TagNo = blank.TagNo;
    CurConf.TransText = blank.TransText;
    DefConf = CurConf;
    FormEditConf& w = window();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Edit - [File:  , Date of file: 2013-11-21]"));
    EXPECT_EQ(w.Text(Ctl::Txt_Tag), QString());
    EXPECT_EQ(w.Text(Ctl::Txt_TransmitterText), QString());
    EXPECT_EQ(w.Text(Ctl::Txt_Length), QStringLiteral("128"));
}

namespace {

// Files as other writers leave them: what the editor's filling settles differs from what they hold.
TransConfRecord fileRecord(int model)
{
    TransConfRecord c;
    c.TransType = static_cast<std::int16_t>(model);
    c.InpType = InpTypeCode::Pt100;
    c.InpMin = 0;
    c.InpMax = 100;
    c.Connection = 3;
    c.OutMin = 4;
    c.OutMax = 20;
    c.SensBreakOut = 21.6f;
    c.LowIsoOut = -1;
    c.IsoResLimit = 100;
    c.EngMax = 100;
    c.MinLimit = 3.8f;
    c.MaxLimit = 20.5f;
    c.TagNo = QStringLiteral("TT-1");
    c.TransText = QString();
    c.FileName = QStringLiteral("plant.kyb");
    c.FileDate = TaggedValue::date(45000);
    c.Filter = TaggedValue::flag(false);
    return c;
}

} // namespace

// Opening a file, looking and closing asks nothing, whatever wrote the file; an edit still asks.
TEST_F(EditorWindowTest, OpeningAFileAndClosingUneditedAsksNothing)
{
    QTemporaryDir dir;
    TransConfRecord pt100 = fileRecord(1);
    pt100.EngUnit = 1; // a temperature input carries no engineering unit in the editor
    TransConfRecord fieldCal = fileRecord(101);
    fieldCal.Filter = TaggedValue::single(2); // the filter time as a number, as read back
    fieldCal.SensBreakOut = 22.7998f;         // the break output as read back
    const std::pair<const char*, TransConfRecord> files[] = {{"pt100.kyb", pt100}, {"fieldcal.kyb", fieldCal}};
    for (const auto& [name, record] : files) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(Encode_ConfRecord(record).value());
        out.close();
        for (const bool editorOpen : {false, true}) {
            SCOPED_TRACE(std::string(name) + (editorOpen ? ", editor open" : ", editor closed"));
            if (editorOpen)
                window();
            fakes().files.results.push_back(path);
            form_main_mnuFilOpe_Click();
            ASSERT_TRUE(EditConf_Loaded());
            EXPECT_TRUE(Get_EditConf(false));
            EXPECT_TRUE(Test_ConfUnchanged());
            Unload_EditConf();
            EXPECT_EQ(fakes().messages.texts(), QStringList());
        }
        // The file is as it was written.
        QFile in(path);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        EXPECT_EQ(in.readAll(), Encode_ConfRecord(record).value());
    }

    fakes().files.results.push_back(dir.filePath(QStringLiteral("pt100.kyb")));
    form_main_mnuFilOpe_Click();
    EditConf_Window()->SetText(Ctl::Txt_Tag, QStringLiteral("EDITED"));
    fakes().messages.Queue(platform::AnsNo);
    Unload_EditConf();
    EXPECT_EQ(fakes().messages.texts(), QStringList{QStringLiteral("Save Configuration to File")});
}
