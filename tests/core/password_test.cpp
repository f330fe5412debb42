/*
 * Tests the password gate: how a password becomes a stored salted digest, how a stored value is
 * judged (none, plain, digest or damaged), and how Check_Password prompts, compares and reports.
 * Each test sets AppSettings.Password and queues answers for the prompt hook installed in SetUp.
 * It then checks the result, the recorded prompt requests, the messages captured by the fake
 * message store, and the PasswordCancelled flag. The master code is written only into the fake
 * settings' system values, which MasterCodeOnlyFromTheInstallation shows are the only values
 * consulted.
 */
#include "platform/platform.h"
#include "core/default_texts.h"
#include "core/lang_tables.h"
#include "core/password.h"
#include "core/shared_state.h"
#include "support/fakes.h"
#include "support/hook_guard.h"

#include <gtest/gtest.h>
#include <deque>
#include <vector>

using namespace calvex;

namespace {

// 1000 is also the lowest round count a stored form may carry: MalformedStoredFormsAreNoDigests
// refuses 999 and accepts 1000.
constexpr int kFast = 1000; // few rounds keep the tests quick; the stored form carries the count

// Fixture whose prompt hook serves queued answers and keeps every request it receives.
class PasswordTest : public testing::Test {
protected:
    void SetUp() override
    {
        Init_Edition();
        Set_DefaultTexts();
        // The hook pops one queued answer per prompt; once the queue is empty it returns nullopt,
        // so a test that queues nothing sees the prompt as cancelled.
        Set_PasswordPrompt([this](const PasswordPromptRequest& r) -> std::optional<QString> {
            requests.push_back(r);
            if (answers.empty())
                return std::nullopt;
            std::optional<QString> a = answers.front();
            answers.pop_front();
            return a;
        });
    }
    void setMasterCode(const QString& code)
    {
        // Goes into systemValues, not values: a master code in the user's own settings is ignored
        // by Check_Password.
        test::fakes().settings.systemValues.insert(
            test::FakeSettings::Path(EditionStrings.RegAppName, QStringLiteral("Settings"),
                                     QStringLiteral("MasterCode")),
            Make_PasswordDigest(code, kFast));
    }
    // A nullopt entry stands for the user cancelling the prompt.
    std::deque<std::optional<QString>> answers;
    // Kept so tests can assert that no prompt was shown at all, as NoPasswordPassesWithoutPrompt
    // does.
    std::vector<PasswordPromptRequest> requests;
};

} // namespace

TEST_F(PasswordTest, StoredFormIsASaltedDigest)
{
    const QString a = Make_PasswordDigest(QStringLiteral("abc"), kFast);
    const QString b = Make_PasswordDigest(QStringLiteral("abc"), kFast);
    EXPECT_GT(a.size(), 10);
    EXPECT_NE(a, QStringLiteral("0"));
    // Both digests of "abc" differ, yet each verifies on its own, so the salt travels inside the
    // stored text.
    EXPECT_NE(a, b); // fresh salt every time
    EXPECT_FALSE(a.contains(QStringLiteral("abc")));
    // The layout is scheme$rounds$salt$hash, with the round count taken from the second argument.
    EXPECT_TRUE(a.startsWith(QStringLiteral("pbkdf2-sha256$1000$")));
    EXPECT_TRUE(Verify_PasswordDigest(QStringLiteral("abc"), a));
    EXPECT_TRUE(Verify_PasswordDigest(QStringLiteral("abc"), b));
    EXPECT_FALSE(Verify_PasswordDigest(QStringLiteral("ABC"), a));
    EXPECT_FALSE(Verify_PasswordDigest(QStringLiteral("abcd"), a));
    EXPECT_FALSE(Is_PlainPassword(a));
    // From here on, the one-argument Make_PasswordDigest writes the production count, 100000, into
    // its prefix.
    const test::HookGuard<int> production(PasswordIterations, kPasswordIterations);
    EXPECT_TRUE(Make_PasswordDigest(QStringLiteral("abc")).startsWith(QStringLiteral("pbkdf2-sha256$100000$")));
}

