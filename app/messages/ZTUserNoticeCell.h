/*
 * Declares a reusable table row that owns four labels and a line view and keeps the layout object
 * last handed to it. The views are given out as const references to shared pointers, so a caller
 * can change a label's contents but cannot put another label in its place.
 */
#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string_view>

namespace ui {
class Label;
}

class ZTUserNoticeCellFrame;

// One row of the member's official notices, placed and filled from its frame.
class ZTUserNoticeCell : public ui::TableViewCell {
public:
    static constexpr std::string_view kReuseIdentifier = "noticeCell";
    static constexpr std::string_view kNameColor = "333333";
    static constexpr std::string_view kDateColor = "808080";
    static constexpr std::string_view kTextColor = "444444";
    static constexpr double kLineGrey = 220;

    ZTUserNoticeCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    const char* className() const override { return "ZTUserNoticeCell"; }

    // The layout object is shared with the caller, not copied, so a change made to it afterwards
    // is also seen through cellFrame().
    void setCellFrame(std::shared_ptr<ZTUserNoticeCellFrame> cellFrame);
    const std::shared_ptr<ZTUserNoticeCellFrame>& cellFrame() const { return cellFrame_; }

    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& dateLabel() const { return dateLabel_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }

private:
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> dateLabel_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> contentLabel_;
    std::shared_ptr<ui::View> lineView_;
    std::shared_ptr<ZTUserNoticeCellFrame> cellFrame_;
};
