/*
 * Sends a report and a text feedback to the community service and sorts the reply into success or
 * failure. The two differ in who judges the reply: a report's code is judged here and its outcome
 * shown as a toast, while feedback is only checked for being an object and its code is left to the
 * caller.
 */
#include "app/service/client/ZTSystemClient.h"

#include "app/service/client/ZTCommunityPaths.h"
#include "app/service/client/ZTCommunityReply.h"
#include "app/service/entity/ZTBaseEntity.h"
#include "app/service/request/ZTBaseRequest.h"
#include "app/shell/kit/Tools.h"
#include "app/service/request/ReplyRecord.h"
#include "platform/foundation/JsonFull.h"

void ZTSystemClient::requestForReportType(const OptionalText& type, const OptionalText& object,
                                          const OptionalText& reason, const OptionalText& description,
                                          std::function<void(std::shared_ptr<ZTBaseEntity>)> success,
                                          Failure failure)
{
    fnd::Json parameters = fnd::Json::object();
    if (type)
        parameters["object_type"] = *type;
    if (object)
        parameters["object_id"] = *object;
    if (description)
        parameters["description"] = *description;
    if (reason)
        parameters["reason"] = *reason;
    Tools::showRequestHud();
    // A second copy is needed because the reply lambda takes failure by move: that one serves
    // refusals, this one goes to the wrapper for its own errors.
    auto onFailure = failure;
    ZTBaseRequest::communityRequestForGetWithParameters(
        &parameters, ZTCommunityPath::kReport, false, false,
        [success = std::move(success), failure = std::move(failure)](net::JsonValue reply) {
            if (!ZTCommunityReply::isAccepted(reply.get())) {
                // Without a message the toast only takes the loading message away.
                Tools::showToastWithMessage(ZTCommunityReply::message(reply.get()).value_or(""));
                if (failure)
                    failure(ZTCommunityReply::refusal(reply.get()));
                return;
            }
            Tools::showToastWithMessage(kReportedText);
            if (success)
                success(replyRecord<ZTBaseEntity>(reply));
        },
        std::move(onFailure), ZTBaseRequest::Effect::Change);
}

// A refusal with a non-zero code still reaches success as long as the reply is an object, so the
// caller must read the code before treating the feedback as accepted.
void ZTSystemClient::requestForFeedback(const std::string& content, std::function<void(const fnd::Json&)> success,
                                        Failure failure)
{
    fnd::Json parameters = fnd::Json::object();
    parameters["content"] = content;
    auto onFailure = failure;
    ZTBaseRequest::communityRequestForPostWithParameters(
        &parameters, ZTCommunityPath::kFeedbackSubmit, false, false,
        [success = std::move(success), failure = std::move(failure)](net::JsonValue reply) {
            // A reply that is no object fails like one that does not parse:
            // the caller always hears back.
            if (!reply || !reply->is_object()) {
                if (failure)
                    failure(fnd::Error{std::string(net::kJSONErrorDomain), net::kErrorInvalidJSON, ""});
                return;
            }
            // The callback gets a reference into the reply held by this lambda; one that needs it
            // after returning must copy it.
            if (success)
                success(*reply);
        },
        std::move(onFailure));
}