// The digest is PBKDF2-HMAC-SHA-256 over the UTF-8 text (value from an independent implementation).
TEST_F(PasswordTest, DigestIsPbkdf2HmacSha256OfUtf8)
{
    // Hand-built stored form: a 12-byte base64 salt and a 32-byte expected hash, which also shows
    // that a salt shorter than 16 bytes is accepted.
    const QString stored =
        QStringLiteral("pbkdf2-sha256$1000$") + QString::fromLatin1(QByteArray("saltsaltsalt").toBase64()) +
        QLatin1Char('$') +
        QString::fromLatin1(
            QByteArray::fromHex("0ca4e10c1aceb8d8e5bd8020ce89481d08afdf8b65eec081459c260fc722c32a").toBase64());
    EXPECT_TRUE(Is_PasswordDigest(stored));
    // The a-umlaut makes the UTF-8 encoding matter; the plain-ASCII "password" must fail against
    // the same hash.
    EXPECT_TRUE(Verify_PasswordDigest(QStringLiteral("p\u00e4ssword"), stored));
    EXPECT_FALSE(Verify_PasswordDigest(QStringLiteral("password"), stored));
}

// A digest needs four $-separated fields, scheme pbkdf2-sha256, rounds from 1000 to 1000000, valid
// base64, a non-empty salt and a 32-byte hash.
TEST_F(PasswordTest, MalformedStoredFormsAreNoDigests)
{
    // 16 bytes of salt and 32 of hash form the valid baseline accepted below; each case breaks one
    // rule of it.
    const QString salt = QString::fromLatin1(QByteArray(16, 'x').toBase64());
    const QString hash = QString::fromLatin1(QByteArray(32, 'y').toBase64());
    const QString cases[] = {
        QString(),
        QStringLiteral("0"),
        QStringLiteral("secret"),
        QStringLiteral("pbkdf2-sha256$1000$") + salt,                                      // field missing
        QStringLiteral("pbkdf2-sha1$1000$") + salt + QLatin1Char('$') + hash,              // other scheme
        QStringLiteral("pbkdf2-sha256$999$") + salt + QLatin1Char('$') + hash,             // too few rounds
        QStringLiteral("pbkdf2-sha256$1000001$") + salt + QLatin1Char('$') + hash,         // too many rounds
        QStringLiteral("pbkdf2-sha256$-1000$") + salt + QLatin1Char('$') + hash,
        QStringLiteral("pbkdf2-sha256$1000$") + salt + QStringLiteral("$!!notbase64!!"),
        QStringLiteral("pbkdf2-sha256$1000$") + salt + QLatin1Char('$') +
            QString::fromLatin1(QByteArray(31, 'y').toBase64()),                           // short digest
        QStringLiteral("pbkdf2-sha256$1000$$") + hash,                                     // no salt
        QStringLiteral("pbkdf2-sha256$1000$") + salt + QLatin1Char('$') + hash + QStringLiteral("$x"),
    };
    for (const QString& c : cases) {
        SCOPED_TRACE(c.toStdString());
        EXPECT_FALSE(Is_PasswordDigest(c));
        // "secret" is itself one of the cases, so this proves a malformed value never falls back
        // to a plain text comparison.
        EXPECT_FALSE(Verify_PasswordDigest(QStringLiteral("secret"), c));
    }
    EXPECT_TRUE(Is_PasswordDigest(QStringLiteral("pbkdf2-sha256$1000$") + salt + QLatin1Char('$') + hash));
}

TEST_F(PasswordTest, PlainAndEmptyStoredValues)
{
    struct Case { const char* value; bool none; bool plain; };
    // After trimming, an empty string or "0" means no password, and 1 to 10 characters count as
    // plain. "00" is plain, and " abcdefghij " trims to 10 characters. An 11-character value is
    // neither.
    const Case cases[] = {{"", true, false},          {"0", true, false},          {"   ", true, false},
                          {" 0 ", true, false},       {"a", false, true},          {"abcdefghij", false, true},
                          {" abcdefghij ", false, true}, {"abcdefghijk", false, false}, {"00", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Is_NoPassword(QLatin1String(c.value)), c.none);
        EXPECT_EQ(Is_PlainPassword(QLatin1String(c.value)), c.plain);
    }
    // Password_StoredForm turns any no-password form into an empty string and otherwise trims
    // before digesting, so " New1 " verifies against "New1".
    EXPECT_EQ(Password_StoredForm(QString()), QString());
    EXPECT_EQ(Password_StoredForm(QStringLiteral("0")), QString());
    EXPECT_EQ(Password_StoredForm(QStringLiteral(" 0 ")), QString());
    EXPECT_TRUE(Verify_PasswordDigest(QStringLiteral("New1"), Password_StoredForm(QStringLiteral(" New1 "))));
}

