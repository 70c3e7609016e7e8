#pragma once

// The signed-in account of the account service. The persistent copy is the
// archive "UserData.dat" in the documents folder plus two keychain items
// (service "com.plumgrove"): the password and the access token never go into
// the archive, nor does the sign-in code, which lives in memory while the
// sign-in chain needs it. The in-memory instance (defauleUser) starts empty at
// launch. An archive that cannot be read is set aside and its two keychain
// items removed: the member is then signed out.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class User {
public:
    using Text = std::optional<std::string>;

    static constexpr std::string_view kArchiveName = "UserData.dat";
    static constexpr std::string_view kKeychainService = "com.plumgrove";
    // Keychain accounts of the two secret fields.
    static constexpr std::string_view kPasswordAccount = "session.userPassword";
    static constexpr std::string_view kTokenAccount = "session.userToken";

    Text userName;
    Text userPhone;
    Text userPassword;
    Text userCode;
    Text userToken;
    Text userId;
    Text userNick;
    Text isNamed;     // "1" when the account name was chosen, else "0"
    Text isPhoneBind; // "1" when a phone is bound, else "0"
    // Sets one of the two flags to "1" or "0".
    static void setFlag(Text& flag, bool on);
    // The account typed at a form sign-in; never archived.
    Text userLoginAccount;

    // The process-wide instance, empty on first use; not read from the file.
    static std::shared_ptr<User> defauleUser();
    // A new record decoded from the archive on every call; the in-memory
    // instance when there is no readable archive.
    std::shared_ptr<User> unarchiverUserInfo() const;
    // Writes this record as the session: the archive (atomically) and the
    // keychain items. False when the archive could not be written; the
    // previous session then stays as it was.
    bool archive() const;
    bool handlerUserInfo() const { return archive(); }
    // The stored session as it stands (archive file and both secrets), to be
    // put back when a change of several steps fails half-way.
    struct Stored {
        std::optional<std::string> archiveBytes; // none: no archive file
        Text password;
        Text token;
    };
    static Stored stored();
    // Puts a stored session back; false when any part could not be written.
    static bool restore(const Stored& stored);
    // True when there is an archived session and it has a token.
    bool isLogin() const;
    // Empties every archived field of the archived session and archives it.
    static void cleanUserInfo();
    static std::filesystem::path archivePath();

    // Tests: a new launch (the in-memory instance emptied).
    static void resetForTesting();
};

// The last successful sign-in, read by the silent re-login: the account in
// user defaults ("userName"), the password in the keychain.
class ZTSavedCredentials {
public:
    static constexpr std::string_view kUserNameKey = "userName";
    // The user-defaults key the password had; it is never written there.
    static constexpr std::string_view kPasswordKey = "password";
    static constexpr std::string_view kPasswordAccount = "saved.password";

    static std::optional<std::string> userName();
    static std::optional<std::string> password();
    static void setUserName(std::string_view userName);
    static void setPassword(std::string_view password);
    // Both, or (false) neither: what was saved before is put back.
    static bool save(std::string_view userName, std::string_view password);
    // Both removed (the account centre's sign-out).
    static void remove();
};
