// Helpers of the shell window tests: a scripted serial port, a scripted answer to modal
// dialogs, and a fixture that sets up the edition, the fakes and a main window.
#pragma once

#include "platform/serial_port.h"
#include "platform/usb_adapter.h"
#include "shell/commands.h"
#include "core/file_commands.h"
#include "core/conf_file.h"
#include "core/language.h"
#include "shell/main_window.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "shell/startup.h"
#include "support/fake_usb_adapter.h"
#include "support/fakes.h"
#include "support/hook_guard.h"
#include "support/waits.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace calvex::test {

// A serial port whose devices open when they are listed in `available`.
class ScriptedSerialPort final : public platform::SerialPort {
public:
    platform::SerialOpenResult Open(const QString& device) override
    {
        opened.push_back(device);
        open_ = false;
        device_ = device;
        if (!available.contains(device))
            return {platform::SerialError::NotFound, device, QStringLiteral("The device %1 does not exist.").arg(device)};
        open_ = true;
        return {platform::SerialError::None, device, QString()};
    }
    void Close() override
    {
        if (open_)
            ++closes;
        open_ = false;
    }
    bool IsOpen() const override { return open_; }
    QString Device() const override { return device_; }
    void DiscardInput() override {}
    bool Write(const QByteArray&) override { return open_; }
    QByteArray Read(int) override { return {}; }
    platform::WaitResult WaitForInput(int) override { return platform::WaitResult::Timeout; }

    QSet<QString> available;
    QStringList opened;
    int closes = 0;

private:
    bool open_ = false;
    QString device_;
};

// The device path the tests give serial port number n.
inline QString FakeComDevice(int n) { return QStringLiteral("/dev/fake/tty%1").arg(n); }

// Acts on modal windows as they appear: each step takes the next new modal window. A modal
// window that no step is left for is rejected after a while, so a broken test fails instead
// of hanging; such a window, and a step that no window took, fail the test when the script ends.
class ModalScript {
public:
    using Step = std::function<void(QWidget*)>;
    ModalScript()
    {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }
    ~ModalScript()
    {
        timer_.stop();
        EXPECT_TRUE(unexpected.isEmpty()) << "unexpected modal windows: " << unexpected.join(QStringLiteral(", ")).toStdString();
        EXPECT_TRUE(steps_.empty()) << steps_.size() << " scripted steps found no modal window";
    }
    ModalScript& Then(Step step)
    {
        steps_.push_back(std::move(step));
        return *this;
    }
    int done = 0;
    QStringList unexpected; // object names of modal windows nobody expected

private:
    void poll()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || w == last_.data()) {
            idle_.invalidate();
            return;
        }
        if (steps_.empty()) {
            if (!idle_.isValid())
                idle_.start();
            if (idle_.elapsed() > kComesByItselfMs) {
                unexpected << w->objectName();
                last_ = w;
                if (auto* d = qobject_cast<QDialog*>(w))
                    d->reject();
                else
                    w->close();
            }
            return;
        }
        last_ = w;
        auto step = std::make_shared<Step>(std::move(steps_.front()));
        steps_.pop_front();
        ++done;
        // Run from a separate timer event: a step that opens the next modal window waits in
        // its loop, and this poll must be free to fire in there.
        QPointer<QWidget> target = w;
        QTimer::singleShot(0, [step, target] {
            if (target)
                (*step)(target.data());
        });
    }
    QTimer timer_;
    std::deque<Step> steps_;
    QPointer<QWidget> last_;
    QElapsedTimer idle_;
};

// A folder with the files the program reads at start: a language index, a short English
// language file (its texts keep the defaults) and the default configuration "untitled" with
// the given tag.
inline void WriteAppFiles(const QString& folder, const QString& defaultTag = QStringLiteral("DEFAULT"))
{
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(QDir(folder).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(QStringLiteral("LAN_IDX.TXT"), "English\r\nend\r\n");
    // The first line states the file's length; a file that stops early keeps the defaults.
    const QByteArray rest = "\r\n\"\"\r\nend\r\n";
    QByteArray lan;
    for (int len = rest.size() + 1; len < rest.size() + 6; ++len) {
        lan = QByteArray::number(len) + rest;
        if (lan.size() == len)
            break;
    }
    write(QStringLiteral("LAN40_00.TXT"), lan);
    TransConfRecord rec;
    rec.TagNo = defaultTag;
    const std::optional<QByteArray> bytes = Encode_ConfRecord(rec);
    ASSERT_TRUE(bytes.has_value());
    write(QStringLiteral("untitled") + EditionStrings.ConfExt, *bytes);
}

// How the program ended in a test: recorded instead of leaving the event loop.
inline int& ExitCalls()
{
    static int calls = 0;
    return calls;
}
inline void RecordExit() { ++ExitCalls(); }

// The edition, a scripted serial port with COM1..COM15 named in the settings, a scripted USB
// adapter (not connected), the program's end recorded instead of performed, and the command
// hooks put back as they were after the test.
class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Init_Edition();
        platform::SetDefaultCaption(EditionStrings.ProductName);
        for (int n = 1; n <= 15; ++n)
            fakes().settings.values.insert(
                FakeSettings::Path(EditionStrings.RegAppName, QStringLiteral("Ports"), QStringLiteral("COM%1").arg(n)),
                FakeComDevice(n));
        platform::SetSerialPort(&port);
        usb.connected = false;
        platform::SetUsbAdapter(&usb);
        ExitCalls() = 0;
        Set_ProgramExit(&RecordExit);
        Install_MainWindowSinks();
    }
    void TearDown() override
    {
        Set_ProgramExit(nullptr);
        platform::SetSerialPort(nullptr);
        platform::SetUsbAdapter(nullptr);
    }
    // The stored text of a setting of section "Settings".
    QString Stored(const char* key) const
    {
        return fakes().settings.values.value(
            FakeSettings::Path(EditionStrings.RegAppName, QStringLiteral("Settings"), QLatin1String(key)));
    }
    void Store(const char* key, const QString& value)
    {
        fakes().settings.values.insert(
            FakeSettings::Path(EditionStrings.RegAppName, QStringLiteral("Settings"), QLatin1String(key)), value);
    }

    ScriptedSerialPort port;
    FakeUsbAdapter usb;
    HookGuard<FileCommandHooks> fileHooks{fileCommandHooks()};
};

// ShellFixture with the program's folder in a temporary folder that holds the files the program
// reads at start (WriteAppFiles), the settings read from it (a first run) and the English texts.
class AppFolderFixture : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        Set_ProgramFolder(folder.path());
        WriteAppFiles(folder.path());
        Read_Settings();
        Load_Language(0);
        fakes().messages.shown.clear();
    }

    QTemporaryDir folder;
};

} // namespace calvex::test
