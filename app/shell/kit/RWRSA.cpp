/*
 * Turns a base64 public key and a text into RSA ciphertext. The key text is decoded, reduced to
 * its inner RSA key and passed through the keychain, which yields the key reference used to
 * encrypt. The data is then cut into blocks that fit the key, and the joined result can be base64
 * encoded. A failure at any step ends the call with an empty optional or a null pointer.
 */
#include "app/shell/kit/RWRSA.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/security/Base64.h"
#include "platform/security/Keychain.h"
#include "platform/security/RSA.h"

#include <algorithm>
#include <array>
#include <cstdint>

std::optional<std::string> RWRSA::encryptString(std::string_view text, std::string_view publicKey)
{
    auto cipher = encryptData(text, publicKey);
    if (!cipher)
        return std::nullopt;
    // Encodes the joined ciphertext once, so the block borders are not visible in the text.
    return sec::base64Encode(*cipher);
}

std::optional<std::string> RWRSA::encryptData(std::string_view data, std::string_view publicKey)
{
    if (publicKey.empty())
        return std::nullopt;
    auto key = addPublicKey(publicKey);
    if (!key)
        return std::nullopt;
    return encryptData(data, std::move(key));
}

std::shared_ptr<sec::PublicKey> RWRSA::addPublicKey(std::string_view publicKey)
{
    std::string text(publicKey);
    static constexpr std::string_view kBegin = "-----BEGIN PUBLIC KEY-----";
    static constexpr std::string_view kEnd = "-----END PUBLIC KEY-----";
    const auto begin = text.find(kBegin);
    const auto end = text.find(kEnd);
    if (begin != std::string::npos && end != std::string::npos) {
        const auto from = begin + kBegin.size();
        // An end marker ahead of the begin marker leaves an empty text, which fails the header
        // check below instead of making the length wrap around.
        text = end > from ? text.substr(from, end - from) : std::string();
    }
    text.erase(std::remove_if(text.begin(), text.end(),
                              [](char c) { return c == '\r' || c == '\n' || c == '\t' || c == ' '; }),
               text.end());

    auto der = sec::base64Decode(text);
    if (!der)
        return nullptr;
    auto stripped = stripPublicKeyHeader(*der);
    if (!stripped)
        return nullptr;

    // Clears the tag first: a duplicate is accepted below, so a key left from an earlier call
    // could otherwise be returned in place of this one.
    sec::Keychain::deleteKeys(kPublicKeyTag);
    const sec::OSStatus status = sec::Keychain::addKey(kPublicKeyTag, *stripped, sec::KeyClass::Public);
    if (status != sec::errSecSuccess && status != sec::errSecDuplicateItem)
        return nullptr;
    return sec::Keychain::copyPublicKey(kPublicKeyTag);
}

std::optional<std::string> RWRSA::stripPublicKeyHeader(std::string_view der)
{
    static constexpr std::array<std::uint8_t, 15> kRSAAlgorithm{0x30, 0x0D, 0x06, 0x09, 0x2A, 0x86, 0x48, 0x86,
                                                                0xF7, 0x0D, 0x01, 0x01, 0x01, 0x05, 0x00};
    // Read as unsigned, because where char is signed a byte such as 0x82 would compare as
    // negative.
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(der[i]); };
    if (der.size() < 2 || byte(0) != 0x30)
        return std::nullopt;

    // Skips the outer tag and its length. A length byte above 0x80 says how many more length bytes
    // follow: 0x81 gives i = 3, 0x82 gives i = 4.
    std::size_t i = 2;
    if (const std::uint8_t len = byte(1); len > 0x80)
        i += len - 0x80;
    // Covers the algorithm block plus the bit string's tag and first length byte, so the reads up
    // to i + 16 stay inside the data.
    if (der.size() < i + kRSAAlgorithm.size() + 2)
        return std::nullopt;
    if (!std::equal(kRSAAlgorithm.begin(), kRSAAlgorithm.end(), der.begin() + static_cast<std::ptrdiff_t>(i),
                    [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }))
        return std::nullopt;
    if (byte(i + 15) != 0x03)
        return std::nullopt;

    // For a header starting 30 81 9F, i is 3; a bit string length starting with 0x81 moves j from
    // 20 to 21. The zero there is the count of unused bits, and the key starts at 22.
    std::size_t j = i + 17;
    if (const std::uint8_t len = byte(i + 16); len >= 0x81)
        j += len - 0x80;
    if (j >= der.size() || byte(j) != 0)
        return std::nullopt;
    return std::string(der.substr(j + 1));
}

std::optional<std::string> RWRSA::encryptData(std::string_view data, std::shared_ptr<sec::PublicKey> keyRef)
{
    if (!keyRef)
        return std::nullopt;
    // The padding takes 11 bytes of each block, so a smaller key has no room for data.
    if (keyRef->blockSize() <= 11)
        return std::nullopt;
    const std::size_t step = keyRef->maxPlainBlock();
    std::string out;
    // With a 128-byte block the step is 117, so 300 bytes are encrypted as 117, 117 and 66 and
    // give 384 bytes.
    for (std::size_t offset = 0; offset < data.size(); offset += step) {
        sec::OSStatus status = sec::errSecSuccess;
        auto block = keyRef->encryptBlock(data.substr(offset, std::min(step, data.size() - offset)), &status);
        if (!block) {
            fnd::logError(fnd::format("SecKeyEncrypt fail. Error Code: %d", status));
            return std::nullopt;
        }
        out += *block;
    }
    return out;
}