TEST_F(PasswordTest, NoPasswordPassesWithoutPrompt)
{
    for (const char* none : {"", "0", "   ", " 0 "}) {
        SCOPED_TRACE(none);
        AppSettings.Password = QLatin1String(none);
        // Pre-set to -1 to prove the no-password path resets the flag to 0.
        PasswordCancelled = -1;
        EXPECT_TRUE(Check_Password());
        EXPECT_EQ(PasswordCancelled, 0);
    }
    // The no-password path neither prompts nor shows any message.
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(test::fakes().messages.shown.empty());
}

TEST_F(PasswordTest, PromptShowsThePasswordTexts)
{
    AppSettings.Password = Make_PasswordDigest(QStringLiteral("Pw"), kFast);
    answers.push_back(QStringLiteral("Pw"));
    EXPECT_TRUE(Check_Password());
    ASSERT_EQ(requests.size(), 1u);
    // These fields come from the texts installed by Set_DefaultTexts in SetUp.
    EXPECT_EQ(requests[0].caption, QStringLiteral("Password"));
    EXPECT_EQ(requests[0].prompt, QStringLiteral(" Password:"));
    EXPECT_EQ(requests[0].helpContext, 6);
    EXPECT_EQ(requests[0].passwordChar, QLatin1Char('*'));
}

