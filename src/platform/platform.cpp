/*
 * Supplies the Qt implementations behind the platform interfaces, and the free functions that
 * route each call through the Services in force. makeQtServices hands out pointers to
 * function-local statics, so services() and InstallQtServices share one set of objects. While they
 * run, MsgBox and DoEvents count themselves into g_pumpDepth, which EventDepth adds to the
 * thread's loop level. IniLineValue reads the raw text of a settings file for
 * SettingsStore::GetLine.
 */
#include "platform/platform.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace calvex::platform {
namespace {

class QtMessages final : public MessageService {
public:
    int Show(const QString& text, int style, const QString& caption) override
    {
        QMessageBox box(QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        box.setText(text);
        box.setWindowTitle(caption.isEmpty() ? DefaultCaption() : caption);
        // Bits 0x70 hold the icon code (16, 32, 48 or 64); any other value there, 0 included,
        // shows no icon.
        switch (style & 0x70) {
        case Critical: box.setIcon(QMessageBox::Critical); break;
        case Question: box.setIcon(QMessageBox::Question); break;
        case Exclamation: box.setIcon(QMessageBox::Warning); break;
        case Information: box.setIcon(QMessageBox::Information); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
        }
        // Pairs each Qt button with the answer code it returns, in the order the style lists them,
        // so that DefaultButton2 can pick the second entry.
        struct B { QMessageBox::StandardButton button; int answer; };
        QList<B> buttons;
        // The low three bits choose the button set; the codes 0, 6 and 7 all fall to a single OK
        // button.
        switch (style & 0x7) {
        case OkCancel: buttons = {{QMessageBox::Ok, AnsOk}, {QMessageBox::Cancel, AnsCancel}}; break;
        case AbortRetryIgnore:
            buttons = {{QMessageBox::Abort, AnsAbort}, {QMessageBox::Retry, AnsRetry}, {QMessageBox::Ignore, AnsIgnore}};
            break;
        case YesNoCancel:
            buttons = {{QMessageBox::Yes, AnsYes}, {QMessageBox::No, AnsNo}, {QMessageBox::Cancel, AnsCancel}};
            break;
        case YesNo: buttons = {{QMessageBox::Yes, AnsYes}, {QMessageBox::No, AnsNo}}; break;
        case RetryCancel: buttons = {{QMessageBox::Retry, AnsRetry}, {QMessageBox::Cancel, AnsCancel}}; break;
        default: buttons = {{QMessageBox::Ok, AnsOk}}; break;
        }
        QMessageBox::StandardButtons all;
        for (const B& b : buttons)
            all |= b.button;
        box.setStandardButtons(all);
        // DefaultButton2 selects index 1; an OK-only box has one entry, so its default is left to
        // Qt.
        const int defIndex = (style & DefaultButton2) ? 1 : 0;
        if (defIndex < buttons.size())
            box.setDefaultButton(buttons[defIndex].button);
        const int clicked = box.exec();
        for (const B& b : buttons) {
            if (b.button == clicked)
                return b.answer;
        }
        // Closed with Esc or the window's close box: the cancelling answer of the style.
        for (const B& b : buttons) {
            if (b.answer == AnsCancel)
                return AnsCancel;
        }
        // A YesNo box has no Cancel, so dismissing it counts as No; any other style without Cancel
        // (OK only, or Abort/Retry/Ignore) returns AnsOk.
        if ((style & 0x7) == YesNo)
            return AnsNo;
        return AnsOk;
    }
};

class QtEvents final : public EventPump {
public:
    void DoEvents() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
};

class QtCursor final : public BusyCursor {
public:
    void SetBusy(bool busy) override
    {
        // Repeated calls with the same state are ignored, so this object pushes at most one
        // override cursor and restores only the one it pushed.
        if (busy == busy_)
            return;
        busy_ = busy;
        // busy_ is recorded even without a GUI application, so IsBusy gives the same answer in a
        // run without windows.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }
    bool IsBusy() const override { return busy_; }

private:
    bool busy_ = false;
};

class QtClock final : public Clock {
public:
    QtClock() { timer_.start(); }
    std::int64_t NowMs() override { return timer_.elapsed(); }
    void SleepMs(int ms) override
    {
        if (ms > 0)
            QThread::msleep(static_cast<unsigned long>(ms));
    }
    std::int64_t NowUs() override { return timer_.nsecsElapsed() / 1000; }
    void SleepUs(std::int64_t us) override
    {
        if (us > 0)
            QThread::usleep(static_cast<unsigned long>(us));
    }

private:
    QElapsedTimer timer_;
};

// A settings file larger than this is no settings file of this program.
constexpr qint64 kMaxIniBytes = 1 << 20;

class QtSettings final : public SettingsStore {
public:
    QString Get(const QString& app, const QString& section, const QString& key, const QString& def) override
    {
        // Each call opens the per-user INI store afresh, with app as both organization and
        // application name, so a read sees what an earlier Save wrote.
        QSettings s(QSettings::IniFormat, QSettings::UserScope, app, app);
        const QVariant v = s.value(section + QLatin1Char('/') + key);
        // An absent key yields def; a key that is present with an empty value yields an empty
        // string, not def.
        return v.isValid() ? v.toString() : def;
    }
    bool Save(const QString& app, const QString& section, const QString& key, const QString& value) override
    {
        QSettings s(QSettings::IniFormat, QSettings::UserScope, app, app);
        s.setValue(section + QLatin1Char('/') + key, value);
        s.sync();
        return s.status() == QSettings::NoError;
    }
    bool Contains(const QString& app, const QString& section, const QString& key) override
    {
        QSettings s(QSettings::IniFormat, QSettings::UserScope, app, app);
        return s.contains(section + QLatin1Char('/') + key);
    }
    std::optional<QString> GetLine(const QString& app, const QString& section, const QString& key) override
    {
        QString path;
        {
            QSettings s(QSettings::IniFormat, QSettings::UserScope, app, app);
            path = s.fileName();
        }
        QFile f(path);
        // A file that cannot be opened, or is larger than 1 MiB (1 << 20 bytes), gives nothing,
        // the same as a missing key.
        if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxIniBytes)
            return std::nullopt;
        return IniLineValue(f.readAll(), section, key);
    }
    QString GetSystem(const QString& app, const QString& section, const QString& key) override
    {
        // SystemScope reads the installation-wide file; a missing key comes back as an empty
        // string, since there is no default here.
        QSettings s(QSettings::IniFormat, QSettings::SystemScope, app, app);
        return s.value(section + QLatin1Char('/') + key).toString();
    }
};

class QtFileDialogs final : public FileDialogs {
public:
    std::optional<QString> Open(const FileDialogRequest& req) override { return run(req, QFileDialog::AcceptOpen); }
    std::optional<QString> Save(const FileDialogRequest& req) override { return run(req, QFileDialog::AcceptSave); }
    std::optional<QString> ChooseDirectory(const QString& title, const QString& initialDir) override
    {
        const QString dir = QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, initialDir);
        if (dir.isEmpty())
            return std::nullopt;
        return dir;
    }

private:
    static std::optional<QString> run(const FileDialogRequest& req, QFileDialog::AcceptMode mode)
    {
        QFileDialog dlg(QApplication::activeWindow(), req.title, req.initialDir, req.filter);
        dlg.setAcceptMode(mode);
        // Only an Open request with allowMissing false requires an existing file; a Save, or an
        // Open with allowMissing set, accepts any name.
        const bool existing = mode == QFileDialog::AcceptOpen && !req.allowMissing;
        dlg.setFileMode(existing ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        // The program asks its own overwrite question.
        dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
        if (!req.defaultSuffix.isEmpty())
            dlg.setDefaultSuffix(req.defaultSuffix);
        if (!req.initialName.isEmpty())
            dlg.selectFile(req.initialName);
        // A rejected dialog, or one accepted with no selection, counts as cancelled; otherwise
        // only the first selected file is returned.
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return std::nullopt;
        return dlg.selectedFiles().constFirst();
    }
};

class QtHelp final : public HelpViewer {
public:
    bool Show(const QString& helpFile) override
    {
        if (!QFile::exists(helpFile))
            return false;
        return QDesktopServices::openUrl(QUrl::fromLocalFile(helpFile));
    }
};

class QtLauncher final : public ProgramLauncher {
public:
    void Start(const QString& program, const QStringList& args, std::function<void(bool)> whenEnded) override
    {
        // Not parented and not deleted while it runs: deleting a process object ends its
        // program, and a viewer may be open longer than this program.
        auto* process = new QProcess;
        // The process stays in running() until its end is reported, and that membership keeps
        // report from firing twice when both errorOccurred and finished arrive.
        running().insert(process);
        process->setProgram(program);
        process->setArguments(args);
        process->setStandardInputFile(QProcess::nullDevice());
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        auto report = [process, whenEnded = std::move(whenEnded)](bool ok) {
            if (!running().remove(process))
                return; // told already
            // deleteLater rather than delete, because report runs inside one of the process
            // object's own signal handlers.
            process->deleteLater();
            // From the event loop, whichever way the end was seen.
            QTimer::singleShot(0, QCoreApplication::instance(), [whenEnded, ok] {
                if (whenEnded)
                    whenEnded(ok);
            });
        };
        QObject::connect(process, &QProcess::errorOccurred, process, [report](QProcess::ProcessError error) {
            // Only FailedToStart is reported here; a crash reaches finished with CrashExit, which
            // gives false there.
            if (error == QProcess::FailedToStart)
                report(false);
        });
        QObject::connect(process, &QProcess::finished, process, [report](int exitCode, QProcess::ExitStatus status) {
            // Success needs both a normal exit and exit code 0; for example, exit code 1 or a
            // crash gives false.
            report(status == QProcess::NormalExit && exitCode == 0);
        });
        process->start();
    }

private:
    // The programs started and not yet ended.
    static QSet<QProcess*>& running()
    {
        static QSet<QProcess*> processes;
        return processes;
    }
};

QString& captionStore()
{
    static QString caption = QStringLiteral("Calvex");
    return caption;
}

Services makeQtServices()
{
    static QtMessages messages;
    static QtEvents events;
    static QtCursor cursor;
    static QtClock clock;
    static QtSettings settings;
    static QtFileDialogs files;
    static QtHelp help;
    static QtLauncher launcher;
    return Services{&messages, &events, &cursor, &clock, &settings, &files, &help, &launcher};
}

} // namespace

Services& services()
{
    static Services current = makeQtServices();
    return current;
}

void InstallQtServices() { services() = makeQtServices(); }

std::optional<QString> IniLineValue(const QByteArray& ini, const QString& section, const QString& key)
{
    const QString text = QString::fromUtf8(ini);
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n")));
    QString current;
    std::optional<QString> found;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        // A bracketed line opens a section, its name trimmed inside the brackets, so that "[ Link
        // ]" names section Link.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Lines outside the wanted section, lines without "=", and lines with another key are
        // skipped; lines before any header belong to the empty section name.
        if (current != section || eq < 0 || line.left(eq).trimmed() != key)
            continue;
        if (found)
            return std::nullopt; // two lines: no one text
        found = line.mid(eq + 1).trimmed();
    }
    if (!found)
        return std::nullopt;
    // The store quotes a value holding "," ";" or "=" when it writes it; such a value comes back
    // without the quotes.
    const QString& v = *found;
    if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) {
        const QString inner = v.mid(1, v.size() - 2);
        // The quotes are stripped only when the inner text holds no other quote and no backslash;
        // for example, "a,b" gives a,b, while a quoted text that contains a backslash keeps its
        // quotes.
        if (!inner.contains(QLatin1Char('"')) && !inner.contains(QLatin1Char('\\')))
            return inner;
    }
    return v;
}

