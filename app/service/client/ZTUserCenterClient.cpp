/*
 * Builds the account, password reset and feedback requests and hands them to the request wrappers,
 * passing both callbacks through without judging a reply's code. Changes to an account and the
 * bind and unbind calls go through postEncrypted; the two reset calls go through postSigned, which
 * first needs a signature of the fields. Feedback and its images are posted directly to addresses
 * built by severExchangeForRequest.
 */
#include "app/service/client/ZTUserCenterClient.h"

#include "app/service/ZTConfig.h"
#include "app/service/request/ZTBaseRequest.h"
#include "app/service/request/ZTRequestSerializer.h"
#include "app/shell/kit/RWRSA.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/JsonUtil.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Image.h"

namespace {

using Reply = ZTUserCenterClient::Reply;
using Failure = ZTUserCenterClient::Failure;

// An encrypted account POST of the fields followed by the common parameters.
void postEncrypted(std::string_view path, fnd::Json parameters, Reply success, Failure failure)
{
    // Added after the call's own fields and before the request is made, so callers of
    // postEncrypted pass their own fields only.
    ZTBaseClient::parametersManager(parameters);
    ZTBaseRequest::requestForPostWithParameters(&parameters, path, false, false, std::move(success),
                                                std::move(failure));
}

// A reset call: "version", the common parameters and the signature of the
// fields, form-encoded. Without a signature nothing is sent.
void postSigned(std::string_view path, const fnd::Json& fields, Reply success, Failure failure)
{
    // The signature covers the fields alone, not the version or the common parameters, so it is
    // made before either exists.
    auto sign = ZTUserCenterClient::signatureOf(fields);
    if (!sign) {
        // Queued on the main run loop instead of called here, so the caller does not get its
        // failure from inside its own request call. The lambda owns the callback, and success is
        // dropped uncalled.
        fnd::RunLoop::main().post([failure = std::move(failure)] {
            if (failure)
                failure(ZTRequestSerializer::encryptionFailedError());
        });
        return;
    }
    fnd::Json parameters = fnd::Json::object();
    parameters["version"] = std::string(ZTUserCenterClient::kResetVersion);
    ZTBaseClient::parametersManager(parameters);
    // The fields are not added beside the signature: for a code request the phone travels only
    // within "sign", next to "version" and the common parameters.
    parameters["sign"] = std::move(*sign);
    ZTBaseRequest::cmslongRequestForPostWithParameters(&parameters, path, false, false, std::move(success),
                                                       std::move(failure));
}

// Copies each value into the object, so the callers' views need to last only until this returns.
// An empty value stays as an empty text under its key, and a key given twice keeps the later
// value.
fnd::Json fieldsOf(std::initializer_list<std::pair<const char*, std::string_view>> pairs)
{
    fnd::Json fields = fnd::Json::object();
    for (const auto& [key, value] : pairs)
        fields[key] = std::string(value);
    return fields;
}

} // namespace

// The signature is the fields' indented JSON text encrypted with the configured RSA public key.
// Spacing and line breaks are part of what is encrypted, so a change of JSON writer changes the
// content signed. No value means the encryption failed, and postSigned then stops.
std::optional<std::string> ZTUserCenterClient::signatureOf(const fnd::Json& fields)
{
    return RWRSA::encryptString(fnd::writeJsonPretty(fields), ZTConfig::rsaPublicKey());
}

// The member pointer picks the userCenter entry of each row in the shared statistics table; the
// reply is passed on unchecked, null included.
ZTRequestStats ZTUserCenterClient::requestStats(const fnd::Json* reply)
{
    return ZTReplyStats(reply, &ZTRequestStatsRow::userCenter);
}

// The old password comes before the new one in the arguments, and the new one is sent as plain
// "password". Both are text views, so swapped arguments would still compile.
void ZTUserCenterClient::requestForEditUserpasswordAccess_token(std::string_view accessToken,
                                                                std::string_view oldPassword,
                                                                std::string_view password, Reply success,
                                                                Failure failure)
{
    postEncrypted(kSetPasswordPath,
                  fieldsOf({{"access_token", accessToken}, {"password", password}, {"old_password", oldPassword}}),
                  std::move(success), std::move(failure));
}

