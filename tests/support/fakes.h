// Fakes of the platform services: they record what the program asked and answer from scripts.
#pragma once

#include "platform/platform.h"
#include "platform/printer.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace calvex::test {

struct ShownMessage {
    QString text;
    int style = 0;
    QString caption;
};

class FakeMessages final : public platform::MessageService {
public:
    int Show(const QString& text, int style, const QString& caption) override;
    // Answers given in order; with none queued the first button of the style answers.
    void Queue(int answer) { answers.push_back(answer); }
    std::vector<ShownMessage> shown;
    std::deque<int> answers;
    // Runs while a message is shown (to look at the program's state at that moment).
    std::function<void(const QString&)> whileShown;
    QStringList texts() const;
};

class FakeEvents final : public platform::EventPump {
public:
    void DoEvents() override;
    int calls = 0;
    bool processQtEvents = true;
};

class FakeCursor final : public platform::BusyCursor {
public:
    void SetBusy(bool b) override { busy = b; ++changes; }
    bool IsBusy() const override { return busy; }
    bool busy = false;
    int changes = 0;
};

// Virtual time: sleeping advances the clock at once, so time-outs run in microseconds. The date
// and time of day are the machine's unless a test fixes them in localNow.
class FakeClock final : public platform::Clock {
public:
    std::int64_t NowMs() override { return now; }
    QDateTime LocalNow() override { return localNow ? *localNow : QDateTime::currentDateTime(); }
    std::optional<QDateTime> localNow;
    void SleepMs(int ms) override
    {
        if (ms > 0)
            now += ms;
        ++sleeps;
    }
    std::int64_t now = 1'000'000;
    int sleeps = 0;
};

class FakeSettings final : public platform::SettingsStore {
public:
    QString Get(const QString& app, const QString& section, const QString& key, const QString& def) override;
    bool Save(const QString& app, const QString& section, const QString& key, const QString& value) override;
    bool Contains(const QString& app, const QString& section, const QString& key) override;
    std::optional<QString> GetLine(const QString& app, const QString& section, const QString& key) override;
    QString GetSystem(const QString& app, const QString& section, const QString& key) override;
    static QString Path(const QString& app, const QString& section, const QString& key)
    {
        return app + QLatin1Char('/') + section + QLatin1Char('/') + key;
    }
    QMap<QString, QString> values;       // user store
    QMap<QString, QString> systemValues; // installation-wide store
    int saves = 0;
    bool failSaves = false;
};

class FakeFileDialogs final : public platform::FileDialogs {
public:
    std::optional<QString> Open(const platform::FileDialogRequest& req) override;
    std::optional<QString> Save(const platform::FileDialogRequest& req) override;
    std::optional<QString> ChooseDirectory(const QString& title, const QString& initialDir) override;
    // Queued results; an empty optional means the user cancelled. Nothing queued = cancel.
    std::deque<std::optional<QString>> results;
    std::vector<platform::FileDialogRequest> requests;
};

class FakeHelp final : public platform::HelpViewer {
public:
    bool Show(const QString& helpFile) override
    {
        shown.push_back(helpFile);
        return available;
    }
    QStringList shown;
    bool available = true;
};

// Records the programs started; each one ends when the test says so (End), as the event loop
// would tell it later.
class FakeLauncher final : public platform::ProgramLauncher {
public:
    void Start(const QString& program, const QStringList& args, std::function<void(bool)> whenEnded) override
    {
        started.push_back({program, args, std::move(whenEnded)});
    }
    // Ends the program started at index (the last one when negative): ok false stands for one
    // that could not start or ended with an error. Each program ends once.
    void End(bool ok, int index = -1)
    {
        Launch& l = started.at(index < 0 ? started.size() - 1 : static_cast<std::size_t>(index));
        std::function<void(bool)> tell = std::move(l.whenEnded);
        l.whenEnded = nullptr;
        if (tell)
            tell(ok);
    }
    struct Launch {
        QString program;
        QStringList args;
        std::function<void(bool)> whenEnded;
    };
    std::vector<Launch> started;
};

// The printer dialog: answers from a queue of copy counts (an empty optional is Cancel; nothing
// queued answers one copy).
class FakePrinterDialog final : public platform::PrinterDialog {
public:
    std::optional<int> ShowPrinter() override
    {
        ++shown;
        if (whenShown)
            whenShown();
        if (answers.empty())
            return 1;
        const std::optional<int> a = answers.front();
        answers.pop_front();
        return a;
    }
    std::deque<std::optional<int>> answers;
    int shown = 0;
    std::function<void()> whenShown; // called as the dialog shows
};

// Text widths that do not depend on the machine's fonts: a fixed width per character in twips,
// scaled by the point size over 10 (or a prepared width for a text).
class FakeTextMeasure final : public platform::TextMeasure {
public:
    double TextWidth(const QString& text, const QFont& font) override
    {
        measured.push_back(text);
        if (widths.contains(text))
            return widths.value(text);
        const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
        return text.size() * twipsPerChar * points / 10.0;
    }
    double twipsPerChar = 100;
    QMap<QString, double> widths;
    QStringList measured;
};

// The fakes in force for the running test; fresh for every test.
struct Fakes {
    FakeMessages messages;
    FakeEvents events;
    FakeCursor cursor;
    FakeClock clock;
    FakeSettings settings;
    FakeFileDialogs files;
    FakeHelp help;
    FakeLauncher launcher;
    platform::RecordingPrintTarget printer; // every document printed
    FakePrinterDialog printDialog;
    FakeTextMeasure measure;
};
Fakes& fakes();
// Replaces the fakes with fresh ones and installs them as the program's services.
void InstallFreshFakes();

} // namespace calvex::test
