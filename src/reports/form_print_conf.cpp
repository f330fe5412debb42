/*
 * Builds and runs the non-modal print choice window. Two radio groups pick the source (transmitter
 * or PC configuration) and the format (configuration sheet or label), and OK dispatches to one of
 * the four print commands. One window instance lives in a function-local WindowHolder, which the
 * show, front, unload and reset functions all go through. The constructor lays out the widgets and
 * then calls Form_Load for texts and sizing. Every activation change, and OK itself, re-runs
 * Follow_PCPrintItems so the PC option tracks whether the PC print menu item is enabled.
 */
#include "reports/form_print_conf.h"

#include "core/command_state.h"
#include "core/lang_tables.h"
#include "dialogs/dialog_parts.h"
#include "dialogs/window_holder.h"
#include "platform/platform.h"
#include "reports/print_commands.h"
#include "reports/print_configuration.h"

#include <QEvent>
#include <QGroupBox>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace calvex {

namespace {

// Design size in twips, converted to pixels by Twips; Form_Load may widen it for longer language
// texts.
constexpr int kWidthTwips = 3840;
constexpr int kHeightTwips = 2925;
// Distance above the screen centre, in twips, at which Place_AboveCentre puts the window.
constexpr int kAboveCentreTwips = 500;

// Static local, so the holder is created on first use and shared by every free function below.
WindowHolder<FormPrintConf>& holder()
{
    static WindowHolder<FormPrintConf> h;
    return h;
}

// Each button's parent is its group box, and Qt radio buttons are exclusive among siblings of one
// parent, so each group keeps a single choice.
QRadioButton* option(QWidget* parent, const char* name, QVBoxLayout* into)
{
    auto* o = new QRadioButton(parent);
    o->setObjectName(QLatin1String(name));
    into->addWidget(o);
    return o;
}

} // namespace

FormPrintConf::FormPrintConf(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_PrintConf"));
    // A fixed dialog border without a control box: OK and Cancel are the ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(false);
    setFixedSize(Twips(kWidthTwips), Twips(kHeightTwips));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    const OkCancelButtons buttons = Add_OkCancelBar(this, outer, "Cmd_OK", "Cmd_Cancel");
    Cmd_OK = buttons.ok;
    Cmd_Cancel = buttons.cancel;

    auto* body = new QVBoxLayout;
    body->setContentsMargins(Twips(105), Twips(60), Twips(105), Twips(60));
    Frm_Source = new QGroupBox(this);
    Frm_Source->setObjectName(QStringLiteral("Frm_Source"));
    auto* source = new QVBoxLayout(Frm_Source);
    Opt_Trans = option(Frm_Source, "Opt_Trans", source);
    Opt_PC = option(Frm_Source, "Opt_PC", source);
    Frm_Format = new QGroupBox(this);
    Frm_Format->setObjectName(QStringLiteral("Frm_Format"));
    auto* format = new QVBoxLayout(Frm_Format);
    Opt_Conf = option(Frm_Format, "Opt_Conf", format);
    Opt_Label = option(Frm_Format, "Opt_Label", format);
    body->addWidget(Frm_Source);
    body->addWidget(Frm_Format);
    body->addStretch(1);
    outer->addLayout(body, 1);

    // Defaults of transmitter source and configuration sheet, so each group starts with one
    // checked option.
    Opt_Trans->setChecked(true);
    Opt_Conf->setChecked(true);

    connect(Cmd_OK, &QToolButton::clicked, this, &FormPrintConf::Cmd_OK_Click);
    connect(Cmd_Cancel, &QToolButton::clicked, this, &FormPrintConf::Cmd_Cancel_Click);

    // Runs last because it sets the texts of the widgets built above and measures the finished
    // layout.
    Form_Load();
}

void FormPrintConf::Form_Load()
{
    setWindowTitle(LangText[0]);
    Cmd_OK->setToolTip(QString());
    Cmd_Cancel->setToolTip(Plain_ToolTip(LangText[15]));
    Frm_Source->setTitle(LangText[96]);
    Opt_Trans->setText(LangText[97]);
    Opt_PC->setText(LangText[98]);
    Frm_Format->setTitle(LangText[99]);
    Opt_Conf->setText(LangText[100]);
    Opt_Label->setText(LangText[101]);
    // The label commands need the label print-out.
    Opt_Label->setEnabled(PrintLabel_Available());
    Follow_PCPrintItems();
    // The design width, or wider when the texts of the language in force need it.
    setFixedWidth(std::max(Twips(kWidthTwips), layout()->minimumSize().width()));
    Place_AboveCentre(this, kAboveCentreTwips);
}

void FormPrintConf::Follow_PCPrintItems()
{
    // Follows the PC print menu item's enabled state, not the editor window directly.
    const bool pc = Menu_Enabled(Mnu::mnuPriPC);
    // A PC command reads the editor's fields: once the editor is gone the transmitter is the source.
    if (!pc && Opt_PC->isChecked())
        Opt_Trans->setChecked(true);
    Opt_PC->setEnabled(pc);
}

void FormPrintConf::Form_GotFocus() { Follow_PCPrintItems(); }
void FormPrintConf::Form_LostFocus() { Follow_PCPrintItems(); }

void FormPrintConf::changeEvent(QEvent* event)
{
    // Activation changes stand in for focus events; gaining and losing activation both re-check
    // the PC option.
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            Form_GotFocus();
        else
            Form_LostFocus();
    }
    QDialog::changeEvent(event);
}

void FormPrintConf::Cmd_OK_Click()
{
    // Re-checked just before the options are read, so a PC source left from a closed editor turns
    // into the transmitter source.
    Follow_PCPrintItems();
    platform::SetBusy(true);
    const bool fromPC = Opt_PC->isChecked();
    // A label choice counts only while the option is enabled; otherwise the configuration sheet is
    // printed.
    const bool label = Opt_Label->isChecked() && Opt_Label->isEnabled();
    // Hidden first, so that the command's own dialogs and messages stand alone.
    hide();
    if (fromPC)
        label ? Print_PCLabel() : Print_PCConfiguration();
    else
        label ? Print_TransLabel() : Print_TransConfiguration();
    // After the command returns, the pointer is reset and the window unloaded, whatever the
    // command did.
    form_main::SetMouseTo0();
    Unload_PrintConf();
}

void FormPrintConf::Cmd_Cancel_Click() { Unload_PrintConf(); }

// Escape and window closing take the Cancel path, so the window is unloaded rather than only
// hidden.
void FormPrintConf::reject() { Cmd_Cancel_Click(); }

void ShowPrintConf()
{
    // Get loads the window when no instance exists yet.
    FormPrintConf& w = holder().Get();
    w.show();
}

void PrintConfToFront()
{
    // Does nothing while the window isn't loaded.
    if (FormPrintConf* w = holder().Ptr()) {
        w->raise();
        w->activateWindow();
        w->setFocus();
    }
}

bool PrintConf_Loaded() { return holder().Loaded(); }
FormPrintConf* PrintConf_Window() { return holder().Ptr(); }
void Unload_PrintConf() { holder().Unload(); }

void Reset_ReportsState()
{
    // PrintFromTrans is the source flag that the configuration report's head and diagram read.
    PrintFromTrans = 0;
    holder().Destroy();
}

} // namespace calvex
