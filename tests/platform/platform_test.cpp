/*
 * Tests the platform layer: single-byte code page conversion, message boxes answered by the fake
 * message service, the event-pumping wait against a fake clock, and the real Qt file dialog. The
 * dialog test replaces the fakes with the Qt services for one call. It then calls
 * test::InstallFreshFakes, so the checks that follow and later tests see fakes again.
 */
#include "platform/cp1252.h"
#include "platform/platform.h"
#include "support/fakes.h"

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace calvex;

TEST(Cp1252, RoundTripsEveryAssignedByte)
{
    // Every byte value from 0 to 255 must decode to exactly one character and encode back to the
    // same byte. The byte under test is streamed into the failure message.
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const QString s = cp1252::Decode(&c, 1);
        ASSERT_EQ(s.size(), 1);
        EXPECT_EQ(cp1252::EncodeChar(s[0]), c) << b;
    }
    EXPECT_EQ(cp1252::Decode(QByteArray("\x80\xB0\x9F", 3)), QStringLiteral("€°Ÿ"));
    // A character with no single-byte form, the check mark here, encodes as a question mark, while
    // the degree sign keeps its own byte.
    EXPECT_EQ(cp1252::Encode(QStringLiteral("°C ✓")), QByteArray("\xB0" "C ?"));
}

TEST(Platform, MessageCaptionDefaultsToProductName)
{
    platform::SetDefaultCaption(QStringLiteral("Calvex"));
    // Only one answer is queued, for the Yes/No box. The OK-only box is expected to return AnsOk
    // with nothing left in the queue.
    test::fakes().messages.Queue(platform::AnsNo);
    EXPECT_EQ(platform::MsgBox(QStringLiteral("Save?"), platform::YesNo), platform::AnsNo);
    // An explicit caption overrides the default set above, and the fake records both captions in
    // call order.
    EXPECT_EQ(platform::MsgBox(QStringLiteral("Done"), platform::OkOnly, QStringLiteral("Own")), platform::AnsOk);
    ASSERT_EQ(test::fakes().messages.shown.size(), 2u);
    EXPECT_EQ(test::fakes().messages.shown[0].caption, QStringLiteral("Calvex"));
    EXPECT_EQ(test::fakes().messages.shown[1].caption, QStringLiteral("Own"));
}

TEST(Platform, WaitWithEventsPassesMoreThanTheTimeAndKeepsEventsFlowing)
{
    auto& f = test::fakes();
    const auto start = f.clock.now;
    platform::WaitWithEvents(100);
    // Time here is the fake clock, so the bounds are exact: the wait must pass 100 ms, overshoot
    // by at most 6 ms, and pump events at least twice on the way.
    EXPECT_GT(f.clock.now - start, 100);
    EXPECT_LE(f.clock.now - start, 106);
    EXPECT_GE(f.events.calls, 2);
    EXPECT_GT(f.clock.sleeps, 0); // it sleeps between rounds instead of spinning
}

TEST(Platform, OpenDialogHandsBackAMissingNameWhenAsked)
{
    // The Qt dialog itself, answered by the test: a missing name is chosen and accepted.
    platform::InstallQtServices();
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("gone.dap"));
    bool seen = false;
    QTimer poll;
    poll.setInterval(5);
    // The timer polls every 5 ms because the modal dialog blocks Open until it is answered. The
    // seen flag makes the lambda act on the first dialog only.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dlg || seen)
            return;
        seen = true;
        poll.stop();
        // An existing-file dialog means allowMissing was not honoured. Rejecting it lets Open
        // return, and the check on chosen then fails.
        if (dlg->fileMode() == QFileDialog::ExistingFile) {
            dlg->reject(); // accepting would raise the dialog's own "not found" box
            return;
        }
        dlg->selectFile(missing);
        static_cast<QDialog*>(dlg)->accept(); // the dialog's own accept checks the name
    });
    poll.start();
    platform::FileDialogRequest req;
    req.filter = QStringLiteral("Datapair file (*.dap)");
    req.initialDir = dir.path();
    req.allowMissing = true;
    const std::optional<QString> chosen = platform::services().files->Open(req);
    // Fresh fakes go back in before the checks, so the Qt services stay installed only for the
    // Open call.
    test::InstallFreshFakes();
    EXPECT_TRUE(seen);
    EXPECT_EQ(chosen, std::optional<QString>(missing));
}
