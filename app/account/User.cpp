/*
 * Keeps the session in two places, a keyed archive for the plain fields and the keychain for
 * password and token, and makes them change together. Reads of the archive go through readArchive,
 * which also drops the secrets when the file proves unusable. The in-memory user is separate: it
 * stands in when there is no archive, and writing a decoded record does not update it. Writers of
 * several parts read the old values first, so that they can put them back after a failure.
 */
#include "app/account/User.h"

#include "platform/foundation/FileIO.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/security/Keychain.h"

#include <system_error>

namespace {

constexpr std::string_view kNull = "(null)";

// The literal text "(null)" counts as no value, both when fields are archived and when secrets are
// read.
User::Text clean(const User::Text& value)
{
    if (value && *value == kNull)
        return std::nullopt;
    return value;
}

User::Text readSecret(std::string_view account)
{
    return clean(sec::Keychain::password(User::kKeychainService, account));
}

// No value means deletion, and an item that was already missing counts as success, so clearing
// twice still returns true.
bool writeSecret(std::string_view account, const User::Text& value)
{
    if (value)
        return sec::Keychain::setPassword(User::kKeychainService, account, *value) == sec::errSecSuccess;
    const auto status = sec::Keychain::deletePassword(User::kKeychainService, account);
    return status == sec::errSecSuccess || status == sec::errSecItemNotFound;
}

// Returns a reference to the pointer, which lets resetForTesting swap the instance; holders of the
// old one keep it.
std::shared_ptr<User>& sharedInstance()
{
    static std::shared_ptr<User> user = std::make_shared<User>();
    return user;
}

// The archived session, or none. An archive that cannot be read is set aside,
// and the password and token of the session it held go with it: the member
// is signed out, with nothing of that session left in the keychain.
std::optional<fnd::KeyedArchive> readArchive()
{
    bool unusable = false;
    auto archive = fnd::KeyedArchive::readFromFile(User::archivePath(), &unusable);
    if (unusable) {
        const bool removed = writeSecret(User::kPasswordAccount, std::nullopt) &&
                             writeSecret(User::kTokenAccount, std::nullopt);
        fnd::logWarning(removed ? "session: the archive could not be read; signed out, its password and token removed"
                                : "session: the archive could not be read; its password and token could not be removed");
    }
    return archive;
}

} // namespace

std::shared_ptr<User> User::defauleUser() { return sharedInstance(); }

void User::resetForTesting() { sharedInstance() = std::make_shared<User>(); }

std::filesystem::path User::archivePath() { return fnd::Paths::documents() / std::string(kArchiveName); }

std::shared_ptr<User> User::unarchiverUserInfo() const
{
    auto archive = readArchive();
    // The fallback is the shared instance, not a copy, so a caller that edits the result then
    // edits the in-memory user.
    if (!archive)
        return defauleUser();
    auto user = std::make_shared<User>();
    user->userName = archive->string("userName");
    user->userPhone = archive->string("userPhone");
    user->userId = archive->string("userId");
    user->userNick = archive->string("userNick");
    user->isNamed = archive->string("isNamed");
    user->isPhoneBind = archive->string("isPhoneBind");
    user->userPassword = readSecret(kPasswordAccount);
    user->userToken = readSecret(kTokenAccount);
    return user;
}

void User::setFlag(Text& flag, bool on)
{
    // Built by appending: GCC 12 warns falsely on a copied literal here.
    flag.emplace();
    flag->push_back(on ? '1' : '0');
}

bool User::archive() const
{
    fnd::KeyedArchive archive;
    archive.setString("userName", clean(userName));
    archive.setString("userPhone", clean(userPhone));
    // The sign-in code is spent by the chain that asked for it: never stored.
    archive.setString("userId", clean(userId));
    archive.setString("userNick", clean(userNick));
    archive.setString("isNamed", clean(isNamed));
    archive.setString("isPhoneBind", clean(isPhoneBind));

    // The secrets first, so that a session file never names a token that
    // was not stored; put back as they were when the file cannot be written.
    const Text oldPassword = readSecret(kPasswordAccount);
    const Text oldToken = readSecret(kTokenAccount);
    auto restore = [&] {
        writeSecret(kPasswordAccount, oldPassword);
        writeSecret(kTokenAccount, oldToken);
    };
    // If the password fails, the token is not attempted; restore() still writes both old values
    // back.
    if (!writeSecret(kPasswordAccount, clean(userPassword)) || !writeSecret(kTokenAccount, clean(userToken))) {
        restore();
        return false;
    }
    std::error_code ec;
    // The error code only prevents an exception: if the folder is missing, the write below fails
    // and takes the restoring path.
    std::filesystem::create_directories(archivePath().parent_path(), ec);
    if (!archive.writeToFile(archivePath())) {
        restore();
        return false;
    }
    return true;
}

