/*
 * Implements the scripted fakes of the platform services and keeps one set of them per process in
 * a function-local static. The message, settings and file-dialog fakes record each call and answer
 * from queued or stored values, with a default when nothing is scripted. fakes() creates the set
 * on first use. InstallFreshFakes() replaces it and points platform::services() and
 * platform::printServices() at the new members, so references taken from fakes() before it refer
 * to the destroyed set.
 */
#include "support/fakes.h"

#include <QCoreApplication>
#include <memory>

namespace calvex::test {

int FakeMessages::Show(const QString& text, int style, const QString& caption)
{
    // Recorded before whileShown runs and before answering, so both the callback and later checks
    // see this message.
    shown.push_back({text, style, caption});
    if (whileShown)
        whileShown(text);
    if (!answers.empty()) {
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    // Only the low three bits choose the button set; higher bits are ignored. For example, YesNo
    // with extra bits set still answers AnsYes.
    switch (style & 0x7) {
    case platform::OkOnly: case platform::OkCancel: return platform::AnsOk;
    case platform::AbortRetryIgnore: return platform::AnsAbort;
    case platform::YesNoCancel: case platform::YesNo: return platform::AnsYes;
    case platform::RetryCancel: return platform::AnsRetry;
    default: return platform::AnsOk;
    }
}

QStringList FakeMessages::texts() const
{
    QStringList out;
    for (const ShownMessage& m : shown)
        out << m.text;
    return out;
}

void FakeEvents::DoEvents()
{
    ++calls;
    if (processQtEvents && QCoreApplication::instance())
        QCoreApplication::processEvents();
}

QString FakeSettings::Get(const QString& app, const QString& section, const QString& key, const QString& def)
{
    return values.value(Path(app, section, key), def);
}

bool FakeSettings::Save(const QString& app, const QString& section, const QString& key, const QString& value)
{
    ++saves;
    if (failSaves)
        return false;
    values.insert(Path(app, section, key), value);
    return true;
}

bool FakeSettings::Contains(const QString& app, const QString& section, const QString& key)
{
    return values.contains(Path(app, section, key));
}

// The fake holds each value as the text of its line.
std::optional<QString> FakeSettings::GetLine(const QString& app, const QString& section, const QString& key)
{
    const QString p = Path(app, section, key);
    if (!values.contains(p))
        return std::nullopt;
    // Unlike Get, a missing key gives nullopt rather than a default; a stored "  5 " comes back as
    // "5".
    return values.value(p).trimmed();
}

QString FakeSettings::GetSystem(const QString& app, const QString& section, const QString& key)
{
    return systemValues.value(Path(app, section, key));
}

std::optional<QString> FakeFileDialogs::Open(const platform::FileDialogRequest& req)
{
    requests.push_back(req);
    if (results.empty())
        return std::nullopt;
    std::optional<QString> r;
    // Moves the queued result out, which may be an empty optional that stands for a cancel.
    r.swap(results.front());
    results.pop_front();
    return r;
}

// Save and ChooseDirectory share Open's queue and request log, so one queue scripts all three
// dialogs in call order.
std::optional<QString> FakeFileDialogs::Save(const platform::FileDialogRequest& req) { return Open(req); }

std::optional<QString> FakeFileDialogs::ChooseDirectory(const QString& title, const QString& initialDir)
{
    return Open(platform::FileDialogRequest{title, QString(), initialDir, QString(), QString()});
}

namespace {
std::unique_ptr<Fakes>& current()
{
    static std::unique_ptr<Fakes> f;
    return f;
}
} // namespace

Fakes& fakes()
{
    // Installs the fakes on first use, so services are in place even when no test has called
    // InstallFreshFakes.
    if (!current())
        InstallFreshFakes();
    return *current();
}

void InstallFreshFakes()
{
    current() = std::make_unique<Fakes>();
    Fakes& f = *current();
    platform::services() = platform::Services{&f.messages, &f.events, &f.cursor,  &f.clock,
                                              &f.settings, &f.files,  &f.help,    &f.launcher};
    platform::printServices() = platform::PrintServices{&f.printer, &f.printDialog, &f.measure};
    platform::SetPdfOutput(QString());
}

} // namespace calvex::test
