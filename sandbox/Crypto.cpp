/*
 * Makes RSA key pairs with OpenSSL, runs PKCS#1 v1.5 over input longer than one block, and
 * converts bytes to and from base64. generate() fills in the key and its encoded public half
 * before handing the pair out, and the const methods only read them. encrypt() and decrypt() share
 * one loop and differ in how much input each piece takes.
 */
#include "sandbox/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace sandbox {

struct KeyPair::Key {
    EVP_PKEY* pkey = nullptr;
    ~Key() { EVP_PKEY_free(pkey); }
};

// Defined here because destroying key_ needs Key to be a complete type, which the header only
// declares.
KeyPair::~KeyPair() = default;

std::unique_ptr<KeyPair> KeyPair::generate(int bits)
{
    EVP_PKEY* pkey = EVP_RSA_gen(static_cast<unsigned>(bits));
    if (!pkey)
        return nullptr;
    std::unique_ptr<KeyPair> pair(new KeyPair());
    pair->key_ = std::make_unique<Key>();
    // The pair owns the key from here on, so the early return below frees it too.
    pair->key_->pkey = pkey;
    unsigned char* der = nullptr;
    // Given a null pointer, i2d_PUBKEY allocates the buffer itself, which is why it is released
    // with OPENSSL_free after encoding.
    int len = i2d_PUBKEY(pkey, &der);
    if (len <= 0)
        return nullptr;
    pair->publicKeyBase64_ = base64Encode(std::string_view(reinterpret_cast<const char*>(der), static_cast<std::size_t>(len)));
    OPENSSL_free(der);
    return pair;
}

std::shared_ptr<KeyPair> KeyPair::processKey(int bits)
{
    static std::mutex mutex;
    static std::map<int, std::shared_ptr<KeyPair>> keys;
    // Held through generation, so threads asking for the same size at once get one key. A failed
    // generation leaves a null entry, and the next call tries again.
    std::lock_guard lock(mutex);
    auto& key = keys[bits];
    if (!key)
        key = generate(bits);
    return key;
}

int KeyPair::blockSize() const { return EVP_PKEY_get_size(key_->pkey); }

namespace {

using PKeyOperation = int (*)(EVP_PKEY_CTX*, unsigned char*, std::size_t*, const unsigned char*, std::size_t);

// Runs a PKCS#1 v1.5 operation over `input` in pieces of at most `step`
// bytes, joining what each piece gives; none when any piece fails.
std::optional<std::string> pkcs1Pieces(EVP_PKEY* pkey, int (*init)(EVP_PKEY_CTX*), PKeyOperation operation,
                                       std::string_view input, std::size_t step, std::size_t block)
{
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new(pkey, nullptr),
                                                                    &EVP_PKEY_CTX_free);
    if (!ctx || init(ctx.get()) <= 0 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0)
        return std::nullopt;
    std::string out;
    std::string buf(block, '\0');
    for (std::size_t off = 0; off < input.size(); off += step) {
        const std::size_t n = std::min(step, input.size() - off);
        // Reset for each piece: the call takes the buffer's room in outLen and overwrites it with
        // the bytes written.
        std::size_t outLen = buf.size();
        if (operation(ctx.get(), reinterpret_cast<unsigned char*>(buf.data()), &outLen,
                      reinterpret_cast<const unsigned char*>(input.data() + off), n) <= 0)
            return std::nullopt;
        out.append(buf.data(), outLen);
    }
    return out;
}

} // namespace

std::optional<std::string> KeyPair::decrypt(std::string_view ciphertext) const
{
    const auto block = static_cast<std::size_t>(blockSize());
    // Without this check empty input would skip the loop and come back as a successful empty
    // string.
    if (ciphertext.empty() || ciphertext.size() % block != 0)
        return std::nullopt;
    return pkcs1Pieces(key_->pkey, EVP_PKEY_decrypt_init, EVP_PKEY_decrypt, ciphertext, block, block);
}

std::optional<std::string> KeyPair::encrypt(std::string_view plain) const
{
    const auto block = static_cast<std::size_t>(blockSize());
    // The padding takes at least 11 bytes of a block. With a 2048-bit key a block is 256 bytes, so
    // 300 bytes go as 245 and 55 and give 512 bytes.
    return pkcs1Pieces(key_->pkey, EVP_PKEY_encrypt_init, EVP_PKEY_encrypt, plain, block - 11, block);
}

std::string base64Encode(std::string_view bytes)
{
    // One byte more than the text, for the terminating NUL EVP_EncodeBlock writes: 4 bytes need 8
    // characters, so 9 here, and the resize below drops the last.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::optional<std::string> base64Decode(std::string_view text)
{
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            char c = text[i + static_cast<std::size_t>(k)];
            // Padding counts only in the last two places of the final group; an "=" anywhere else
            // falls through and is refused.
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                v[k] = 0;
                ++pad;
                continue;
            }
            if (pad > 0)
                return std::nullopt; // data after padding
            v[k] = value(c);
            if (v[k] < 0)
                return std::nullopt;
        }
        // Four 6-bit values make three bytes, less one for each pad: "TQ==" gives 19 and 16, so
        // 0x4D0000, and only "M" is kept.
        unsigned triple = (static_cast<unsigned>(v[0]) << 18) | (static_cast<unsigned>(v[1]) << 12) |
                          (static_cast<unsigned>(v[2]) << 6) | static_cast<unsigned>(v[3]);
        out += static_cast<char>((triple >> 16) & 0xFF);
        if (pad < 2)
            out += static_cast<char>((triple >> 8) & 0xFF);
        if (pad < 1)
            out += static_cast<char>(triple & 0xFF);
    }
    return out;
}

} // namespace sandbox
