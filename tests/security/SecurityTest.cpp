/*
 * These tests check RSA encryption, base64 coding and a file-backed keychain through the results
 * callers see. RSA blocks made by sec::PublicKey are opened again with OpenSSL and a private key
 * that only the test holds, so a round trip cannot succeed by agreeing with itself. The keychain
 * tests share one store file under the test's home directory and look at it from both sides:
 * through Keychain calls and through the raw bytes and mode bits on disk. Several plant a damaged
 * store or a write fault first, then check which items can still be read and that writing works
 * again.
 */
#include "platform/foundation/FileIO.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/security/Base64.h"
#include "platform/security/Keychain.h"
#include "platform/security/RSA.h"
#include "tests/support/PlumgroveTest.h"

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <set>
#include <sys/stat.h>

namespace {

using sec::Keychain;

// A test key pair, made once per run.
struct KeyPair {
    // Owned by this struct and freed in the destructor. Pass pairs by reference, since a copy
    // would free the same key twice.
    EVP_PKEY* pkey = nullptr;
    std::string spki;   // DER SubjectPublicKeyInfo
    std::string pkcs1;  // DER RSAPublicKey

    explicit KeyPair(unsigned bits)
    {
        pkey = EVP_RSA_gen(bits);
        // With a null buffer pointer, i2d_PUBKEY allocates the output itself and returns its
        // length. The bytes are copied into the string before the buffer goes back through
        // OPENSSL_free.
        unsigned char* buf = nullptr;
        int n = i2d_PUBKEY(pkey, &buf);
        spki.assign(reinterpret_cast<char*>(buf), static_cast<std::size_t>(n));
        OPENSSL_free(buf);
        // Must be null again before the next call: given a non-null pointer, i2d_PublicKey would
        // write into that memory, which has just been freed.
        buf = nullptr;
        n = i2d_PublicKey(pkey, &buf);
        pkcs1.assign(reinterpret_cast<char*>(buf), static_cast<std::size_t>(n));
        OPENSSL_free(buf);
    }
    ~KeyPair() { EVP_PKEY_free(pkey); }

    // Calls OpenSSL directly with PKCS#1 v1.5 padding and does not go through sec. A failed step
    // gives nullopt, which stays distinct from an empty plaintext.
    std::optional<std::string> decrypt(const std::string& block) const
    {
        std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new(pkey, nullptr), &EVP_PKEY_CTX_free);
        if (EVP_PKEY_decrypt_init(ctx.get()) <= 0 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0)
            return std::nullopt;
        std::string out(block.size(), '\0');
        // Goes in as the capacity of the buffer and comes out as the true plaintext length.
        // Padding takes at least 11 bytes, so a 128-byte block yields at most 117 and the resize
        // cuts off the rest.
        std::size_t len = out.size();
        if (EVP_PKEY_decrypt(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len,
                             reinterpret_cast<const unsigned char*>(block.data()), block.size()) <= 0)
            return std::nullopt;
        out.resize(len);
        return out;
    }

    static const KeyPair& rsa1024()
    {
        // Built on the first call and shared by later ones, because generating a key is slow.
        // Tests get it const and must not depend on which of them runs first.
        static KeyPair pair(1024);
        return pair;
    }
};

class SecurityTest : public pgtest::Test {};

// ---- RSA ----

TEST_F(SecurityTest, BlockDecryptsWithThePrivateKey)
{
    const auto& pair = KeyPair::rsa1024();
    // The same key in both DER forms: fromDER has to accept the wrapped and the bare encoding and
    // give equal results.
    for (const std::string* der : {&pair.spki, &pair.pkcs1}) {
        auto key = sec::PublicKey::fromDER(*der);
        ASSERT_TRUE(key);
        // 1024 bits are 128 bytes; less the 11 bytes of minimum padding, 117 remain for the
        // message.
        EXPECT_EQ(key->blockSize(), 128u);
        EXPECT_EQ(key->maxPlainBlock(), 117u);
        const std::string plain = "{\n  \"username\" : \"李雷\"\n}";
        // Starts at a value other than success, so the check below proves that encryptBlock wrote
        // it.
        sec::OSStatus status = 1;
        auto block = key->encryptBlock(plain, &status);
        ASSERT_TRUE(block);
        EXPECT_EQ(status, sec::errSecSuccess);
        EXPECT_EQ(block->size(), 128u);
        EXPECT_EQ(pair.decrypt(*block), plain);
    }
}