void SetDefaultCaption(const QString& caption) { captionStore() = caption; }
QString DefaultCaption() { return captionStore(); }

namespace {

// The passes of DoEvents and the message boxes in progress.
int g_pumpDepth = 0;

// The depth rises for exactly the span of one MsgBox or DoEvents call and falls on the way out,
// even when the call throws; copying is deleted so that one scope cannot be counted twice.
struct PumpScope {
    PumpScope() { ++g_pumpDepth; }
    ~PumpScope() { --g_pumpDepth; }
    PumpScope(const PumpScope&) = delete;
    PumpScope& operator=(const PumpScope&) = delete;
};

} // namespace

int MsgBox(const QString& text, int style, const QString& caption)
{
    const PumpScope pumping;
    return services().messages->Show(text, style, caption.isEmpty() ? DefaultCaption() : caption);
}

void DoEvents()
{
    const PumpScope pumping;
    services().events->DoEvents();
}

void SetBusy(bool busy) { services().cursor->SetBusy(busy); }
std::int64_t NowMs() { return services().clock->NowMs(); }
void SleepMs(int ms) { services().clock->SleepMs(ms); }
std::int64_t NowUs() { return services().clock->NowUs(); }
QDateTime LocalNow() { return services().clock->LocalNow(); }
QDate Today() { return LocalNow().date(); }
void SleepUs(std::int64_t us) { services().clock->SleepUs(us); }

