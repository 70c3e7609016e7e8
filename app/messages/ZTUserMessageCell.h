#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string_view>

namespace ui {
class ImageView;
class Label;
class TableView;
class ViewController;
} // namespace ui

class ZTUserMessageCellFrame;

// One row of the member's messages, placed and filled from its frame: round
// avatar, nickname, level badge, age, delete button, the grey relay band and
// the message text, over a one-point line.
class ZTUserMessageCell : public ui::TableViewCell {
public:
    static constexpr std::string_view kReuseIdentifier = "MessageCell";
    static constexpr std::string_view kDeleteImage = "删除";
    static constexpr std::string_view kAvatarPlaceholder = "slider_userheader";
    static constexpr std::string_view kDeleteIdentifier = "deleteMessage";
    static constexpr std::string_view kTextColor = "3c3c3c";
    static constexpr std::string_view kGreyColor = "a0a0a0";
    static constexpr std::string_view kRelayColor = "f5f5f5";
    static constexpr std::string_view kLevelTemplate = "LV%d";
    static constexpr std::string_view kNoRelayText = "无内容";
    static constexpr std::string_view kTopicGoneText = "话题不存在，可能已被删除！";
    static constexpr double kLineGrey = 224;
    static constexpr double kLevelFontSize = 10;
    static constexpr double kLevelCornerRadius = 3;
    static constexpr double kEditingDuration = 0.3;

    ZTUserMessageCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    const char* className() const override { return "ZTUserMessageCell"; }

    // Kept weakly; the list owns the frames.
    void setCellFrame(const std::shared_ptr<ZTUserMessageCellFrame>& cellFrame);
    std::shared_ptr<ZTUserMessageCellFrame> cellFrame() const { return cellFrame_.lock(); }
    void setParentVC(const std::shared_ptr<ui::ViewController>& parent) { parentVC_ = parent; }
    void setParentTable(const std::shared_ptr<ui::TableView>& table) { parentTable_ = table; }

    // The delete button's action (touch up inside), the target held weakly.
    template <class T>
    void addTarget(const std::shared_ptr<T>& target, void (T::*action)(ui::Button&))
    {
        deletebtn_->addTarget(target, action, ui::ControlEvent::TouchUpInside);
    }

    // Lays the row out again inside a short animation; the base cell's
    // editing is not used.
    void setEditing(bool editing, bool animated) override;

    const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& dateLabel() const { return dateLabel_; }
    const std::shared_ptr<ui::Label>& levelLabel() const { return levelLabel_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<ui::View>& relayBack() const { return relayBack_; }
    const std::shared_ptr<ui::Label>& relayLabel() const { return relayLabel_; }
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }
    const std::shared_ptr<ui::Button>& deletebtn() const { return deletebtn_; }

private:
    void applyFrame();

    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> dateLabel_;
    std::shared_ptr<ui::Label> levelLabel_;
    std::shared_ptr<ui::Label> contentLabel_;
    std::shared_ptr<ui::View> relayBack_;
    std::shared_ptr<ui::Label> relayLabel_;
    std::shared_ptr<ui::View> lineView_;
    std::shared_ptr<ui::Button> deletebtn_;
    std::weak_ptr<ZTUserMessageCellFrame> cellFrame_;
    std::weak_ptr<ui::ViewController> parentVC_;
    std::weak_ptr<ui::TableView> parentTable_;
};
