#pragma once

// The request builder of the three services:
// - the standard builder: parameters as a query for GET, HEAD and DELETE, and
//   for POST the parameters' pretty JSON, cut into pieces of at most 88
//   UTF-16 units (never inside a character), each RSA-encrypted and written
//   in base64, joined by "|", sent bare under a form content type;
// - the community and content builders: form encoding for every method and
//   a 15-second time-out.
// Default headers: Accept-Language from the preferred languages and the
// client's default User-Agent.

#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"
#include "platform/net/Request.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ZTRequestSerializer {
public:
    static constexpr std::size_t kPieceUnits = 88;
    static constexpr double kFormTimeoutInterval = 15.0;
    static constexpr std::string_view kPieceSeparator = "|";

    // The failure of a body that could not be encrypted; nothing is sent.
    static constexpr std::string_view kErrorDomain = "ZTRequestSerializer";
    static constexpr long kErrorEncryptionFailed = 1;
    static fnd::Error encryptionFailedError();
    // No public key is configured (the setting "rsa_public_key" is empty).
    static constexpr long kErrorNoPublicKey = 2;

    ZTRequestSerializer();

    // ---- The standard builder ----
    // None (with `error`) when a POST body cannot be encrypted.
    std::optional<net::Request> requestWithMethod(const std::string& method, const std::string& url,
                                                  const fnd::Json* parameters, fnd::Error* error = nullptr) const;
    std::optional<net::Request> requestBySerializingRequest(net::Request request, const fnd::Json* parameters,
                                                            fnd::Error* error = nullptr) const;

    // ---- The form builders (15 s) ----
    net::Request comunityRequestWithMethod(const std::string& method, const std::string& url,
                                           const fnd::Json* parameters) const;
    net::Request cmsRequestWithMethod(const std::string& method, const std::string& url,
                                      const fnd::Json* parameters) const;
    net::Request comunityRequestBySerializingRequest(net::Request request, const fnd::Json* parameters) const;
    net::Request cmsRequestBySerializingRequest(net::Request request, const fnd::Json* parameters) const;

    // A multipart body: the standard builder without parameters, then the
    // parameters as text fields and the files.
    net::Request multipartRequest(const std::string& url, const fnd::Json* parameters,
                                  const std::vector<net::FormFile>& files) const;

    const net::HeaderList& defaultHeaders() const { return base_.defaultHeaders(); }

    // The encrypted body of a text with the configured public key: pieces
    // joined by "|". None when any piece fails.
    static std::optional<std::string> encryptedBody(std::string_view text);
    // The same with a given key.
    static std::optional<std::string> encryptedBody(std::string_view text, std::string_view publicKey);
    // The pieces a text is encrypted in.
    static std::vector<std::string> bodyPieces(std::string_view text);

private:
    net::RequestSerializer base_;
};
