// form_Input, the one-line input dialog. The caller prepares the window (caption, prompt,
// initial text, password character, help topic, length limit), shows it modally and reads the
// result from the program-wide globals below. Every use starts from a freshly loaded window.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace calvex {

// -1 when the dialog closed without OK (Cancel, Esc or any other close), 0 after OK or Enter.
extern std::int16_t InputCancelled;
// The entry without the blanks around it; set on OK only.
extern QString InputText;
// InputText when it has at most 10 characters, else "-9991"; set on OK only.
extern QString InputValue;
// The entry exactly as it stood when the window closed; set on every close.
extern QString InputRawText;

// The value of InputValue for an entry of that (trimmed) text.
QString Input_ValueOf(const QString& trimmedText);

class FormInput final : public QDialog {
    Q_OBJECT
public:
    explicit FormInput(QWidget* parent = nullptr);

    QToolButton* cmdOK = nullptr;
    QToolButton* cmdcancel = nullptr;
    QLabel* PnlInput = nullptr;   // the prompt, plain text
    QLineEdit* TxtInput = nullptr;
    int HelpContextID = 0;

    // "*" shows stars for every character; "" shows the text.
    void SetPasswordChar(const QString& passwordChar);
    // 0 = no limit.
    void SetMaxLength(int maxLength);
    void SetPrompt(const QString& prompt);

    void cmdOK_Click();
    void cmdcancel_Click();

    // Shows the window modally; it is unloaded (deleted once control is back in the event
    // loop) when it closes.
    void ShowModal();
    // Every close ends here: InputRawText takes the entry.
    void done(int result) override;
    // Esc and any other close: counts as cancelled.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    bool unloaded_ = false;
};

// The dialog, loaded (hidden) when it is not loaded.
FormInput& form_Input();
// Whether it is loaded.
bool form_Input_Loaded();
// Unloads it without showing (sets InputRawText like any close).
void Unload_FormInput();

// Prepares and shows the dialog in one call: caption, prompt (shown as given; callers build it
// as " " + text + ":"), initial text, password character, help topic and length limit.
// Returns after it closed.
struct InputRequest {
    QString caption;
    QString prompt;
    QString text;
    QString passwordChar;
    int helpContext = 0;
    int maxLength = 0;
};
void Show_Input(const InputRequest& request);

// Asks for a password with the dialog (stars, empty entry) and returns the trimmed entry, or
// nothing when cancelled. The entry is not left behind in InputText, InputValue or InputRawText.
std::optional<QString> Ask_PasswordText(const QString& caption, const QString& prompt, int helpContext);

// Makes the dialog the prompt of the password check (start-up does this).
void Install_PasswordPrompt();

// Start-of-run state: globals cleared (InputCancelled 0), a loaded dialog unloaded.
void Reset_InputDialog();

} // namespace calvex
