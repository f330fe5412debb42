/*
 * Guards commands with a password kept as a PBKDF2-SHA-256 digest string. Make_PasswordDigest
 * builds that string with a fresh random salt, and parseDigest splits it and checks its bounds.
 * Verify_PasswordDigest derives the entry again under the stored salt and round count, then
 * compares the result in constant time. Check_Password joins these with the prompt installed by
 * Set_PasswordPrompt, the stored user password and the master code read from the installation-wide
 * settings. PasswordCancelled is reset on each check and set to -1 only when the prompt returns
 * nothing.
 */
#include "core/password.h"

#include "platform/platform.h"
#include "core/lang_tables.h"
#include "core/settings.h"
#include "core/shared_state.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>
#include <array>

namespace calvex {

std::int16_t PasswordCancelled = 0;
int PasswordIterations = kPasswordIterations;

namespace {

constexpr char kScheme[] = "pbkdf2-sha256";
constexpr int kSaltBytes = 16;
constexpr int kDigestBytes = 32;
constexpr int kMinIterations = 1000;
constexpr int kMaxIterations = 1'000'000; // a crafted setting must not hang the prompt (about 1.5 s)
constexpr char kMasterCodeKey[] = "MasterCode";

PasswordPromptFn& prompt()
{
    // Built on first use; while empty, Check_Password counts every prompt as cancelled.
    static PasswordPromptFn p;
    return p;
}

struct Digest {
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

std::optional<Digest> parseDigest(const QString& stored)
{
    const QStringList parts = Trim_Blanks(stored).split(QLatin1Char('$'));
    // Example: pbkdf2-sha256$100000$salt$hash splits into four parts on '$'; any other part count
    // or scheme is refused.
    if (parts.size() != 4 || parts[0] != QLatin1String(kScheme))
        return std::nullopt;
    const QString& iter = parts[1];
    // At most seven digits, checked before toInt, so the number cannot overflow int. The range
    // check then keeps 1000 to 1,000,000 rounds.
    if (iter.isEmpty() || iter.size() > 7)
        return std::nullopt;
    for (QChar c : iter) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    Digest d;
    d.iterations = iter.toInt();
    if (d.iterations < kMinIterations || d.iterations > kMaxIterations)
        return std::nullopt;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto hash = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Decoding is strict. The salt must be 8 to 64 bytes and the hash exactly 32, the length
    // derive produces.
    if (!salt || !hash || salt.decoded.size() < 8 || salt.decoded.size() > 64 || hash.decoded.size() != kDigestBytes)
        return std::nullopt;
    d.salt = salt.decoded;
    d.hash = hash.decoded;
    return d;
}

QByteArray derive(const QString& text, const QByteArray& salt, int iterations)
{
    // The text is hashed as its UTF-8 bytes into a 32-byte key.
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, text.toUtf8(), salt, iterations,
                                              kDigestBytes);
}

// Equal lengths are compared without an early exit, so the time does not tell how much matched.
bool constantTimeEqual(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

bool hasMasterCodeForm(const QString& entry)
{
    // Exactly a minus sign and four ASCII digits, such as -0427. Anything else is never looked up.
    if (entry.size() != 5 || entry[0] != QLatin1Char('-'))
        return false;
    for (qsizetype i = 1; i < 5; ++i) {
        if (entry[i] < QLatin1Char('0') || entry[i] > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

void Set_PasswordPrompt(PasswordPromptFn p) { prompt() = std::move(p); }

QString Make_PasswordDigest(const QString& text, int iterations)
{
    // Round counts outside 1000 to 1,000,000 are clamped, so every digest made here passes the
    // range check in parseDigest.
    if (iterations < kMinIterations)
        iterations = kMinIterations;
    if (iterations > kMaxIterations)
        iterations = kMaxIterations;
    std::array<quint32, kSaltBytes / 4> words{};
    // Four 32-bit words from the system generator make the 16 salt bytes.
    QRandomGenerator::system()->fillRange(words.data(), static_cast<qsizetype>(words.size()));
    const QByteArray salt(reinterpret_cast<const char*>(words.data()), kSaltBytes);
    const QByteArray hash = derive(text, salt, iterations);
    // Without "=" padding: the settings store then writes the digest as it stands, unquoted.
    const auto b64 = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;
    return QLatin1String(kScheme) + QLatin1Char('$') + QString::number(iterations) + QLatin1Char('$') +
           QString::fromLatin1(salt.toBase64(b64)) + QLatin1Char('$') + QString::fromLatin1(hash.toBase64(b64));
}

QString Password_StoredForm(const QString& text)
{
    // Trimmed first, so the digest matches the trimmed entry that Check_Password verifies.
    const QString t = Trim_Blanks(text);
    if (Is_NoPassword(t))
        return QString();
    return Make_PasswordDigest(t);
}

bool Is_PasswordDigest(const QString& stored) { return parseDigest(stored).has_value(); }

bool Verify_PasswordDigest(const QString& entry, const QString& stored)
{
    const std::optional<Digest> d = parseDigest(stored);
    if (!d)
        return false;
    return constantTimeEqual(derive(entry, d->salt, d->iterations), d->hash);
}

bool Is_NoPassword(const QString& stored)
{
    const QString t = Trim_Blanks(stored);
    return t.isEmpty() || t == QLatin1String("0");
}

bool Is_PlainPassword(const QString& stored)
{
    const QString t = Trim_Blanks(stored);
    return !Is_NoPassword(t) && t.size() <= kMaxPasswordLength;
}

bool Is_DamagedPassword(const QString& stored)
{
    return !Is_NoPassword(stored) && !Is_PlainPassword(stored) && !Is_PasswordDigest(stored);
}

bool Is_MasterCode(const QString& entry)
{
    // The form is checked first, so other entries cost neither a settings lookup nor a PBKDF2 run.
    // Without a settings service there is no master code.
    if (!hasMasterCodeForm(entry) || !platform::services().settings)
        return false;
    const QString stored = platform::services().settings->GetSystem(
        EditionStrings.RegAppName, QLatin1String(kSettingsSection), QLatin1String(kMasterCodeKey));
    // The master code is kept in the same digest form as the user password.
    return Verify_PasswordDigest(entry, stored);
}

bool Check_Password()
{
    // Reset on every call, so -1 refers to the latest prompt only.
    PasswordCancelled = 0;
    if (Is_NoPassword(AppSettings.Password))
        return true;

    // A stored value that is no password form at all locks nobody out without a word: only the
    // installation's master code opens, and the user is told so.
    const bool damaged = Is_DamagedPassword(AppSettings.Password);
    if (damaged)
        platform::MsgBox(LangText[216], platform::OkOnly | platform::Exclamation);

    PasswordPromptRequest req;
    req.caption = LangCtrlText[79];
    req.prompt = QLatin1Char(' ') + LangCtrlText[79] + QLatin1Char(':');
    // With no prompt installed, the call counts as cancelled.
    const std::optional<QString> answer = prompt() ? prompt()(req) : std::nullopt;
    if (!answer) {
        PasswordCancelled = -1;
        return false;
    }

    const QString entry = Trim_Blanks(*answer);
    bool accepted = false;
    // Entries over 10 characters are refused without any derivation. With a damaged stored value
    // the user password is not tried, and Verify_PasswordDigest accepts only a well-formed digest
    // as the stored side.
    if (entry.size() <= kMaxPasswordLength)
        accepted = (!damaged && Verify_PasswordDigest(entry, AppSettings.Password)) || Is_MasterCode(entry);
    if (accepted)
        return true;
    platform::MsgBox(LangCtrlText[82], platform::OkOnly | platform::Exclamation);
    return false;
}

void Reset_Password()
{
    PasswordCancelled = 0;
    // PasswordIterations is left as it is.
    prompt() = nullptr;
}

} // namespace calvex
