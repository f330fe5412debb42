#include "editor_test_support.h"

#include "core/command_state.h"
#include "core/file_commands.h"
#include "editor/form_editconf.h"
#include "custlin/editor_range.h"
#include "support/fakes.h"

#include <QCoreApplication>
#include <QTabWidget>

using namespace calvex;
using calvex::test::EditorTest;
using calvex::test::fakes;

namespace {

class EditorWindowTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        saved_ = fileCommandHooks().getEditConf;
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
        fileCommandHooks().getEditConf = saved_;
    }
    FormEditConf& window()
    {
        Show_EditConf();
        return *EditConf_Window();
    }
    std::function<bool(bool)> saved_;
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

TEST_F(EditorWindowTest, ClosingAsksOnlyWhenValidAndChanged)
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
    Unload_EditConf(); // changed but a field is invalid
    EXPECT_TRUE(fakes().messages.shown.empty());

    window();
    valid = true;
    fakes().messages.Queue(platform::AnsNo);
    Unload_EditConf();
    ASSERT_EQ(fakes().messages.texts(), QStringList{QStringLiteral("Save Configuration to File")});
    EXPECT_FALSE(EditConf_Loaded());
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