User::Stored User::stored()
{
    // The archive is decoded first, so an unusable one has been set aside and its secrets removed
    // before the bytes and the secrets are read for the snapshot.
    auto bytes = readArchive() ? fnd::readOwnFile(archivePath(), fnd::KeyedArchive::kMaxFileBytes) : std::nullopt;
    return {std::move(bytes), readSecret(kPasswordAccount), readSecret(kTokenAccount)};
}

bool User::restore(const Stored& stored)
{
    bool ok = writeSecret(kPasswordAccount, stored.password);
    // The call stands left of "&& ok" so that it runs even after an earlier failure: a failed
    // password write still lets the token and the file be restored, and the result is false.
    ok = writeSecret(kTokenAccount, stored.token) && ok;
    std::error_code ec;
    if (stored.archiveBytes)
        ok = fnd::writeFileAtomically(archivePath(), *stored.archiveBytes, 0600) && ok;
    else
        ok = (std::filesystem::remove(archivePath(), ec), !ec) && ok;
    return ok;
}

bool User::isLogin() const
{
    // Only an archived session counts: a token held in memory alone does not.
    if (!readArchive())
        return false;
    auto token = readSecret(kTokenAccount);
    return token && !token->empty();
}

void User::cleanUserInfo()
{
    // Works on the decoded copy when there is an archive, and on the in-memory user when there is
    // none.
    auto user = defauleUser()->unarchiverUserInfo();
    user->userName.reset();
    user->userPhone.reset();
    user->userPassword.reset();
    user->userCode.reset();
    user->userToken.reset();
    user->userId.reset();
    user->userNick.reset();
    user->isNamed.reset();
    user->isPhoneBind.reset();
    // Writes an archive without values and deletes both secrets, so isLogin() then finds no token
    // and answers no.
    user->archive();
}

// ---- ZTSavedCredentials ----

std::optional<std::string> ZTSavedCredentials::userName()
{
    return fnd::UserDefaults::standard().string(kUserNameKey);
}

std::optional<std::string> ZTSavedCredentials::password() { return readSecret(kPasswordAccount); }

void ZTSavedCredentials::setUserName(std::string_view userName)
{
    fnd::UserDefaults::standard().setString(kUserNameKey, userName);
}

void ZTSavedCredentials::setPassword(std::string_view password)
{
    sec::Keychain::setPassword(User::kKeychainService, kPasswordAccount, password);
}

bool ZTSavedCredentials::save(std::string_view userName, std::string_view password)
{
    auto& defaults = fnd::UserDefaults::standard();
    // Read as an object rather than as text, so that a value of another type can be put back as it
    // was.
    const auto nameBefore = defaults.object(kUserNameKey);
    const auto passwordBefore = sec::Keychain::password(User::kKeychainService, kPasswordAccount);
    setUserName(userName);
    // The password is written only after the name has reached storage; a failure of either falls
    // through to putting both back.
    if (defaults.synchronize() && writeSecret(kPasswordAccount, std::string(password)))
        return true;
    defaults.setObject(kUserNameKey, nameBefore.value_or(fnd::Json()));
    writeSecret(kPasswordAccount, passwordBefore);
    return false;
}

void ZTSavedCredentials::remove()
{
    auto& defaults = fnd::UserDefaults::standard();
    defaults.removeObject(kUserNameKey);
    // Clears this key as well, although the password is kept in the keychain, so that no value
    // stays behind under it.
    defaults.removeObject(kPasswordKey);
    sec::Keychain::deletePassword(User::kKeychainService, kPasswordAccount);
}
