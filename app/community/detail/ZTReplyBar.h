#pragma once

#include <optional>
#include <string>

// The reply bar as the topic's controls open it: shown, with its input
// focused (the keyboard comes up), after the input got `text` when one is
// given ("@nick " for a reply to a floor).
class ZTReplyBar {
public:
    virtual ~ZTReplyBar() = default;
    virtual void openForReply(const std::optional<std::string>& text) = 0;
};
