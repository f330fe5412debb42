/*
 * Runs one modal line entry per use and hands the result back through four program-wide globals.
 * Show_Input fills the window held by g_input and ShowModal runs it. Every close passes through
 * done, which records InputRawText; OK also sets InputText, InputValue and InputCancelled 0. After
 * exec returns, the window is unloaded, so the next form_Input creates a new one whose Form_Load
 * sets InputCancelled back to -1.
 */
#include "dialogs/input_dialog.h"

#include "platform/platform.h"
#include "dialogs/dialog_parts.h"
#include "core/lang_tables.h"
#include "core/language.h"
#include "dialogs/window_holder.h"
#include "core/password.h"
#include "core/settings.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace calvex {

std::int16_t InputCancelled = 0;
QString InputText;
QString InputValue;
QString InputRawText;

namespace {

WindowHolder<FormInput> g_input;

constexpr int kWidthTwips = 4395;
constexpr int kHeightTwips = 1590;
constexpr int kAboveCentreTwips = 1000;
// 32767 is QLineEdit's own default maximum length and stands here for no limit.
constexpr int kNoLimit = 32767;

} // namespace

QString Input_ValueOf(const QString& trimmedText)
{
    // Example: "12345" stays "12345", and any entry of 11 or more characters gives "-9991".
    return trimmedText.size() <= 10 ? trimmedText : QStringLiteral("-9991");
}

FormInput::FormInput(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_Input"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // 4395 and 1590 twips give a fixed window of 293 by 106 pixels; the flags ask for a title bar
    // without the system buttons.
    setFixedSize(Twips(kWidthTwips), Twips(kHeightTwips));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    const OkCancelButtons buttons = Add_OkCancelBar(this, outer, "cmdOK", "cmdcancel");
    cmdOK = buttons.ok;
    cmdcancel = buttons.cancel;

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("PnlInputFrame"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(6, 4, 6, 4);
    PnlInput = new QLabel(panel);
    PnlInput->setObjectName(QStringLiteral("PnlInput"));
    // Prompts carry texts of language files: never interpreted as rich text.
    PnlInput->setTextFormat(Qt::PlainText);
    // A prompt longer than the panel (the calibration's " Measured output signal:") wraps
    // instead of being cut off.
    PnlInput->setWordWrap(true);
    TxtInput = new QLineEdit(panel);
    TxtInput->setObjectName(QStringLiteral("TxtInput"));
    QFont bold = TxtInput->font();
    bold.setBold(true);
    TxtInput->setFont(bold);
    TxtInput->setFixedWidth(Twips(2000));
    TxtInput->setMaxLength(kNoLimit);
    TxtInput->installEventFilter(this);
    row->addWidget(PnlInput, 1);
    row->addWidget(TxtInput);
    outer->addWidget(panel, 1);

    connect(cmdOK, &QToolButton::clicked, this, &FormInput::cmdOK_Click);
    connect(cmdcancel, &QToolButton::clicked, this, &FormInput::cmdcancel_Click);
    // Enter in the entry takes the same path as the OK button.
    connect(TxtInput, &QLineEdit::returnPressed, this, &FormInput::cmdOK_Click);

    Form_Load();
}

void FormInput::Form_Load()
{
    // Any close other than OK counts as cancelled.
    InputCancelled = -1;
    Place_AboveCentre(this, kAboveCentreTwips);
    cmdcancel->setToolTip(Plain_ToolTip(LangText[15]));
}

void FormInput::SetPasswordChar(const QString& passwordChar)
{
    if (passwordChar.isEmpty()) {
        TxtInput->setEchoMode(QLineEdit::Normal);
        TxtInput->setStyleSheet(QString());
        return;
    }
    TxtInput->setEchoMode(QLineEdit::Password);
    // Only the first character counts; the style sheet takes its code point, 42 for "*".
    TxtInput->setStyleSheet(QStringLiteral("lineedit-password-character: %1;").arg(passwordChar.at(0).unicode()));
}

// A zero or negative limit sets 32767.
void FormInput::SetMaxLength(int maxLength) { TxtInput->setMaxLength(maxLength > 0 ? maxLength : kNoLimit); }

void FormInput::SetPrompt(const QString& prompt) { PnlInput->setText(prompt); }

void FormInput::cmdOK_Click()
{
    // InputText and InputValue are in place before done, so they are ready when exec returns in
    // ShowModal.
    InputText = Trim_Blanks(TxtInput->text());
    InputValue = Input_ValueOf(InputText);
    InputCancelled = 0;
    done(QDialog::Accepted);
}

void FormInput::cmdcancel_Click()
{
    InputCancelled = -1;
    done(QDialog::Rejected);
}

// Unlike cmdcancel_Click, this sets nothing itself and relies on the -1 that Form_Load set when
// the window was created.
void FormInput::reject()
{
    // Esc and any other close: InputCancelled stays -1 from the load.
    done(QDialog::Rejected);
}

void FormInput::done(int result)
{
    Form_Unload();
    QDialog::done(result);
}

void FormInput::Form_Unload()
{
    // The flag lets only the first done take InputRawText; a later done leaves it unchanged.
    if (unloaded_)
        return;
    unloaded_ = true;
    // This is the untrimmed text, unlike InputText, and it is taken on every close, cancelled or
    // not.
    InputRawText = TxtInput->text();
}

void FormInput::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        // F1 is handled here and is not passed on to QDialog.
        platform::services().help->Show(AppHelpFile);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool FormInput::eventFilter(QObject* watched, QEvent* event)
{
    // Getting the focus while shown selects the whole entry, so typing replaces it.
    if (watched == TxtInput && event->type() == QEvent::FocusIn && isVisible())
        TxtInput->selectAll();
    // The focus event is not consumed, so the line edit still receives it after the selection.
    return QDialog::eventFilter(watched, event);
}

void FormInput::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Focus is set after the base show, so the entry holds it in the visible window and starts
    // fully selected.
    TxtInput->setFocus();
    TxtInput->selectAll();
}

