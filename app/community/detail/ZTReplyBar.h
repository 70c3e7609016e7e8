#pragma once

#include <memory>
#include <optional>
#include <string>

namespace ui {
class View;
}

// The reply bar as the topic's controls open it: shown, with its input
// focused (the keyboard comes up), after the input got `text` when one is
// given ("@nick " for a reply to a floor).
class ZTReplyBar {
public:
    virtual ~ZTReplyBar() = default;
    virtual void openForReply(const std::optional<std::string>& text) = 0;
    // The control that opened the bar last, kept weakly.
    virtual void setParentView(const std::shared_ptr<ui::View>& view) { parentView_ = view; }
    std::shared_ptr<ui::View> parentView() const { return parentView_.lock(); }

private:
    std::weak_ptr<ui::View> parentView_;
};