TEST_F(SecurityTest, PaddingIsRandomAndBlockLimitsHold)
{
    const auto& pair = KeyPair::rsa1024();
    auto key = sec::PublicKey::fromDER(pair.spki);
    ASSERT_TRUE(key);
    // Exactly the largest message. Even here 8 of the 11 padding bytes are random, so encrypting
    // it twice must give different blocks.
    const std::string full(117, 'x');
    auto a = key->encryptBlock(full);
    auto b = key->encryptBlock(full);
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    EXPECT_EQ(pair.decrypt(*a), full);
    EXPECT_EQ(pair.decrypt(*b), full);
    // An empty message is valid: it still makes a block, which decrypts to an empty string.
    EXPECT_EQ(pair.decrypt(*key->encryptBlock("")), "");

    sec::OSStatus status = 0;
    // One byte over the limit is refused with a status, neither cut short nor split into two
    // blocks.
    EXPECT_EQ(key->encryptBlock(std::string(118, 'x'), &status), std::nullopt);
    EXPECT_EQ(status, sec::errSecParam);
}

TEST_F(SecurityTest, OnlyRsaPublicKeysAreAccepted)
{
    EXPECT_EQ(sec::PublicKey::fromDER(""), nullptr);
    EXPECT_EQ(sec::PublicKey::fromDER("not a key"), nullptr);
    // The outer DER length promises more bytes than the 60 that are left, so parsing has to fail.
    EXPECT_EQ(sec::PublicKey::fromDER(KeyPair::rsa1024().spki.substr(0, 60)), nullptr);
    // This is a well-formed public key of another algorithm. It parses, so the refusal has to come
    // from a check of the key type.
    EVP_PKEY* ec = EVP_EC_gen("P-256");
    ASSERT_NE(ec, nullptr);
    unsigned char* buf = nullptr;
    int n = i2d_PUBKEY(ec, &buf);
    std::string der(reinterpret_cast<char*>(buf), static_cast<std::size_t>(n));
    OPENSSL_free(buf);
    EVP_PKEY_free(ec);
    EXPECT_EQ(sec::PublicKey::fromDER(der), nullptr);
}

// ---- base64 ----

TEST_F(SecurityTest, Base64Table)
{
    struct Case {
        std::string bytes;
        std::string text;
    };
    // Lengths 0 to 6 pass twice through each remainder of three, and so through no, two and one
    // padding characters. The last row reaches the end of the alphabet: FB FF 00 splits into the
    // 6-bit values 62, 63, 60 and 0, giving "+/8A". Its explicit length keeps the zero byte.
    for (const auto& c : std::vector<Case>{{"", ""},
                                           {"f", "Zg=="},
                                           {"fo", "Zm8="},
                                           {"foo", "Zm9v"},
                                           {"foob", "Zm9vYg=="},
                                           {"fooba", "Zm9vYmE="},
                                           {"foobar", "Zm9vYmFy"},
                                           {std::string("\xFB\xFF\x00", 3), "+/8A"}}) {
        EXPECT_EQ(sec::base64Encode(c.bytes), c.text);
        EXPECT_EQ(sec::base64Decode(c.text), c.bytes);
    }
    // 128 bytes of ciphertext are 172 characters; 256 are 344; never a line break.
    EXPECT_EQ(sec::base64Encode(std::string(128, '\x80')).size(), 172u);
    EXPECT_EQ(sec::base64Encode(std::string(256, '\x80')).find('\n'), std::string::npos);
}

TEST_F(SecurityTest, Base64DecodingSkipsCharactersOutsideTheAlphabet)
{
    // Line breaks are dropped before characters are grouped in fours, so a break may fall
    // anywhere.
    EXPECT_EQ(sec::base64Decode("Zm9v\r\nYmFy"), "foobar");
    EXPECT_EQ(sec::base64Decode(" Z m 9 v\tYg = = "), "foob");
    EXPECT_EQ(sec::base64Decode("Zm9vYg"), "foob"); // padding may be missing
    // The URL-safe characters '-' and '_' are skipped like other foreign ones, not mapped to '+'
    // and '/'. Only "Zm9v" is left to decode.
    EXPECT_EQ(sec::base64Decode("-Zm9v_*"), "foo");
    // A lone character carries 6 bits, too few for a byte, whereas the two left over in "Zm9vYg"
    // carry 12 and give one.
    EXPECT_EQ(sec::base64Decode("Zm9vY"), std::nullopt); // one character left over
    const auto& spki = KeyPair::rsa1024().spki;
    std::string wrapped = sec::base64Encode(spki);
    // Breaks the text into lines of 64. The step is 65 because each inserted newline takes a place
    // too: the first goes to index 64, the next to 129.
    for (std::size_t at = 64; at < wrapped.size(); at += 65)
        wrapped.insert(at, "\n");
    EXPECT_EQ(sec::base64Decode(wrapped), spki);
}

// ---- keychain ----

