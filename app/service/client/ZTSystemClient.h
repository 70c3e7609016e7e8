#pragma once

// The community service's client for reports and text feedback. Class-level
// operations only; no common parameters, no indicator of the wrappers.
//
// Who shows a refusal: this client. A refused change's text is already shown
// as a toast when the failure callback runs; the screen must not show it
// again.

#include "app/service/request/ZTBaseClient.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct ZTBaseEntity;

class ZTSystemClient : public ZTBaseClient {
public:
    ZTSystemClient() = delete;

    using Failure = std::function<void(const fnd::Error&)>;
    using OptionalText = std::optional<std::string>;

    static constexpr std::string_view kReportedText = "举报成功";
    // What the topic screen reports.
    static constexpr std::string_view kTopicObjectType = "topic";

    // GET "report/report" with "object_type", "object_id", "description" and
    // "reason", each when given; shows the loading message. A reply with code
    // 0 toasts "举报成功" and hands over the reply as a record; a refusal
    // toasts the reply's message and goes to failure with an error of
    // ZTCommunityReply::kRefusedDomain.
    static void requestForReportType(const OptionalText& type, const OptionalText& object,
                                     const OptionalText& reason, const OptionalText& description,
                                     std::function<void(std::shared_ptr<ZTBaseEntity>)> success, Failure failure);
    // POST "feedback/submit" with "content". Success gets the reply when it is
    // a dictionary (the caller judges its "code"); any other reply calls
    // neither callback.
    static void requestForFeedback(const std::string& content, std::function<void(const fnd::Json&)> success,
                                   Failure failure);
};
