#pragma once

#include "platform/ui/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct ZTMessagesEntity;

// Layout of one row of the member's messages: the texts built from the
// message's subtype and context, and every rectangle of the row. Sizes scale
// with the application frame (H high, W wide): s = 12H/640, e = 40H/640.
class ZTUserMessageCellFrame {
public:
    static constexpr double kNameFontSize = 13;
    static constexpr double kDateFontSize = 10;
    static constexpr double kContentFontSize = 14;
    static constexpr double kLevelGap = 6;
    static constexpr double kLevelWidth = 32;
    static constexpr double kLevelHeight = 14;
    static constexpr double kRelayPadding = 6;
    static constexpr double kBottomMargin = 10;
    static constexpr std::string_view kDeleteImage = "zt_message_delete.png";

    // Texts of the subtypes.
    static constexpr std::string_view kReplyTemplate = "回复我的话题：%@";
    static constexpr std::string_view kRelayFloorDeletedText = "该楼层已被删除!";
    static constexpr std::string_view kFloorDeletedText = "该楼层已被删除！";
    static constexpr std::string_view kTeacherRelayTemplate = "老师新作：%@";
    static constexpr std::string_view kTeacherTemplate = "您关注的老师%@有新作品哦";
    static constexpr std::string_view kLikedTopicGoneText = "话题不存在，可能已被删除!";
    static constexpr std::string_view kTopicRewardTemplate =
        "话题打赏：你的话题“%@”被帕老师推荐到热门话题啦！特此打赏你%d根橡果赏金！你为何这么牛逼！";
    static constexpr std::string_view kFloorTipRelayTemplate = "打赏回帖：%@";
    static constexpr std::string_view kFloorTipTemplate = "%@ 打赏了你的回帖%d根橡果，赶紧跟壕交个朋友吧！";
    static constexpr std::string_view kGradingRewardTemplate = "商品评分：你购买并评价商品“%@”获得%d根橡果赏金。";
    static constexpr std::string_view kReportRewardTemplate =
        "编写体验报告：你为商品“%@”编写商品体验报告获得%d根橡果赏金。";
    static constexpr std::string_view kCloudbuyRewardTemplate = "恭喜你获得了%d个云购橡果打赏。";

    // What showContent gives: absent texts stay absent.
    struct Texts {
        std::optional<std::string> content;
        std::optional<std::string> relay;
        bool official = false;
    };

    // Keeps the message and lays the row out (the list lays it out again
    // with cellEndEditing before showing it).
    void setUserMessage(std::shared_ptr<ZTMessagesEntity> message);
    const std::shared_ptr<ZTMessagesEntity>& userMessage() const { return userMessage_; }
    void setIsOfficial(bool official) { isOfficial_ = official; }
    bool isOfficial() const { return isOfficial_; }

    // The texts of a message by its subtype; the "floor deleted" text
    // replaces the content of a floor's message (10, 11, 81) whose stored
    // context has a titled topic but no floor.
    Texts showContent(const ZTMessagesEntity& message) const;

    // The texts and the row's layout; the list's edit mode, which no screen
    // enters, lays the row out the same way.
    ZTUserMessageCellFrame& cellEndEditing();
    ZTUserMessageCellFrame& cellEditing() { return cellEndEditing(); }

    ui::Rect iconViewFrame;
    ui::Rect nameLabelFrame;
    ui::Rect levelLabelFrame;
    ui::Rect dateLabelFrame;
    ui::Rect deleteFrame;
    // Empty without a relay text.
    ui::Rect relayLabelFrame;
    ui::Rect contentLabelFrame;
    float cellHeight = 0;

private:
    std::shared_ptr<ZTMessagesEntity> userMessage_;
    bool isOfficial_ = false;
};
