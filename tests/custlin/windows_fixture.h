// Modal custom-linearisation windows under test: the window is found once shown, handled, and
// closed; the editor's range boxes are served from the fixture.
#pragma once

#include "custlin/cust_widgets.h"
#include "custlin/editor_range.h"
#include "custlin_fixture.h"
#include "support/hook_guard.h"
#include "support/waits.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

namespace calvex::test {

// Runs `body` on the modal window of type W once `show` has shown it; closes it afterwards.
template <class W>
inline void WithModal(const std::function<void()>& show, const std::function<void(W&)>& body)
{
    bool ran = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            W* window = dynamic_cast<W*>(top);
            if (!window || !window->isVisible() || ran)
                continue;
            ran = true;
            poll.stop();
            window->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window, test::kComesByItselfMs));
            body(*window);
            if (window->isVisible())
                window->reject();
            return;
        }
    });
    poll.start();
    show();
    EXPECT_TRUE(ran);
}

class CustLinWindows : public CustLinTest {
public:
protected:
    void SetUp() override
    {
        CustLinTest::SetUp();
        editorRangeAccess().read = [this] { return editor; };
        editorRangeAccess().write = [this](const EditorRangeTexts& t) { written = t; ++writes; };
    }
    // Leaves `box` for `next` as a user would (the box's leave handler runs).
    static void Leave(QLineEdit* box, QWidget* next)
    {
        box->setFocus(Qt::OtherFocusReason);
        next->setFocus(Qt::OtherFocusReason);
    }
    EditorRangeTexts written;
    int writes = 0;

private:
    HookGuard<EditorRangeAccess> editorRange_{editorRangeAccess()};
};

} // namespace calvex::test