void ZTUserCenterClient::requestForEditUserNickNameAccess_token(std::string_view accessToken,
                                                                std::string_view newNickName, Reply success,
                                                                Failure failure)
{
    postEncrypted(kSetNicknamePath, fieldsOf({{"access_token", accessToken}, {"nickname", newNickName}}),
                  std::move(success), std::move(failure));
}

void ZTUserCenterClient::requestForEditUserAccountAccess_token(std::string_view accessToken,
                                                               std::string_view userName, Reply success,
                                                               Failure failure)
{
    postEncrypted(kSetUsernamePath, fieldsOf({{"access_token", accessToken}, {"username", userName}}),
                  std::move(success), std::move(failure));
}

void ZTUserCenterClient::requestForLockSenderAuthCodePhoneNumber(std::string_view phone, Reply success,
                                                                 Failure failure)
{
    postEncrypted(kBindSMSPath, fieldsOf({{"mobile", phone}}), std::move(success), std::move(failure));
}

void ZTUserCenterClient::requestForUnLockSenderAuthCodePhoneNumber(std::string_view phone, Reply success,
                                                                   Failure failure)
{
    postEncrypted(kUnbindSMSPath, fieldsOf({{"mobile", phone}}), std::move(success), std::move(failure));
}

// Here the phone comes before the access token, unlike the other calls that take a token first;
// the compiler cannot catch a swap.
void ZTUserCenterClient::requestForLockPhoneNumber(std::string_view phone, std::string_view accessToken,
                                                   std::string_view authCode, Reply success, Failure failure)
{
    postEncrypted(kBindPhonePath,
                  fieldsOf({{"access_token", accessToken}, {"mobile", phone}, {"verify_code", authCode}}),
                  std::move(success), std::move(failure));
}

// No phone is sent: the request carries just the token and the code besides the common parameters.
void ZTUserCenterClient::requestForUnLockAccess_token(std::string_view accessToken, std::string_view verifyCode,
                                                      Reply success, Failure failure)
{
    postEncrypted(kUnbindPhonePath, fieldsOf({{"access_token", accessToken}, {"verify_code", verifyCode}}),
                  std::move(success), std::move(failure));
}

// The reset calls name the number "phone", where the bind and unbind calls use "mobile"; the keys
// are not interchangeable.
void ZTUserCenterClient::requestForForgetPwdSenderAuthCodePhoneNumber(std::string_view phone, Reply success,
                                                                      Failure failure)
{
    postSigned(kResetSMSPath, fieldsOf({{"phone", phone}}), std::move(success), std::move(failure));
}

void ZTUserCenterClient::requestForSetPasswordWithVerifyCode(std::string_view verifyCode, std::string_view phone,
                                                             std::string_view password, Reply success,
                                                             Failure failure)
{
    postSigned(kResetPasswordPath, fieldsOf({{"phone", phone}, {"password", password}, {"verify_code", verifyCode}}),
               std::move(success), std::move(failure));
}

void ZTUserCenterClient::requestForSuggestUserID(std::string_view userId, std::string_view description,
                                                 const std::optional<std::vector<std::string>>& filePaths,
                                                 Reply success, Failure failure)
{
    fnd::Json parameters = fieldsOf({{"id", userId}, {"description", description}});
    // Without paths the "pics" key is left out entirely, while a given but empty list is sent as
    // an empty array.
    if (filePaths)
        parameters["pics"] = *filePaths;
    parametersManager(parameters);
    // The address is built with an empty parameter object, so the user id, description and
    // pictures go in the posted parameters and not through the address builder.
    ZTBaseRequest::cmsRequestForPostWithRequestURL(severExchangeForRequest(kFeedbackQuery, fnd::Json::object()),
                                                   &parameters, false, false, std::move(success),
                                                   std::move(failure));
}

void ZTUserCenterClient::requestForUpImagesUserID(std::string_view userId, std::string_view /*upload*/,
                                                  const std::vector<ui::Image>& images, Reply success,
                                                  Failure failure)
{
    // Only the id accompanies the images: unlike the feedback text, this call does not add the
    // common parameters. The upload argument is ignored, and an empty image list is passed on as
    // it is.
    const fnd::Json parameters = fieldsOf({{"id", userId}});
    ZTBaseRequest::cmsRequestForUpLoadImage(images, severExchangeForRequest(kFeedbackUploadQuery, fnd::Json::object()),
                                            &parameters, std::move(success), std::move(failure));
}
