// The password gate of the program. The user password is kept only as a salted one-way
// digest (PBKDF2-HMAC-SHA-256); the text in the settings reads
//   pbkdf2-sha256$<iterations>$<salt, base64>$<digest, base64>
// which is always longer than 10 characters, so it is never taken for a password that an
// older installation kept in plain text, and never "0".
//
// Besides the user password the installation may hold a master code (a minus sign and four
// digits) in the installation-wide settings: the same stored form under RegAppName, section
// "Settings", key "MasterCode". Without one only the user password opens the gate.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace calvex {

// What the password prompt shows.
struct PasswordPromptRequest {
    QString caption;     // window caption: LangCtrlText[79] "Password"
    QString prompt;      // prompt text: " " + LangCtrlText[79] + ":"
    int helpContext = 6; // help topic of the prompt
    QChar passwordChar = QLatin1Char('*');
};

// Asks for the password: the text entered (the prompt removes the blanks around it), or
// nothing when the prompt was cancelled. The input dialog fills this in at start-up; until
// then every prompt counts as cancelled.
using PasswordPromptFn = std::function<std::optional<QString>(const PasswordPromptRequest&)>;
void Set_PasswordPrompt(PasswordPromptFn prompt);

// -1 when the last Check_Password prompt was cancelled, else 0 (mirrors InputCancelled of the
// input dialog, so that callers can tell a cancelled prompt from a refused password).
extern std::int16_t PasswordCancelled;

// The gate of every guarded command: True at once when no password is set; otherwise asks for
// it and returns True when the entry (at most 10 characters) matches the user password or the
// master code (only the master code when the stored password is damaged, after a message that
// says so). A refused entry shows "Bad Password" (LangCtrlText[82]); a cancelled prompt
// returns False silently with PasswordCancelled -1.
bool Check_Password();

// Longest password text.
constexpr int kMaxPasswordLength = 10;
// PBKDF2 rounds of a newly stored password.
constexpr int kPasswordIterations = 100000;
// The rounds the digests made from now on take (kPasswordIterations). The test programs set
// fewer where the round count is not what a test checks; start-of-run state leaves it alone.
extern int PasswordIterations;

// The stored form of a password text set by the user: "" when it is empty or "0" (no
// password), else a fresh digest.
QString Password_StoredForm(const QString& text);
// A fresh digest of text with a random salt.
QString Make_PasswordDigest(const QString& text, int iterations = PasswordIterations);
// True when stored is a digest this program can check.
bool Is_PasswordDigest(const QString& stored);
// True when the entry's digest under the stored salt equals the stored digest (constant-time
// comparison). False for anything that is no well-formed digest.
bool Verify_PasswordDigest(const QString& entry, const QString& stored);
// True when a stored value (blanks removed) means "no password": "" or "0".
bool Is_NoPassword(const QString& stored);
// True when a stored value (blanks removed) is a password kept in plain text by an earlier
// installation: 1 to 10 characters and not "0".
bool Is_PlainPassword(const QString& stored);
// True when a stored value is damaged: neither "no password", a plain password nor a
// well-formed digest. The gate then says so and only the master code opens it.
bool Is_DamagedPassword(const QString& stored);
// True when entry is the installation's master code.
bool Is_MasterCode(const QString& entry);

// Start-of-run state: no prompt installed, PasswordCancelled 0.
void Reset_Password();

} // namespace calvex
