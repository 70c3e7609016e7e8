#pragma once

#include "app/shell/views/NoHighlightButton.h"

#include "platform/foundation/NotificationCenter.h"

#include <memory>
#include <string_view>

struct ZTTopicEntity;

// A topic's like button with its like count. A touch shows the change at
// once in the topic record and on every button showing the same record
// ("LikeBtnKey"); a like the server does not take is taken back the same
// way. While the record's request runs, its buttons take no touch.
class ZTLikeBtn : public NoHighlightButton {
public:
    // Posted with the topic record as object after its like state changed.
    static constexpr std::string_view kLikeBtnKey = "LikeBtnKey";
    static constexpr std::string_view kImage = "zt_topic_toolbar_praise_new";
    static constexpr std::string_view kSelectedImage = "zt_topic_toolbar_praise_s_new";
    static constexpr std::string_view kTitleColor = "a0a0a0";
    static constexpr std::string_view kSelectedTitleColor = "f7943d";
    static constexpr double kFontSize = 12;

    using NoHighlightButton::NoHighlightButton;
    static std::shared_ptr<ZTLikeBtn> likeBtnWithFrame(const ui::Rect& frame);
    const char* className() const override { return "ZTLikeBtn"; }

    // Keeps the topic weakly and listens to its record's changes only.
    void setTopicEntity(const std::shared_ptr<ZTTopicEntity>& topic);
    std::shared_ptr<ZTTopicEntity> topicEntity() const { return topicEntity_.lock(); }
    void likeClick();
    void refreshUI(const fnd::Notification& note);
    void setLikeCount(int count);

private:
    std::weak_ptr<ZTTopicEntity> topicEntity_;
    fnd::Observer observer_;
};
