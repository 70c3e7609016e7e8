/*
 * Builds requests in three forms: encrypted JSON for a POST through requestWithMethod,
 * form-encoded text for its other methods and for the form builders, and multipart for files. The
 * parameters become text first, and the shared base serializer then puts that text on the request.
 * Only the encrypted form can fail, so only it returns an optional and fills an error.
 * Constructing a serializer also sets the client identity that the network layer uses outside this
 * class.
 */
#include "app/service/request/ZTRequestSerializer.h"

#include "app/service/ZTConfig.h"
#include "app/shell/kit/RWRSA.h"
#include "app/shell/kit/UIDevice+ZTDevice.h"
#include "app/shell/kit/ZTDeviceInfo.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/JsonUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Screen.h"

// Callers make a serializer for each request, so language, version and device values are read
// afresh each time. The identity is moved away in the last step, so the headers that need it must
// be set before that.
ZTRequestSerializer::ZTRequestSerializer()
{
    net::ClientIdentity identity;
    identity.preferredLanguages = fnd::UserDefaults::standard().stringArray("AppleLanguages");
    identity.executableName = fnd::Bundle::main().infoString("CFBundleExecutable").value_or("plumgrove");
    identity.shortVersion = ZTDeviceInfo::clientVersion();
    identity.deviceModel = ZTDevice::model();
    identity.systemVersion = ZTDevice::systemVersion();
    identity.screenScale = ui::Screen::main().scale();
    base_.setDefaultHeader("Accept-Language", net::acceptLanguageHeader(identity.preferredLanguages));
    base_.setDefaultHeader("User-Agent", net::defaultUserAgent(identity));
    // The platform's own requests (pictures) go out as the application too.
    net::setClientIdentity(std::move(identity));
}

std::vector<std::string> ZTRequestSerializer::bodyPieces(std::string_view text)
{
    // RSA takes only a limited amount of data at once, so a long text is cut first. The cut counts
    // UTF-16 units, not bytes: a Chinese character is usually one unit but three bytes in UTF-8,
    // which matters when changing the piece size.
    return fnd::cutUtf16(text, kPieceUnits);
}

std::optional<std::string> ZTRequestSerializer::encryptedBody(std::string_view text)
{
    return encryptedBody(text, ZTConfig::rsaPublicKey());
}

// Encrypts each piece on its own and joins the results in the order of the text. Three pieces P1,
// P2 and P3 give E1, separator, E2, separator, E3; a reader must split at the separator before
// decrypting.
std::optional<std::string> ZTRequestSerializer::encryptedBody(std::string_view text, std::string_view publicKey)
{
    std::string body;
    const auto pieces = bodyPieces(text);
    // Without pieces the loop would return an empty body, so the text is encrypted as it is.
    if (pieces.empty())
        return RWRSA::encryptString(text, publicKey);
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        auto encrypted = RWRSA::encryptString(pieces[k], publicKey);
        // One failed piece discards the whole body, so a partly encrypted text is never returned.
        if (!encrypted)
            return std::nullopt;
        // The separator goes before every piece but the first, so a single piece carries none.
        if (k > 0)
            body += kPieceSeparator;
        body += *encrypted;
    }
    return body;
}

fnd::Error ZTRequestSerializer::encryptionFailedError()
{
    return fnd::Error{std::string(kErrorDomain), kErrorEncryptionFailed, "the request could not be encrypted"};
}

std::optional<net::Request> ZTRequestSerializer::requestWithMethod(const std::string& method, const std::string& url,
                                                                   const fnd::Json* parameters,
                                                                   fnd::Error* error) const
{
    net::Request request;
    request.method = method;
    request.url = url;
    // Takes the base serializer's timeout; the form builders set their own.
    request.timeoutInterval = base_.timeoutInterval;
    return requestBySerializingRequest(std::move(request), parameters, error);
}

std::optional<net::Request> ZTRequestSerializer::requestBySerializingRequest(net::Request request,
                                                                             const fnd::Json* parameters,
                                                                             fnd::Error* error) const
{
    std::optional<std::string> text;
    // Without parameters text stays unset, and a POST then needs no key and cannot fail.
    if (parameters) {
        // The comparison is exact: only "POST" in capitals is encrypted, and any other spelling or
        // verb is form-encoded.
        if (request.method == "POST") {
            const std::string key = ZTConfig::rsaPublicKey();
            // Tested apart from the encryption so that the caller can tell a missing setting from
            // a failed encryption by the error code. The log names the redacted address and not
            // the parameters.
            if (key.empty()) {
                fnd::logWarning("no RSA public key: a request to " + fnd::redactURL(request.url) + " was not sent");
                if (error)
                    *error = fnd::Error{std::string(kErrorDomain), kErrorNoPublicKey,
                                        "no RSA public key is configured (setting rsa_public_key)"};
                return std::nullopt;
            }
            // The indented JSON text is what gets cut and encrypted, so its line breaks and spaces
            // count towards the pieces. The key read above is passed on, so the key tested is the
            // key used.
            text = encryptedBody(fnd::writeJsonPretty(*parameters), key);
            if (!text) {
                if (error)
                    *error = encryptionFailedError();
                return std::nullopt;
            }
        } else {
            text = net::formEncode(*parameters);
        }
    }
    base_.applySerializedText(request, text);
    return request;
}

// Form-encodes whatever the method is, so a POST through here is not encrypted and needs no public
// key.
net::Request ZTRequestSerializer::comunityRequestBySerializingRequest(net::Request request,
                                                                      const fnd::Json* parameters) const
{
    std::optional<std::string> text;
    if (parameters)
        text = net::formEncode(*parameters);
    base_.applySerializedText(request, text);
    return request;
}

net::Request ZTRequestSerializer::cmsRequestBySerializingRequest(net::Request request,
                                                                 const fnd::Json* parameters) const
{
    // Content requests are built exactly as community ones; a change to the community builder
    // changes both.
    return comunityRequestBySerializingRequest(std::move(request), parameters);
}

namespace {
net::Request formRequest(const std::string& method, const std::string& url)
{
    net::Request request;
    request.method = method;
    request.url = url;
    // Replaces the base serializer's timeout for both form builders.
    request.timeoutInterval = ZTRequestSerializer::kFormTimeoutInterval;
    return request;
}
} // namespace

net::Request ZTRequestSerializer::comunityRequestWithMethod(const std::string& method, const std::string& url,
                                                            const fnd::Json* parameters) const
{
    return comunityRequestBySerializingRequest(formRequest(method, url), parameters);
}

net::Request ZTRequestSerializer::cmsRequestWithMethod(const std::string& method, const std::string& url,
                                                       const fnd::Json* parameters) const
{
    return cmsRequestBySerializingRequest(formRequest(method, url), parameters);
}

net::Request ZTRequestSerializer::multipartRequest(const std::string& url, const fnd::Json* parameters,
                                                   const std::vector<net::FormFile>& files) const
{
    // The parameters go to the base serializer as they are, without the RSA step, and the method
    // is fixed to POST.
    return base_.multipartRequest("POST", url, parameters, files);
}