TEST_F(PasswordTest, EntriesAcceptedOrRefused)
{
    setMasterCode(QStringLiteral("-4711"));
    AppSettings.Password = Make_PasswordDigest(QStringLiteral("Secret1"), kFast);
    struct Case { const char* entry; bool accepted; };
    // Entries are trimmed and then compared case-sensitively at full length, against both the user
    // password and the master code. "x-4711" and "-47110" show that the master code is not a
    // substring match either.
    const Case cases[] = {
        {"Secret1", true},      {" Secret1", true},     {"Secret1  ", true},  {"secret1", false},
        {"SECRET1", false},     {"Secret", false},      {"Secret12", false},  {"", false},
        {"-4711", true},        {" -4711 ", true},      {"x-4711", false},    {"-47110", false},
        {"-4712", false},       {"4711", false},        {"Secret1Secret1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Cleared per case so the message count belongs to this check alone.
        test::fakes().messages.shown.clear();
        answers = {QLatin1String(c.entry)};
        EXPECT_EQ(Check_Password(), c.accepted);
        // An answered prompt, accepted or refused, leaves the flag at 0.
        EXPECT_EQ(PasswordCancelled, 0);
        if (c.accepted) {
            EXPECT_TRUE(test::fakes().messages.shown.empty());
        } else {
            // A refusal shows exactly one OkOnly and Exclamation box with "Bad Password".
            ASSERT_EQ(test::fakes().messages.shown.size(), 1u);
            EXPECT_EQ(test::fakes().messages.shown[0].text, QStringLiteral("Bad Password"));
            EXPECT_EQ(test::fakes().messages.shown[0].style, platform::OkOnly | platform::Exclamation);
        }
    }
}

// An entry of 11 characters is refused even when it is exactly the stored password.
TEST_F(PasswordTest, ElevenCharactersAreRefusedWhatever)
{
    const QString eleven = QStringLiteral("abcdefghijk");
    AppSettings.Password = Make_PasswordDigest(eleven, kFast);
    answers = {eleven};
    // The 11-character entry is refused even though its digest matches; the 10-character one below
    // passes, matching the plain-password length limit.
    EXPECT_FALSE(Check_Password());
    AppSettings.Password = Make_PasswordDigest(QStringLiteral("abcdefghij"), kFast);
    answers = {QStringLiteral("abcdefghij")};
    EXPECT_TRUE(Check_Password());
}

TEST_F(PasswordTest, MasterCodeOnlyFromTheInstallation)
{
    AppSettings.Password = Make_PasswordDigest(QStringLiteral("Secret1"), kFast);
    // None configured: no code opens the gate but the user's.
    answers = {QStringLiteral("-0000")};
    // With no master code configured, no entry but the user's password opens the gate.
    EXPECT_FALSE(Check_Password());
    // A master code in the user's own settings is not the installation's.
    test::fakes().settings.values.insert(
        test::FakeSettings::Path(EditionStrings.RegAppName, QStringLiteral("Settings"), QStringLiteral("MasterCode")),
        Make_PasswordDigest(QStringLiteral("-1234"), kFast));
    answers = {QStringLiteral("-1234")};
    // The digest placed in the user's values is not consulted.
    EXPECT_FALSE(Check_Password());
    // A damaged installation value is no master code.
    test::fakes().settings.systemValues.insert(
        test::FakeSettings::Path(EditionStrings.RegAppName, QStringLiteral("Settings"), QStringLiteral("MasterCode")),
        QStringLiteral("-1234"));
    answers = {QStringLiteral("-1234")};
    // A plain-text value in the system settings is not a digest, so it is not treated as a master
    // code.
    EXPECT_FALSE(Check_Password());
}

TEST_F(PasswordTest, CancelledPromptRefusesSilently)
{
    AppSettings.Password = Make_PasswordDigest(QStringLiteral("Secret1"), kFast);
    answers = {std::nullopt};
    EXPECT_FALSE(Check_Password());
    // A cancelled prompt refuses, sets the flag to -1 and shows no "Bad Password".
    EXPECT_EQ(PasswordCancelled, -1);
    EXPECT_TRUE(test::fakes().messages.shown.empty());

    // No prompt installed counts as cancelled.
    Set_PasswordPrompt(nullptr);
    // A null hook is handled like a cancel: a refusal with the flag set to -1.
    EXPECT_FALSE(Check_Password());
    EXPECT_EQ(PasswordCancelled, -1);

    // The next check starts afresh.
    AppSettings.Password.clear();
    // With the password cleared, the no-password path runs and puts the flag back to 0.
    EXPECT_TRUE(Check_Password());
    EXPECT_EQ(PasswordCancelled, 0);
}

// A password kept in plain text never opens the gate by itself (the settings convert it first).
TEST_F(PasswordTest, PlainStoredPasswordIsNeverComparedAsText)
{
    AppSettings.Password = QStringLiteral("Secret1");
    answers = {QStringLiteral("Secret1")};
    // Equal text still fails, because a plain stored value is never compared with the entry.
    EXPECT_FALSE(Check_Password());
}

// A stored value that is no password form (a hand-edited or broken setting) never opens the gate
// unasked and never locks out without a word: the user is told, and only the master code opens.
TEST_F(PasswordTest, DamagedStoredPasswordAsksForTheMasterCode)
{
    setMasterCode(QStringLiteral("-4711"));
    const QString salt = QString::fromLatin1(QByteArray(16, 'x').toBase64());
    const QString hash = QString::fromLatin1(QByteArray(32, 'y').toBase64());
    // Each value is neither a no-password form, a plain password nor a valid digest: 11
    // characters, 12 characters with punctuation, and a digest with too many rounds.
    const QString damaged[] = {QStringLiteral("abcdefghijk"), QStringLiteral("(unreadable)"),
                               QStringLiteral("pbkdf2-sha256$1000001$") + salt + QLatin1Char('$') + hash};
    for (const QString& stored : damaged) {
        SCOPED_TRACE(stored.toStdString());
        AppSettings.Password = stored;
        EXPECT_TRUE(Is_DamagedPassword(stored));
        test::fakes().messages.shown.clear();
        // The entry is the stored text cut to the 10-character limit, so a raw prefix comparison
        // can't open the gate.
        answers = {stored.left(10)};
        EXPECT_FALSE(Check_Password());
        // The notice naming the master code comes first, then the usual "Bad Password".
        ASSERT_EQ(test::fakes().messages.shown.size(), 2u);
        EXPECT_EQ(test::fakes().messages.shown[0].text, LangText[216]);
        EXPECT_TRUE(LangText[216].contains(QStringLiteral("master code")));
        EXPECT_EQ(test::fakes().messages.shown[1].text, QStringLiteral("Bad Password"));

        test::fakes().messages.shown.clear();
        answers = {QStringLiteral("-4711")};
        EXPECT_TRUE(Check_Password());
        // Even an accepted master code leaves one message here, whereas an accepted entry on a
        // sound password shows none.
        EXPECT_EQ(test::fakes().messages.shown.size(), 1u);
    }
    for (const char* fine : {"", "0", "abc"})
        EXPECT_FALSE(Is_DamagedPassword(QLatin1String(fine)));
    EXPECT_FALSE(Is_DamagedPassword(Make_PasswordDigest(QStringLiteral("abc"), kFast)));
}