// The two counts are added; for example, one DoEvents pass run from a handler of the application's
// own loop gives 1 + 1 = 2.
int EventDepth() { return g_pumpDepth + QThread::currentThread()->loopLevel(); }

void WaitWithEvents(double ms, double sliceMs, bool finalYield, void (*yield)())
{
    if (yield == nullptr)
        yield = &DoEvents;
    if (!(ms >= 0))
        ms = 0; // a negative or undefined time waits for the next clock reading
    // The time is capped at 1e12 ms before it becomes microseconds, so an infinite ms still gives
    // a finite limit.
    const double limitUs = std::min(ms, 1e12) * 1000.0;
    // A slice below 1 us, 0 or negative included, is raised to 1 us, so each round sleeps at least
    // 1 us.
    const std::int64_t sliceUs = std::max<std::int64_t>(1, static_cast<std::int64_t>(sliceMs * 1000.0));
    const std::int64_t start = NowUs();
    for (;;) {
        // Control is handed over before each time check, so even ms = 0 yields at least once.
        yield();
        const std::int64_t elapsed = NowUs() - start;
        // The wait ends only once strictly more than the limit has passed; for example, with ms =
        // 10 and 10,000 us elapsed, another round still runs.
        if (static_cast<double>(elapsed) > limitUs)
            break;
        const double left = std::floor(limitUs - static_cast<double>(elapsed)) + 1; // to the first reading past
        // For example, with a limit of 10,000 us and 9,200 us elapsed, left = 800 + 1 = 801 us;
        // that lies inside 1..sliceUs (5,000 us by default), so the sleep is 801 us.
        SleepUs(std::clamp<std::int64_t>(static_cast<std::int64_t>(left), 1, sliceUs));
    }
    if (finalYield)
        yield();
}

} // namespace calvex::platform