TEST_F(SecurityTest, GenericPasswordSurvivesARestart)
{
    sec::OSStatus status = 0;
    EXPECT_EQ(Keychain::password("com.plumgrove", "UUID", &status), std::nullopt);
    EXPECT_EQ(status, sec::errSecItemNotFound);

    EXPECT_EQ(Keychain::setPassword("com.plumgrove", "UUID", "A1B2C3D4-0000-4000-8000-000000000001"), sec::errSecSuccess);
    // The explicit length keeps the embedded zero byte, which must survive storage.
    EXPECT_EQ(Keychain::setPassword("com.plumgrove", "password", std::string("p\0w", 3)), sec::errSecSuccess);
    // The same account name under another service is a separate item; the deletion below must
    // leave it alone.
    EXPECT_EQ(Keychain::setPassword("other.service", "UUID", "other"), sec::errSecSuccess);

    // The store is read from disk on every call: what is there after a
    // restart is exactly what the file holds.
    const auto bytes = fnd::readFile(Keychain::storePath());
    ASSERT_TRUE(bytes);
    // With home pointing elsewhere the item is gone, and it returns when home is set back. A value
    // cached in memory would still be found here.
    fnd::Paths::setHome(home() / "elsewhere");
    EXPECT_EQ(Keychain::password("com.plumgrove", "UUID"), std::nullopt);
    fnd::Paths::setHome(home());
    EXPECT_EQ(Keychain::password("com.plumgrove", "UUID", &status), "A1B2C3D4-0000-4000-8000-000000000001");
    EXPECT_EQ(status, sec::errSecSuccess);
    EXPECT_EQ(Keychain::password("com.plumgrove", "password"), std::string("p\0w", 3));
    EXPECT_EQ(Keychain::password("other.service", "UUID"), "other");

    // Setting an existing item replaces it. An empty password counts as stored and reads back as
    // "", while a deleted one reads as nullopt.
    EXPECT_EQ(Keychain::setPassword("com.plumgrove", "UUID", ""), sec::errSecSuccess);
    EXPECT_EQ(Keychain::password("com.plumgrove", "UUID"), "");
    EXPECT_EQ(Keychain::deletePassword("com.plumgrove", "UUID"), sec::errSecSuccess);
    EXPECT_EQ(Keychain::deletePassword("com.plumgrove", "UUID"), sec::errSecItemNotFound);
    EXPECT_EQ(Keychain::password("com.plumgrove", "UUID"), std::nullopt);
    EXPECT_EQ(Keychain::password("other.service", "UUID"), "other");
}

