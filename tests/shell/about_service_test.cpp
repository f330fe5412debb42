// The about box with the service controls on it: a key pressed right after it opens reaches none
// of them.
#include "calibration/service_actions.h"
#include "calibration/service_panel.h"
#include "core/default_texts.h"
#include "core/shared_state.h"
#include "shell/about_box.h"
#include "sim/sim_line.h"
#include "sim/sim_transmitter.h"
#include "support/fakes.h"
#include "support/waits.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace calvex;

// Opens the about box over a simulated transmitter line and a temporary service folder, then
// presses Space, Tab, Return and Space straight away; any control that took one of these keys
// would send bytes to the simulator, write a dump file or hold focus, and all three are checked.
TEST(AboutServiceControls, KeysRightAfterOpeningTheBoxRunNothing)
{
    Init_Edition();
    Set_DefaultTexts();
    QTemporaryDir dir;
    // Points the ServiceDir setting at the temporary folder, so the dump-file check at the end
    // looks where a service action would write.
    test::fakes().settings.values.insert(
        test::FakeSettings::Path(EditionStrings.RegAppName, QStringLiteral("Settings"), QStringLiteral("ServiceDir")),
        dir.path());
    test::SimTransmitter sim = test::SimTransmitter::Gen1(1);
    test::ScopedSimSerial line(sim);

    FormAboutBox box;
    box.Form_Load();
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box, test::kComesByItselfMs));
    // Requires the service panel to be on the box; without it the key presses would prove nothing.
    ASSERT_NE(ServicePanelOf(&box), nullptr);
    QTest::keyClick(&box, Qt::Key_Space);
    QTest::keyClick(&box, Qt::Key_Tab);
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_TRUE(sim.received.empty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QLatin1String(kServiceDumpConst))));
    EXPECT_EQ(box.focusWidget(), nullptr);
}
