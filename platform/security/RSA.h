#pragma once

#include "platform/security/Status.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sec {

// An RSA public key that encrypts single blocks with PKCS#1 v1.5 padding
// (random padding: the same input gives a different block each time).
class PublicKey {
public:
    // From DER bytes: a SubjectPublicKeyInfo or a PKCS#1 RSAPublicKey. None
    // when the bytes are not an RSA public key.
    static std::shared_ptr<PublicKey> fromDER(std::string_view der);

    // The modulus length in bytes (128 for a 1024-bit key): the size of every
    // encrypted block. At most blockSize() - 11 bytes fit in one block.
    std::size_t blockSize() const;
    std::size_t maxPlainBlock() const { return blockSize() - 11; }

    // One block. None with `status` errSecParam when `plain` is too long, or
    // errSecInternalComponent when the cipher fails.
    std::optional<std::string> encryptBlock(std::string_view plain, OSStatus* status = nullptr) const;

    ~PublicKey();
    PublicKey(const PublicKey&) = delete;
    PublicKey& operator=(const PublicKey&) = delete;

private:
    struct Impl;
    explicit PublicKey(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace sec