TEST_F(SecurityTest, StoreIsPrivateAndHoldsNoClearSecrets)
{
    ASSERT_EQ(Keychain::setPassword("com.plumgrove", "token", "secret-token-value"), sec::errSecSuccess);
    struct stat st{};
    ASSERT_EQ(::stat(Keychain::storePath().c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds, leaving owner read and write
    // only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(Keychain::storePath().parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Not encryption, but the value is not greppable as plain text either.
    EXPECT_EQ(fnd::readFile(Keychain::storePath())->find("secret-token-value"), std::string::npos);
}

TEST_F(SecurityTest, FailedStoreWriteKeepsTheOldItems)
{
    ASSERT_EQ(Keychain::setPassword("com.plumgrove", "UUID", "old"), sec::errSecSuccess);
    // Fails writes to the store path alone; writes to other paths go through.
    fnd::setWriteFaultForTesting([](const std::filesystem::path& p) { return p == Keychain::storePath(); });
    // An EXPECT, so that a mismatch still reaches the next line, which lifts the fault before the
    // read.
    EXPECT_EQ(Keychain::setPassword("com.plumgrove", "UUID", "new"), sec::errSecIO);
    fnd::setWriteFaultForTesting(nullptr);
    EXPECT_EQ(Keychain::password("com.plumgrove", "UUID"), "old");
}

TEST_F(SecurityTest, DeeplyNestedStoreReadsAsNoItems)
{
    // Valid JSON nested 100000 levels deep. A recursive parser without a depth limit could run out
    // of stack here instead of returning.
    const std::string deep = R"({"passwords":[],"zz":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    std::filesystem::create_directories(Keychain::storePath().parent_path());
    ASSERT_TRUE(fnd::writeFileAtomically(Keychain::storePath(), deep));
    sec::OSStatus status = 0;
    EXPECT_EQ(Keychain::password("com.plumgrove", "UUID", &status), std::nullopt);
    EXPECT_EQ(status, sec::errSecItemNotFound);
    // The bad content must not block later writes: a new item can be stored and read back.
    EXPECT_EQ(Keychain::setPassword("com.plumgrove", "UUID", "new"), sec::errSecSuccess);
    EXPECT_EQ(Keychain::password("com.plumgrove", "UUID"), "new");
}

TEST_F(SecurityTest, KeyItemsByTagWithTheDuplicateStatus)
{
    const auto& pair = KeyPair::rsa1024();
    const std::string tag = "SZHQiuv_UtcVzq";
    EXPECT_EQ(Keychain::deleteKeys(tag), sec::errSecItemNotFound);
    sec::OSStatus status = 0;
    EXPECT_EQ(Keychain::copyPublicKey(tag, &status), nullptr);
    EXPECT_EQ(status, sec::errSecItemNotFound);

    EXPECT_EQ(Keychain::addKey(tag, pair.pkcs1), sec::errSecSuccess);
    // Unlike setPassword, addKey does not replace: a tag in use is refused, which is why callers
    // delete first.
    EXPECT_EQ(Keychain::addKey(tag, "other bytes"), sec::errSecDuplicateItem);
    EXPECT_EQ(Keychain::keyData(tag), pair.pkcs1); // the duplicate left it as it was
    // addKey stores bytes without checking that they form a key. That question comes up only in
    // copyPublicKey.
    EXPECT_EQ(Keychain::addKey("another tag", "x"), sec::errSecSuccess);

    // Look-up by tag gives a working key reference.
    auto key = Keychain::copyPublicKey(tag, &status);
    ASSERT_TRUE(key);
    EXPECT_EQ(status, sec::errSecSuccess);
    EXPECT_EQ(pair.decrypt(*key->encryptBlock("hello")), "hello");

    // Delete, then add again: the import sequence a caller runs each time.
    EXPECT_EQ(Keychain::deleteKeys(tag), sec::errSecSuccess);
    EXPECT_EQ(Keychain::keyData(tag), std::nullopt);
    EXPECT_EQ(Keychain::addKey(tag, pair.spki), sec::errSecSuccess);
    EXPECT_TRUE(Keychain::copyPublicKey(tag));
    EXPECT_EQ(Keychain::keyData("another tag"), "x");

    // Bytes that are no key: stored, but no reference.
    EXPECT_EQ(Keychain::copyPublicKey("another tag", &status), nullptr);
    // Differs from errSecItemNotFound, so a caller can tell a bad key from an absent one.
    EXPECT_EQ(status, sec::errSecDecode);
}

} // namespace

namespace {

// A store that cannot be read is kept beside the new one, never overwritten.
TEST_F(SecurityTest, AnUnreadableStoreIsSetAsideAndLogged)
{
    // Static so that the sink lambda can use it without a capture, and so that it outlives a test
    // that returns early with the sink still set. It therefore needs clearing on entry.
    static std::vector<std::string> lines;
    lines.clear();
    fnd::setLogSink([](fnd::LogLevel, std::string_view line) { lines.emplace_back(line); });
    // The last one is a store past its bound of 1 MiB, which is never read whole.
    const std::string broken[] = {"{\"passwords\": [{\"service\": \"com.plumgrove\", \"acc", "", "[]",
                                  R"({"passwords": {"service": "com.plumgrove"}})",
                                  R"({"passwords": []})" + std::string(std::size_t{1} << 20, ' ')};
    // In order: JSON cut off midway, an empty file, a top level that is no object, "passwords"
    // that is no array, and a store that is valid apart from its size, 17 bytes plus 1 MiB of
    // spaces.
    for (const std::string& bytes : broken) {
        SCOPED_TRACE(bytes.substr(0, 60));
        std::error_code ec;
        // Removes the whole directory, so that the file set aside in the previous round is not
        // counted in this one.
        std::filesystem::remove_all(Keychain::storePath().parent_path(), ec);
        ASSERT_TRUE(fnd::writeFileAtomically(Keychain::storePath(), bytes, 0600));
        lines.clear();

        EXPECT_EQ(Keychain::password("com.plumgrove", "UUID"), std::nullopt);
        EXPECT_EQ(Keychain::setPassword("com.plumgrove", "UUID", "new"), sec::errSecSuccess);
        EXPECT_EQ(Keychain::password("com.plumgrove", "UUID"), "new");

        std::vector<std::filesystem::path> aside;
        for (const auto& entry : std::filesystem::directory_iterator(Keychain::storePath().parent_path()))
            if (entry.path().filename().string().starts_with("keychain.json.unreadable-"))
                aside.push_back(entry.path());
        // One file after three keychain calls: the bad store is moved once, and the new store that
        // replaces it is not set aside in turn.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(fnd::readFile(aside.front()), bytes);
        ASSERT_EQ(lines.size(), 1u);
        // The single log line has to name the file set aside, so that its contents can be found
        // again.
        EXPECT_NE(lines.front().find(aside.front().filename().string()), std::string::npos) << lines.front();
    }
    fnd::setLogSink(nullptr);
}

} // namespace
