// The session record, its archive and keychain items, and the saved credentials.
#include "app/account/User.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/security/Keychain.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PlumgroveTest.h"

namespace {

// Checks how a signed-in session is spread over storage and put together again. User::archive()
// writes the plain fields to a file and the password and token to the keychain;
// unarchiverUserInfo() joins both into a new User, or returns the shared instance when there is no
// archive. The tests change a record, archive it, often drop the in-memory state with restart(),
// and read it back. ZTSavedCredentials is a separate store whose contents must outlive a lost
// session.
class SessionTest : public pgtest::Test {
protected:
    // A new launch: nothing in memory survives, the files do.
    static void restart()
    {
        // Both caches must go: the shared User and the loaded defaults. If either stayed, a value
        // that was never written out could pass for a stored one.
        User::resetForTesting();
        fnd::UserDefaults::standard().reload();
    }
    // Without an archive this is the shared instance itself, so changes to the result then show up
    // there too.
    static std::shared_ptr<User> stored() { return User::defauleUser()->unarchiverUserInfo(); }

    static std::shared_ptr<User> signedIn()
    {
        // On a fresh installation this fills the shared instance. Nothing is stored until the
        // caller runs archive().
        auto user = User::defauleUser()->unarchiverUserInfo();
        user->userName = "plum_member";
        user->userPhone = "13800000000";
        user->userPassword = "secret-pass";
        user->userCode = "signin-code";
        user->userToken = "token-123";
        user->userId = "1024";
        user->userNick = "梅园";
        user->isNamed = "1";
        user->isPhoneBind = "1";
        user->userLoginAccount = "13800000000";
        return user;
    }
};

TEST_F(SessionTest, FreshInstallationIsSignedOutAndUsesTheInMemoryInstance)
{
    auto me = User::defauleUser();
    EXPECT_FALSE(me->isLogin());
    // Getting the very same object back is how a caller sees that no archive was read.
    EXPECT_EQ(me->unarchiverUserInfo(), me);
    me->userToken = "in memory only";
    EXPECT_FALSE(me->isLogin()); // no archive yet
    EXPECT_FALSE(std::filesystem::exists(User::archivePath()));
}

TEST_F(SessionTest, SessionSurvivesARestartWithSecretsOutsideTheArchive)
{
    auto user = signedIn();
    ASSERT_TRUE(user->archive());
    ASSERT_TRUE(std::filesystem::exists(User::archivePath()));

    // The archive holds the six plain fields only: no secret, no spent sign-in code.
    auto archive = fnd::KeyedArchive::readFromFile(User::archivePath());
    ASSERT_TRUE(archive.has_value());
    EXPECT_FALSE(archive->contains("userPassword"));
    EXPECT_FALSE(archive->contains("userToken"));
    EXPECT_FALSE(archive->contains("userCode"));
    EXPECT_EQ(archive->string("userId"), "1024");
    // The raw bytes are searched as well, since the checks by key would not notice a secret stored
    // under another name.
    const std::string raw = fnd::readFile(User::archivePath()).value_or("");
    EXPECT_EQ(raw.find("secret-pass"), std::string::npos);
    EXPECT_EQ(raw.find("token-123"), std::string::npos);
    EXPECT_EQ(raw.find("signin-code"), std::string::npos);
    EXPECT_EQ(sec::Keychain::password("com.plumgrove", User::kTokenAccount), "token-123");

    restart();
    auto me = User::defauleUser();
    EXPECT_EQ(me->userToken, std::nullopt);
    EXPECT_EQ(me->userCode, std::nullopt);
    // The shared instance has no token after the restart, yet counts as signed in: isLogin() goes
    // by what is stored, not by the fields of the object it is called on.
    EXPECT_TRUE(me->isLogin());
    auto back = stored();
    EXPECT_NE(back, me);
    EXPECT_EQ(back->userName, "plum_member");
    EXPECT_EQ(back->userPhone, "13800000000");
    // The password and token come back from the keychain, while userCode and userLoginAccount were
    // never stored and are lost.
    EXPECT_EQ(back->userPassword, "secret-pass");
    EXPECT_EQ(back->userCode, std::nullopt);
    EXPECT_EQ(back->userToken, "token-123");
    EXPECT_EQ(back->userId, "1024");
    EXPECT_EQ(back->userNick, "梅园");
    EXPECT_EQ(back->isNamed, "1");
    EXPECT_EQ(back->isPhoneBind, "1");
    EXPECT_EQ(back->userLoginAccount, std::nullopt);
}

TEST_F(SessionTest, EachReadIsAFreshCopy)
{
    ASSERT_TRUE(signedIn()->archive());
    auto a = stored();
    // A change to a copy reaches other readers only through archive().
    a->userNick = "changed, not archived";
    EXPECT_EQ(stored()->userNick, "梅园");
}

TEST_F(SessionTest, NullTextIsNeverStored)
{
    auto user = signedIn();
    // The text "(null)" counts as no value when archived. Losing the token this way also ends the
    // login, although userId is still set.
    user->userPhone = "(null)";
    user->userToken = "(null)";
    ASSERT_TRUE(user->archive());
    auto back = stored();
    EXPECT_EQ(back->userPhone, std::nullopt);
    EXPECT_EQ(back->userToken, std::nullopt);
    EXPECT_FALSE(back->isLogin());
    EXPECT_EQ(fnd::readFile(User::archivePath()).value_or("").find("(null)"), std::string::npos);
}

TEST_F(SessionTest, CleanUserInfoEmptiesTheFileNotTheInstance)
{
    ASSERT_TRUE(signedIn()->archive());
    User::defauleUser()->userCode = "kept in memory";
    User::cleanUserInfo();
    EXPECT_FALSE(User::defauleUser()->isLogin());
    auto back = stored();
    // A distinct object proves that the archive still exists and can be read: had the file been
    // deleted, the shared instance would have come back.
    EXPECT_NE(back, User::defauleUser());
    for (const auto* field : {&back->userName, &back->userPhone, &back->userPassword, &back->userCode, &back->userToken,
                              &back->userId, &back->userNick, &back->isNamed, &back->isPhoneBind})
        EXPECT_EQ(*field, std::nullopt);
    EXPECT_EQ(sec::Keychain::password("com.plumgrove", User::kTokenAccount), std::nullopt);
    EXPECT_EQ(User::defauleUser()->userCode, "kept in memory");
}

TEST_F(SessionTest, SignOutKeepsTheProfileFields)
{
    ASSERT_TRUE(signedIn()->archive());
    auto user = stored();
    // archive() also stores absence: a field reset here must replace the earlier value, in the
    // keychain as well as in the file, or the old password would return after the restart.
    user->userToken.reset();
    user->userName.reset();
    user->userId.reset();
    user->userCode.reset();
    user->userPassword.reset();
    ASSERT_TRUE(user->archive());
    restart();
    auto back = stored();
    EXPECT_FALSE(back->isLogin());
    EXPECT_EQ(back->userNick, "梅园");
    EXPECT_EQ(back->userPhone, "13800000000");
    EXPECT_EQ(back->isNamed, "1");
    EXPECT_EQ(back->isPhoneBind, "1");
    EXPECT_EQ(back->userPassword, std::nullopt);
}

TEST_F(SessionTest, FailedWriteLeavesThePreviousSession)
{
    ASSERT_TRUE(signedIn()->archive());
    // The fault hits the archive file only. The old token must therefore survive in the keychain
    // too, otherwise a new token would be paired with the old profile.
    fnd::setWriteFaultForTesting([](const std::filesystem::path& p) { return p == User::archivePath(); });
    auto user = stored();
    user->userToken = "newer-token";
    user->userNick = "新昵称";
    // EXPECT, not ASSERT, so that the test goes on to lift the fault on the next line; the hook is
    // not tied to this test's scope.
    EXPECT_FALSE(user->archive());
    fnd::setWriteFaultForTesting(nullptr);
    auto back = stored();
    EXPECT_EQ(back->userToken, "token-123");
    EXPECT_EQ(back->userNick, "梅园");
}

TEST_F(SessionTest, ACodeOfAnEarlierVersionsArchiveIsDroppedOnTheNextWrite)
{
    ASSERT_TRUE(fnd::writeFileAtomically(User::archivePath(),
                                         R"({"format":"plumgrove.keyed-archive","version":1,)"
                                         R"("values":{"userId":"1024","userCode":"spent-code"}})"));
    auto user = stored();
    EXPECT_EQ(user->userId, "1024");
    // The old key is ignored on reading, and the next write leaves it out of the file.
    EXPECT_EQ(user->userCode, std::nullopt);
    ASSERT_TRUE(user->archive());
    EXPECT_EQ(fnd::readFile(User::archivePath()).value_or("").find("spent-code"), std::string::npos);
}

TEST_F(SessionTest, AnArchiveThatCannotBeReadSignsOutAndTakesItsSecretsWithIt)
{
    // The first text is JSON cut off in the middle. The second is valid JSON padded with spaces
    // beyond kMaxFileBytes, so only its size makes it unreadable.
    const std::string damaged[] = {
        R"({"format":"plumgrove.keyed-archive","values":{"userId":)",
        R"({"format":"plumgrove.keyed-archive","version":1,"values":{"userId":"1024"}})" +
            std::string(fnd::KeyedArchive::kMaxFileBytes, ' '),
    };
    for (const auto& bytes : damaged) {
        SCOPED_TRACE(bytes.substr(0, 40));
        ZTSavedCredentials::save("13800000000", "saved-pass");
        // A good session is archived first, so the keychain holds a token and a password when the
        // file is then overwritten.
        ASSERT_TRUE(signedIn()->archive());
        ASSERT_TRUE(fnd::writeFileAtomically(User::archivePath(), bytes));
        restart();
        pgtest::LogCapture log;

        // This is the first read after the restart, and it alone must clear the keychain items
        // checked next, before stored() is called.
        EXPECT_FALSE(User::defauleUser()->isLogin());
        // Signed out for good: no password or token of that session is left behind.
        EXPECT_EQ(sec::Keychain::password("com.plumgrove", User::kTokenAccount), std::nullopt);
        EXPECT_EQ(sec::Keychain::password("com.plumgrove", User::kPasswordAccount), std::nullopt);
        EXPECT_EQ(stored(), User::defauleUser()) << "read as if there were none";
        EXPECT_FALSE(std::filesystem::exists(User::archivePath()));
        bool logged = false;
        for (const auto& line : log.lines())
            logged = logged || line.find("UserData.dat") != std::string::npos;
        EXPECT_TRUE(logged);
        // The remembered sign-in is not the session's: the silent sign-in still has it.
        EXPECT_EQ(ZTSavedCredentials::password(), "saved-pass");
        // The damaged file is kept beside the next one.
        ASSERT_TRUE(signedIn()->archive());
        // Counted as at least one rather than exactly one, because the second round may also find
        // the file set aside by the first.
        std::size_t aside = 0;
        for (const auto& entry : std::filesystem::directory_iterator(User::archivePath().parent_path()))
            aside += entry.path().filename().string().starts_with("UserData.dat.unreadable-") ? 1 : 0;
        EXPECT_GE(aside, 1u);
    }
}

TEST_F(SessionTest, SavedCredentialsKeepThePasswordOutOfUserDefaults)
{
    EXPECT_EQ(ZTSavedCredentials::userName(), std::nullopt);
    EXPECT_EQ(ZTSavedCredentials::password(), std::nullopt);
    ZTSavedCredentials::save("13800000000", "secret-pass");
    restart();
    EXPECT_EQ(ZTSavedCredentials::userName(), "13800000000");
    EXPECT_EQ(ZTSavedCredentials::password(), "secret-pass");
    // The user defaults must not hold the password under its key, nor the preferences file
    // anywhere in its text.
    EXPECT_EQ(fnd::UserDefaults::standard().object("password"), std::nullopt);
    const auto prefs = fnd::Paths::preferences() / "com.plumgrove.json";
    EXPECT_EQ(fnd::readFile(prefs).value_or("").find("secret-pass"), std::string::npos);

    ZTSavedCredentials::remove();
    // Reading after a restart shows that the removal itself was saved, not just applied in memory.
    restart();
    EXPECT_EQ(ZTSavedCredentials::userName(), std::nullopt);
    EXPECT_EQ(ZTSavedCredentials::password(), std::nullopt);
}

} // namespace
