/*
 * Shows an HTML help file in one reusable, non-modal window and provides it as the program's help
 * service. Help_Window returns a single static HelpWindowViewer. Its Show takes the window from a
 * static WindowHolder, loads the file through Show_File, and on success shows, raises and
 * activates the window; on failure it unloads the window again. Reset_HelpWindow destroys the held
 * window.
 */
#include "shell/help_window.h"

#include "core/lang_tables.h"
#include "core/shared_state.h"
#include "dialogs/window_holder.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace calvex {

namespace {

// 4 << 20 is 4,194,304 bytes; larger files are refused before they are opened.
constexpr qint64 kMaxHelpBytes = 4 << 20;

WindowHolder<FormHelp>& holder()
{
    static WindowHolder<FormHelp> h;
    return h;
}

class HelpWindowViewer final : public platform::HelpViewer {
public:
    bool Show(const QString& helpFile) override
    {
        FormHelp& w = holder().Get();
        if (!w.Show_File(helpFile)) {
            // A window whose file failed to load is not kept.
            holder().Unload();
            return false;
        }
        w.show();
        w.raise();
        w.activateWindow();
        return true;
    }
};

} // namespace

FormHelp::FormHelp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_Help"));
    setWindowFlags(Qt::Window);
    setModal(false);
    Txt_Help = new QTextBrowser(this);
    Txt_Help->setObjectName(QStringLiteral("Txt_Help"));
    // Links within the document are followed here; others go to the desktop.
    Txt_Help->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Txt_Help);
    resize(Twips(9600), Twips(9000));
}

bool FormHelp::Show_File(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxHelpBytes)
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The read is capped at the same limit, in case the file grew after its size was checked.
    const QByteArray bytes = f.read(kMaxHelpBytes);
    if (f.error() != QFileDevice::NoError)
        return false;
    // The search path and base URL point at the file's folder, so relative links and images
    // resolve beside it.
    Txt_Help->setSearchPaths({info.absolutePath()});
    Txt_Help->document()->setBaseUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
    Txt_Help->setHtml(QString::fromUtf8(bytes));
    setWindowTitle(LangText[12] + QStringLiteral(" - ") + EditionStrings.ProductName);
    return true;
}

platform::HelpViewer& Help_Window()
{
    static HelpWindowViewer viewer;
    return viewer;
}

void Reset_HelpWindow() { holder().Destroy(); }

} // namespace calvex
