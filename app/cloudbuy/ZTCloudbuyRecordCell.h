#pragma once

// A row of the purchase records: the buyer's round avatar, the nick, the
// shares bought with their digits orange and the local purchase time.
//
// The frame is held weakly (the list owns it).

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>
#include <string_view>

class ZTCloudbuyRecordCellFrame;
namespace ui {
class ImageView;
class Label;
} // namespace ui

class ZTCloudbuyRecordCell : public ui::TableViewCell {
public:
    static constexpr std::string_view kReuseIdentifier = "recordCell";
    static constexpr std::string_view kAvatarPlaceholder = "slider_userheader";

    explicit ZTCloudbuyRecordCell(std::string reuseIdentifier = std::string(kReuseIdentifier));
    static std::shared_ptr<ZTCloudbuyRecordCell> make(std::string reuseIdentifier = std::string(kReuseIdentifier));
    const char* className() const override { return "ZTCloudbuyRecordCell"; }

    void setCellFrame(const std::shared_ptr<ZTCloudbuyRecordCellFrame>& cellFrame);
    std::shared_ptr<ZTCloudbuyRecordCellFrame> cellFrame() const { return cellFrame_.lock(); }

    const std::shared_ptr<ui::ImageView>& avatarView() const { return avatarView_; }
    const std::shared_ptr<ui::Label>& userNameLabel() const { return userNameLabel_; }
    const std::shared_ptr<ui::Label>& buyNumberLabel() const { return buyNumberLabel_; }
    const std::shared_ptr<ui::Label>& dateTimeLabel() const { return dateTimeLabel_; }

private:
    std::weak_ptr<ZTCloudbuyRecordCellFrame> cellFrame_;
    std::shared_ptr<ui::ImageView> avatarView_;
    std::shared_ptr<ui::Label> userNameLabel_;
    std::shared_ptr<ui::Label> buyNumberLabel_;
    std::shared_ptr<ui::Label> dateTimeLabel_;
};
