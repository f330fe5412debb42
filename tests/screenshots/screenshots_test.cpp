// Pictures of the shared windows for a person to look at (ctest label "screenshots", which the
// test script runs apart from the other tests).
#include "core/lang_tables.h"
#include "dialogs/input_dialog.h"
#include "dialogs/status_indicator.h"
#include "shell/about_box.h"
#include "shell/settings_dialog.h"
#include "shell/shell_test_support.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

using namespace calvex;
using namespace calvex::test;

namespace {

void expectShown(QWidget& w, const QString& caption)
{
    SCOPED_TRACE(w.objectName().toStdString());
    EXPECT_EQ(w.windowTitle(), caption);
    EXPECT_GT(w.width(), 0);
    EXPECT_GT(w.height(), 0);
}

// Pictures of the main window with the start dialog and with the settings dialog, written
// into the build folder for a person to look at. Each window must have its caption and a size.
class WindowsScreenshotTest : public AppFolderFixture {};

TEST_F(WindowsScreenshotTest, ScreenshotsOfTheMainWindowAndItsDialogs)
{
    Set_MainCaptions();
    FormMain w;
    w.ShowToolBar();
    Set_ToolTips();
    w.resize(800, 560);
    w.show();
    QCoreApplication::processEvents();

    FormStart start(&w);
    start.Form_Load();
    start.Timer1->stop();
    start.show();
    QCoreApplication::processEvents();

    auto composite = [&](QWidget& dialog) {
        QPixmap shot = w.grab();
        QPainter p(&shot);
        const QPoint at((w.width() - dialog.width()) / 2, (w.height() - dialog.height()) / 2);
        p.fillRect(QRect(at + QPoint(4, 4), dialog.size()), QColor(0, 0, 0, 60));
        p.drawPixmap(at, dialog.grab());
        p.end();
        return shot;
    };
    const QString dir = QCoreApplication::applicationDirPath();
    expectShown(w, QStringLiteral("Calvex"));
    expectShown(start, QStringLiteral("Calvex"));
    const QPixmap withStart = composite(start);
    EXPECT_TRUE(withStart.save(dir + QStringLiteral("/shell_main_start.png")));
    EXPECT_TRUE(start.grab().save(dir + QStringLiteral("/shell_start_dialog.png")));
    start.hide();

    port.available = {FakeComDevice(1), FakeComDevice(3)};
    AppSettings.ComPort = 3;
    FormMisc settings(&w);
    settings.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(settings.ComboComPort->count(), 3);
    expectShown(settings, QStringLiteral("Settings"));
    EXPECT_TRUE(composite(settings).save(dir + QStringLiteral("/shell_main_settings.png")));
    EXPECT_TRUE(settings.grab().save(dir + QStringLiteral("/shell_settings_dialog.png")));
    EXPECT_FALSE(withStart.isNull());
    settings.hide();

    // The about box and the progress window, for the same look.
    FormAboutBox about(&w);
    about.Form_Load();
    expectShown(about, QStringLiteral("About Calvex"));
    EXPECT_TRUE(about.grab().save(dir + QStringLiteral("/shell_about_box.png")));
    FormStatusIndicator& status = StatusIndicator();
    status.Pnl_Warning->setText(QStringLiteral("Warning, Do not remove cable. Data transmission"));
    status.Pnl_Warning->show();
    status.UpDateStatus(0.42f);
    expectShown(status, LangText[111]);
    EXPECT_TRUE(status.grab().save(dir + QStringLiteral("/shell_status_indicator.png")));
    Unload_StatusIndicator();
    FormInput& input = form_Input();
    input.setWindowTitle(QStringLiteral("Password"));
    input.SetPrompt(QStringLiteral(" Password:"));
    input.SetPasswordChar(QStringLiteral("*"));
    input.TxtInput->setText(QStringLiteral("secret"));
    expectShown(input, QStringLiteral("Password"));
    EXPECT_TRUE(input.grab().save(dir + QStringLiteral("/shell_input_dialog.png")));
    Unload_FormInput();
}

} // namespace
