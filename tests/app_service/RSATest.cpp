// RSA encryption of texts with the public key of the sandbox.
#include "app/shell/kit/RWRSA.h"
#include "platform/security/Base64.h"
#include "platform/security/Keychain.h"
#include "tests/app_service/ServiceTestSupport.h"

namespace {

// Encrypts texts through RWRSA with the sandbox's public key and decrypts them with the sandbox's
// private key, so both sides must agree on padding, block size and key format. The fixture only
// supplies the key text; ServiceTest configures a 1024-bit key, and the expected sizes and DER
// offsets hold for that size alone. Malformed keys must give no value at header stripping, import
// and encryption alike.
class RSATest : public svctest::ServiceTest {
protected:
    std::string key() const { return server->publicKeyBase64(); }
};

TEST_F(RSATest, BlockCountsFollowTheInputLength)
{
    struct Case {
        std::size_t bytes;
        std::size_t cipherBytes;
        std::size_t base64Chars;
    };
    // A 1024-bit block is 128 bytes, of which PKCS#1 v1.5 padding takes at least 11, leaving 117
    // for text. So 118 bytes need two blocks: 256 bytes, and 4 * ceil(256 / 3) = 344 base64
    // characters.
    for (const auto& c : {Case{100, 128, 172}, Case{117, 128, 172}, Case{118, 256, 344}, Case{234, 256, 344},
                          Case{235, 384, 512}}) {
        SCOPED_TRACE(c.bytes);
        const std::string text(c.bytes, 'x');
        auto cipher = RWRSA::encryptData(text, key());
        ASSERT_TRUE(cipher.has_value());
        EXPECT_EQ(cipher->size(), c.cipherBytes);
        auto b64 = RWRSA::encryptString(text, key());
        ASSERT_TRUE(b64.has_value());
        EXPECT_EQ(b64->size(), c.base64Chars);
        EXPECT_EQ(server->decryptBody(*b64), text);
    }
    // Empty text succeeds with an empty string; a failure would be nullopt, which does not compare
    // equal.
    EXPECT_EQ(RWRSA::encryptString("", key()), std::string());
}

TEST_F(RSATest, RandomPaddingBothDecrypt)
{
    auto a = RWRSA::encryptString("梅园", key());
    auto b = RWRSA::encryptString("梅园", key());
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    EXPECT_EQ(server->decryptBody(*a), "梅园");
    EXPECT_EQ(server->decryptBody(*b), "梅园");
}

TEST_F(RSATest, PemAndBareKeysImportTheSameKey)
{
    std::string wrapped;
    // The 216 characters of a 1024-bit key become three lines of 64 and one of 24.
    for (std::size_t i = 0; i < key().size(); i += 64)
        wrapped += key().substr(i, 64) + "\r\n";
    const std::vector<std::string> forms = {
        key(),
        wrapped,
        "-----BEGIN PUBLIC KEY-----\n" + wrapped + "-----END PUBLIC KEY-----\n",
        "-----BEGIN PUBLIC KEY-----" + key() + "-----END PUBLIC KEY-----",
        " \t" + key() + "\n",
    };
    std::optional<std::string> first;
    for (const auto& form : forms) {
        SCOPED_TRACE(form);
        ASSERT_NE(RWRSA::addPublicKey(form), nullptr);
        auto stored = sec::Keychain::keyData(RWRSA::kPublicKeyTag);
        ASSERT_TRUE(stored.has_value());
        if (!first)
            first = stored;
        EXPECT_EQ(stored, first);
        auto cipher = RWRSA::encryptString("same key", form);
        ASSERT_TRUE(cipher.has_value());
        EXPECT_EQ(server->decryptBody(*cipher), "same key");
    }
    // The import replaces the previous item instead of adding another.
    EXPECT_EQ(sec::Keychain::deleteKeys(RWRSA::kPublicKeyTag), sec::errSecSuccess);
    EXPECT_EQ(sec::Keychain::keyData(RWRSA::kPublicKeyTag), std::nullopt);
}

TEST_F(RSATest, KeysThatAreNotRSASubjectPublicKeyInfoGiveNone)
{
    const std::string der = *sec::base64Decode(key());
    // 1024-bit: 30 81 9F, then the algorithm identifier at offset 3.
    ASSERT_EQ(static_cast<unsigned char>(der[1]), 0x81);
    // Changes one byte and keeps the length, so a rejection comes from that byte alone.
    auto variant = [&](std::size_t index, unsigned char value) {
        std::string d = der;
        d[index] = static_cast<char>(value);
        return d;
    };
    // The identifier opens with 30 0D 06 09, then nine OID bytes, so the last of them has index 12
    // within it and lies at offset 15 of the whole key.
    const std::size_t oidLast = 3 + 12; // the last byte of 1.2.840.113549.1.1.1
    struct Case {
        const char* name;
        std::string der;
    };
    const std::vector<Case> cases = {
        {"another algorithm (1.2.840.113549.1.1.5)", variant(oidLast, 0x05)},
        {"not a sequence", variant(0, 0x31)},
        {"no bit string", variant(3 + 15, 0x04)},
        {"unused bits", variant(3 + 15 + 3, 0x01)},
        {"truncated header", der.substr(0, 12)},
        {"a single byte", der.substr(0, 1)},
        {"empty", std::string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RWRSA::stripPublicKeyHeader(c.der), std::nullopt);
        const std::string text = sec::base64Encode(c.der);
        EXPECT_EQ(RWRSA::addPublicKey(text), nullptr);
        EXPECT_EQ(RWRSA::encryptString("secret", text), std::nullopt);
    }
    EXPECT_EQ(RWRSA::encryptString("secret", "not base64 at all!"), std::nullopt);
    // The untouched key strips to the PKCS#1 key after 30 81 9F <15> 03 81 8D 00.
    auto stripped = RWRSA::stripPublicKeyHeader(der);
    ASSERT_TRUE(stripped.has_value());
    // 3 header bytes, 15 of algorithm identifier and the 4 bytes 03 81 8D 00 put the key at offset
    // 22.
    EXPECT_EQ(*stripped, der.substr(3 + 15 + 3 + 1));
}

} // namespace
