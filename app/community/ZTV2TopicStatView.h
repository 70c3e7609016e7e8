#pragma once

#include "platform/ui/View.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ui {
class ImageView;
class Label;
} // namespace ui

struct ZTTopicEntity;

// The three counters of a topic (views, likes, replies), each an icon and a
// number, left to right; the content fills exactly contentWidth.
class ZTV2TopicStatView : public ui::View {
public:
    static constexpr float kFontSize = 11;
    static constexpr std::string_view kTextColor = "#a0a0a0";
    static constexpr std::string_view kScanIcon = "zt_topic_dock_scan_new";
    static constexpr std::string_view kFavourIcon = "zt_topic_dock_favour_new";
    static constexpr std::string_view kReplyIcon = "zt_topic_dock_reply_new";

    ZTV2TopicStatView();
    explicit ZTV2TopicStatView(const ui::Rect& frame);
    static std::shared_ptr<ZTV2TopicStatView> make(const ui::Rect& frame = {});
    const char* className() const override { return "ZTV2TopicStatView"; }

    // Keeps the topic and lays the counters out.
    void setTopicEntity(std::shared_ptr<ZTTopicEntity> topic);
    const std::shared_ptr<ZTTopicEntity>& topicEntity() const { return topicEntity_; }

    // "%0.1f万" of v / 10000 above 10000, else the digits.
    static std::string countText(std::int32_t value);
    // The width the counters of the topic take.
    static float contentWidth(const ZTTopicEntity& topic);

    const std::shared_ptr<ui::ImageView>& scanIcon() const { return scanIcon_; }
    const std::shared_ptr<ui::Label>& scanNumber() const { return scanNumber_; }
    const std::shared_ptr<ui::ImageView>& favorIcon() const { return favorIcon_; }
    const std::shared_ptr<ui::Label>& favorLabel() const { return favorLabel_; }
    const std::shared_ptr<ui::ImageView>& replyIcon() const { return replyIcon_; }
    const std::shared_ptr<ui::Label>& replyNumber() const { return replyNumber_; }

private:
    std::shared_ptr<ui::ImageView> scanIcon_;
    std::shared_ptr<ui::Label> scanNumber_;
    std::shared_ptr<ui::ImageView> favorIcon_;
    std::shared_ptr<ui::Label> favorLabel_;
    std::shared_ptr<ui::ImageView> replyIcon_;
    std::shared_ptr<ui::Label> replyNumber_;
    std::shared_ptr<ZTTopicEntity> topicEntity_;
};
