#pragma once

#include "platform/ui/Geometry.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct ZTMessagesEntity;

// Layout of one row of the member's official notices: the sender's
// nickname, the age flush right and the text of the subtype under them.
// W is the application frame's width.
class ZTUserNoticeCellFrame {
public:
    static constexpr double kNameFontSize = 14;
    static constexpr double kTextFontSize = 12;
    static constexpr double kMargin = 5;
    static constexpr double kGap = 6;
    static constexpr double kBottomMargin = 10;
    static constexpr std::string_view kTeacherTemplate = "您关注的老师%@有新的作品哦";

    // Keeps the message and computes the layout.
    void setUserMessage(std::shared_ptr<ZTMessagesEntity> message);
    const std::shared_ptr<ZTMessagesEntity>& userMessage() const { return userMessage_; }

    // The texts the row shows: the title (subtype 30 only) and the content.
    static std::optional<std::string> titleText(const ZTMessagesEntity& message);
    static std::optional<std::string> contentText(const ZTMessagesEntity& message);

    ui::Rect nameLabelFrame;
    ui::Rect dateLabelFrame;
    // Empty, placed only for subtype 30.
    ui::Rect titleLabelFrame;
    ui::Rect contentLabelFrame;
    float cellHeight = 0;

private:
    std::shared_ptr<ZTMessagesEntity> userMessage_;
};
