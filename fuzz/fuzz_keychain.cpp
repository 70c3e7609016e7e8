// The keychain file: items looked up, changed and deleted over whatever it holds.

#include "fuzz/FuzzSupport.h"

#include "platform/security/Keychain.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::prepare();
    using sec::Keychain;
    fuzz::writeBytes(Keychain::storePath(), fuzz::text(data, size));
    Keychain::password("com.plumgrove", "session.userToken");
    Keychain::keyData("SZHQiuv_UtcVzq");
    Keychain::copyPublicKey("SZHQiuv_UtcVzq");
    // What the next change does with the file: a bad one is set aside first.
    fuzz::writeBytes(Keychain::storePath(), fuzz::text(data, size));
    Keychain::setPassword("com.plumgrove", "saved.password", "Bamboo2016");
    Keychain::deletePassword("com.plumgrove", "session.userToken");
    Keychain::addKey("SZHQiuv_UtcVzq", "key");
    Keychain::deleteKeys("SZHQiuv_UtcVzq");
    // Keep the folder small: the set-aside copies go.
    std::error_code ec;
    std::filesystem::remove_all(Keychain::storePath().parent_path(), ec);
    return 0;
}
