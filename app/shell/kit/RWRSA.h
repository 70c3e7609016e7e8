#pragma once

// RSA encryption of texts with a public key given as base64 text (PEM marker
// lines and line breaks allowed): PKCS#1 v1.5 blocks, standard base64 out.
// Every call imports the key into the keychain afresh under one tag.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sec {
class PublicKey;
}

class RWRSA {
public:
    // The keychain tag of the imported public key.
    static constexpr std::string_view kPublicKeyTag = "SZHQiuv_UtcVzq";

    // Base64 of the ciphertext; none on failure. An empty text gives "".
    static std::optional<std::string> encryptString(std::string_view text, std::string_view publicKey);
    // Ciphertext bytes; none when the key cannot be imported or a block fails.
    static std::optional<std::string> encryptData(std::string_view data, std::string_view publicKey);
    // Imports the key text into the keychain and returns a reference to it.
    static std::shared_ptr<sec::PublicKey> addPublicKey(std::string_view publicKey);
    // The PKCS#1 RSAPublicKey inside a DER SubjectPublicKeyInfo whose
    // algorithm is rsaEncryption; none otherwise.
    static std::optional<std::string> stripPublicKeyHeader(std::string_view der);
    // Blocks of (block size - 11) bytes, each encrypted on its own.
    static std::optional<std::string> encryptData(std::string_view data, std::shared_ptr<sec::PublicKey> keyRef);
};