void FormInput::ShowModal()
{
    // exec blocks in a local event loop until done runs. The holder check skips the unload when
    // Unload_FormInput or Reset_InputDialog already released this window during exec.
    exec();
    // Unloaded when it closes: the next use loads a fresh one.
    if (g_input.Ptr() == this)
        g_input.Unload();
}

FormInput& form_Input() { return g_input.Get(); }

bool form_Input_Loaded() { return g_input.Loaded(); }

void Unload_FormInput()
{
    if (FormInput* f = g_input.Ptr()) {
        // If exec is running, done ends it, and ShowModal then finds the holder already cleared.
        f->done(QDialog::Rejected);
        g_input.Unload();
    }
}

void Show_Input(const InputRequest& request)
{
    FormInput& f = form_Input();
    f.setWindowTitle(request.caption);
    f.SetPrompt(request.prompt);
    f.TxtInput->setText(request.text);
    f.SetPasswordChar(request.passwordChar);
    f.HelpContextID = request.helpContext;
    f.SetMaxLength(request.maxLength);
    f.ShowModal();
}

std::optional<QString> Ask_PasswordText(const QString& caption, const QString& prompt, int helpContext)
{
    // The request has empty initial text, "*" as the password character and 0 for no length limit.
    Show_Input(InputRequest{caption, prompt, QString(), QStringLiteral("*"), helpContext, 0});
    std::optional<QString> entry;
    // Every close other than OK leaves -1, so only OK yields an entry, even an empty one.
    if (InputCancelled != -1)
        entry = InputText;
    // A typed password is not left behind in program-wide state.
    InputText.clear();
    InputValue.clear();
    InputRawText.clear();
    return entry;
}

void Install_PasswordPrompt()
{
    // The lambda only forwards the caption, prompt and help topic of the request.
    Set_PasswordPrompt([](const PasswordPromptRequest& r) -> std::optional<QString> {
        return Ask_PasswordText(r.caption, r.prompt, r.helpContext);
    });
}

void Reset_InputDialog()
{
    // Closing first ends a running exec before Destroy deletes the window at once.
    if (FormInput* f = g_input.Ptr())
        f->done(QDialog::Rejected);
    g_input.Destroy();
    // InputCancelled becomes 0 here, not -1; the next window loaded sets -1 again.
    InputCancelled = 0;
    InputText.clear();
    InputValue.clear();
    InputRawText.clear();
}

} // namespace calvex
