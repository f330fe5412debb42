// Test main: the offscreen platform and a temporary settings folder are chosen before the
// application object exists; every test starts from the start-of-run state with fresh fakes
// and cheap password digests, and a test that left a scripted message-box answer unused fails.
#include "app/program_state.h"
#include "core/password.h"
#include "support/fakes.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FreshStateListener final : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override
    {
        calvex::Reset_ProgramState();
        calvex::test::InstallFreshFakes();
        // Few rounds for the digests the program makes: the tests check what a digest says, not
        // what it costs (a test of the round count sets it back).
        calvex::PasswordIterations = 1000;
    }
    void OnTestEnd(const testing::TestInfo&) override
    {
        // Still part of the test: the failure is its own.
        const auto& answers = calvex::test::fakes().messages.answers;
        if (!answers.empty())
            ADD_FAILURE() << answers.size() << " scripted message-box answers were never asked for";
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settingsDir;
    qputenv("XDG_CONFIG_HOME", settingsDir.path().toUtf8());
    // A fresh home of its own: nothing a test saves in the user's folders reaches the real ones.
    QTemporaryDir homeDir;
    qputenv("HOME", homeDir.path().toUtf8());
    qunsetenv("XDG_DATA_HOME"); // the user's data folder lies in that home as well
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path() + QStringLiteral("/user"));
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, settingsDir.path() + QStringLiteral("/system"));

    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    calvex::Install_Hooks();
    // Test end events run from the last listener to the first: behind the result printer, the
    // check of unused answers runs before the result is printed.
    testing::UnitTest::GetInstance()->listeners().Append(new FreshStateListener);
    return RUN_ALL_TESTS();
}
