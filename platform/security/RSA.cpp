/*
 * Parses DER bytes into an OpenSSL RSA key and encrypts single blocks with it. fromDER() is the
 * one place that builds a PublicKey, so its checks give the other methods a non-null RSA key in
 * impl_. encryptBlock() sets up its own cipher context for each call.
 */
#include "platform/security/RSA.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

namespace sec {

struct PublicKey::Impl {
    EVP_PKEY* key = nullptr;
    // EVP_PKEY_free accepts null, so an Impl whose parsing failed can be destroyed too.
    ~Impl() { EVP_PKEY_free(key); }
};

PublicKey::PublicKey(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PublicKey::~PublicKey() = default;

std::shared_ptr<PublicKey> PublicKey::fromDER(std::string_view der)
{
    if (der.empty())
        return nullptr;
    auto impl = std::make_unique<Impl>();
    const auto* p = reinterpret_cast<const unsigned char*>(der.data());
    const long len = static_cast<long>(der.size());
    impl->key = d2i_PUBKEY(nullptr, &p, len);
    if (!impl->key) {
        // The d2i functions may advance the pointer they are given, so the second format starts
        // again at the first byte.
        p = reinterpret_cast<const unsigned char*>(der.data());
        impl->key = d2i_PublicKey(EVP_PKEY_RSA, nullptr, &p, len);
    }
    // A failed first attempt leaves errors on the thread's queue; nobody else should read them.
    ERR_clear_error();
    // A SubjectPublicKeyInfo can also hold another algorithm, such as EC; that key is freed with
    // impl.
    if (!impl->key || EVP_PKEY_get_base_id(impl->key) != EVP_PKEY_RSA)
        return nullptr;
    return std::shared_ptr<PublicKey>(new PublicKey(std::move(impl)));
}

std::size_t PublicKey::blockSize() const { return static_cast<std::size_t>(EVP_PKEY_get_size(impl_->key)); }

std::optional<std::string> PublicKey::encryptBlock(std::string_view plain, OSStatus* status) const
{
    auto fail = [&](OSStatus s) -> std::optional<std::string> {
        if (status)
            *status = s;
        return std::nullopt;
    };
    // The block size is tested first because maxPlainBlock() subtracts 11 from an unsigned value,
    // which would wrap. A 128-byte modulus takes up to 117 bytes.
    if (blockSize() < 11 || plain.size() > maxPlainBlock())
        return fail(errSecParam);
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, impl_->key, nullptr),
                                                                   &EVP_PKEY_CTX_free);
    if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) <= 0 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0)
        return fail(errSecInternalComponent);
    std::string out(blockSize(), '\0');
    std::size_t outLen = out.size();
    if (EVP_PKEY_encrypt(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &outLen,
                         reinterpret_cast<const unsigned char*>(plain.data()), plain.size()) <= 0)
        return fail(errSecInternalComponent);
    out.resize(outLen);
    if (status)
        *status = errSecSuccess;
    return out;
}

} // namespace sec
