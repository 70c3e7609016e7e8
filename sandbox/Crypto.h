#pragma once

// The sandbox's RSA key pair (OpenSSL). Internal to the sandbox.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sandbox {

class KeyPair {
public:
    // A fresh key of `bits` bits; none when OpenSSL refuses.
    static std::unique_ptr<KeyPair> generate(int bits);
    // One key per size for the whole process: sandboxes started one after
    // another in a test run share it instead of paying for a new prime search.
    static std::shared_ptr<KeyPair> processKey(int bits);
    ~KeyPair();

    // Base64 (standard alphabet, padded, one line) of the DER SubjectPublicKeyInfo.
    const std::string& publicKeyBase64() const { return publicKeyBase64_; }
    int blockSize() const;

    // Whole blocks of PKCS#1 v1.5 ciphertext back to bytes; none on any failure.
    std::optional<std::string> decrypt(std::string_view ciphertext) const;
    // Bytes in PKCS#1 v1.5 blocks of (block size - 11) bytes each.
    std::optional<std::string> encrypt(std::string_view plain) const;

private:
    KeyPair() = default;
    struct Key;
    std::unique_ptr<Key> key_;
    std::string publicKeyBase64_;
};

std::string base64Encode(std::string_view bytes);
// Strict standard base64 with padding; none on anything else.
std::optional<std::string> base64Decode(std::string_view text);

} // namespace sandbox
