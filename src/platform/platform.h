// The program's own stand-ins for the desktop services it needs: message boxes, event
// processing, the busy pointer, a monotonic clock and today's date, the settings store, file
// dialogs, help and the external editor. Code above this layer only talks to these interfaces; the Qt
// implementations are installed at start-up and tests install fakes (tests/support).
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

namespace calvex::platform {

// Message box styles and answers; the numbers are the classic message-box codes.
enum MsgStyle : int {
    OkOnly = 0,
    OkCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
    DefaultButton2 = 256,
};
enum MsgAnswer : int { AnsOk = 1, AnsCancel = 2, AnsAbort = 3, AnsRetry = 4, AnsIgnore = 5, AnsYes = 6, AnsNo = 7 };

class MessageService {
public:
    virtual ~MessageService() = default;
    // Shows a modal message (plain text, never rich text) and returns the answer code.
    virtual int Show(const QString& text, int style, const QString& caption) = 0;
};

class EventPump {
public:
    virtual ~EventPump() = default;
    // Hands control to the event loop once: pending events are processed, then it returns.
    virtual void DoEvents() = 0;
};

class BusyCursor {
public:
    virtual ~BusyCursor() = default;
    virtual void SetBusy(bool busy) = 0;
    virtual bool IsBusy() const = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds on a monotonic clock (does not start again at midnight).
    virtual std::int64_t NowMs() = 0;
    // Blocks the thread for about ms milliseconds without spinning.
    virtual void SleepMs(int ms) = 0;
    // The same clock in microseconds, for the short pauses that whole milliseconds would
    // lengthen. A clock without a finer reading gives its milliseconds (and sleeps them).
    virtual std::int64_t NowUs() { return NowMs() * 1000; }
    virtual void SleepUs(std::int64_t us)
    {
        if (us > 0)
            SleepMs(static_cast<int>((us + 999) / 1000));
    }
    // The local date and time of day: the one source of every date and time the program prints,
    // stamps or writes into a file name.
    virtual QDateTime LocalNow() { return QDateTime::currentDateTime(); }
};

// The per-user settings store ("registry"): application name, section and key, all values text.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual QString Get(const QString& app, const QString& section, const QString& key,
                        const QString& defaultValue) = 0;
    virtual bool Save(const QString& app, const QString& section, const QString& key, const QString& value) = 0;
    virtual bool Contains(const QString& app, const QString& section, const QString& key) = 0;
    // The value of a key taken as one text from its line as written, without the store's own
    // reading of lists, comments or escapes: what follows the first "=" with the blanks around
    // it removed; a value the store itself put in double quotes comes without them. Nothing when
    // the key has no line of its own or more than one.
    virtual std::optional<QString> GetLine(const QString& app, const QString& section, const QString& key) = 0;
    // The installation-wide store (read only for the program): secrets such as the master code.
    virtual QString GetSystem(const QString& app, const QString& section, const QString& key) = 0;
};

struct FileDialogRequest {
    QString title;
    QString filter;         // e.g. "Configuration files (*.kyb)"
    QString initialDir;
    QString defaultSuffix;  // without the dot
    QString initialName;
    // Open: a name that does not exist is handed back too (the caller says that it is missing).
    bool allowMissing = false;
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The chosen full path, or nothing when the user cancelled.
    virtual std::optional<QString> Open(const FileDialogRequest& req) = 0;
    virtual std::optional<QString> Save(const FileDialogRequest& req) = 0;
    virtual std::optional<QString> ChooseDirectory(const QString& title, const QString& initialDir) = 0;
};

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // Opens the help file with the desktop's handler; false when it could not be shown.
    virtual bool Show(const QString& helpFile) = 0;
};

class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // Starts a program with an argument list (never a shell command line) and returns at once:
    // the caller does not wait while it runs. whenEnded is told later, from the event loop and
    // once, whether the program did its work: false when it could not be started, ended with an
    // exit code other than 0 or crashed. A program still running when this program ends is left
    // running, and nothing is told.
    virtual void Start(const QString& program, const QStringList& args, std::function<void(bool ok)> whenEnded) = 0;
};

struct Services {
    MessageService* messages = nullptr;
    EventPump* events = nullptr;
    BusyCursor* cursor = nullptr;
    Clock* clock = nullptr;
    SettingsStore* settings = nullptr;
    FileDialogs* files = nullptr;
    HelpViewer* help = nullptr;
    ProgramLauncher* launcher = nullptr;
};

// The services in force. Before anything is installed they are the Qt implementations.
Services& services();
// Installs the Qt implementations of every service.
void InstallQtServices();

// The value of key in section of the text of a settings file, by the rule of
// SettingsStore::GetLine (the section name and the key compared exactly).
std::optional<QString> IniLineValue(const QByteArray& ini, const QString& section, const QString& key);

// The caption a message box gets when none is given (the product name once the edition is set).
void SetDefaultCaption(const QString& caption);
QString DefaultCaption();

// Convenience calls through the services in force.
int MsgBox(const QString& text, int style = OkOnly, const QString& caption = QString());
void DoEvents();
void SetBusy(bool busy);
std::int64_t NowMs();
void SleepMs(int ms);
std::int64_t NowUs();
void SleepUs(std::int64_t us);
// The clock's local date and time, and its date alone.
QDateTime LocalNow();
QDate Today();

// How deep the program is in event processing: the passes of DoEvents and the message boxes in
// progress, plus the event loops running (the application's own and those of modal windows).
// Code that runs at a greater depth than a piece of work it interrupts was started by an event
// handler, not by that work.
int EventDepth();

// Hands control to the event loop until more than ms milliseconds have passed on the
// monotonic clock (a negative or undefined time waits for the next clock reading), sleeping at
// most sliceMs between rounds, and with finalYield once more before returning. The program's
// one wait that keeps the windows alive. Measured in microseconds, so that a pause of 10 ms is
// not lengthened to the next whole millisecond. `yield` hands control over (DoEvents when none;
// the link passes its own, which keeps an exchange's state while handlers run).
void WaitWithEvents(double ms, double sliceMs = 5, bool finalYield = true, void (*yield)() = nullptr);

} // namespace calvex::platform
