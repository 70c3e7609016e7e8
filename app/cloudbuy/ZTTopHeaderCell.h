/*
 * A display-only table cell that shows one issue from a layout computed beforehand. It is obtained
 * from make and then given a layout through setCellFrame as often as needed, each call starting
 * again from the hidden state. The cell shares ownership of that layout, and so keeps it and the
 * issue inside it alive.
 */
#pragma once

#include "platform/ui/TableView.h"

#include <memory>
#include <string>
#include <string_view>

namespace ui {
class ImageView;
class Label;
} // namespace ui

class ZTCloudbuyProgressView;
class ZTTopHeaderCellFrame;

// The header row of the codes screen: the picture with its state tag,
// its title, and its winner or its share bar, placed by the frame.
class ZTTopHeaderCell : public ui::TableViewCell {
public:
    static constexpr std::string_view kReuseIdentifier = "topHeaderCell";
    static constexpr std::string_view kPlaceholderImage = "teacher_work_placeholder";
    // The layout reads the size of an image with this same name, written out there as its own
    // literal, so a new name has to go into both.
    static constexpr std::string_view kTipImage = "zt_cloudbuy_tipbg";

    // Public because make_shared has to reach it; it creates no subviews.
    explicit ZTTopHeaderCell(std::string reuseIdentifier = std::string(kReuseIdentifier));
    static std::shared_ptr<ZTTopHeaderCell> make(std::string reuseIdentifier = std::string(kReuseIdentifier));
    const char* className() const override { return "ZTTopHeaderCell"; }

    // None leaves the row empty.
    void setCellFrame(const std::shared_ptr<ZTTopHeaderCellFrame>& cellFrame);
    // Null before the first setCellFrame and after a call with none.
    const std::shared_ptr<ZTTopHeaderCellFrame>& cellFrame() const { return cellFrame_; }
    // Covers the winner lines, the share bar and its counts. The picture and title are left to
    // setCellFrame, which hides them when there is no issue.
    void hiddenContentItem();

    const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<ui::ImageView>& tipBgView() const { return tipBgView_; }
    const std::shared_ptr<ui::Label>& tipLabel() const { return tipLabel_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ZTCloudbuyProgressView>& progressView() const { return progressView_; }
    const std::shared_ptr<ui::Label>& readyCountLabel() const { return readyCountLabel_; }
    const std::shared_ptr<ui::Label>& readyBuyLabel() const { return readyBuyLabel_; }
    const std::shared_ptr<ui::Label>& allCountLabel() const { return allCountLabel_; }
    const std::shared_ptr<ui::Label>& allNeedLabel() const { return allNeedLabel_; }
    const std::shared_ptr<ui::Label>& remainCountLabel() const { return remainCountLabel_; }
    const std::shared_ptr<ui::Label>& remainLabel() const { return remainLabel_; }
    const std::shared_ptr<ui::Label>& winnerLabel() const { return winnerLabel_; }
    const std::shared_ptr<ui::Label>& annoucesLabel() const { return annoucesLabel_; }

private:
    // To be run once per cell: a second run would add another set of views while the first stayed
    // on the content view.
    void createUI();

    std::shared_ptr<ZTTopHeaderCellFrame> cellFrame_;
    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::ImageView> tipBgView_;
    std::shared_ptr<ui::Label> tipLabel_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ZTCloudbuyProgressView> progressView_;
    std::shared_ptr<ui::Label> readyCountLabel_;
    std::shared_ptr<ui::Label> readyBuyLabel_;
    std::shared_ptr<ui::Label> allCountLabel_;
    std::shared_ptr<ui::Label> allNeedLabel_;
    std::shared_ptr<ui::Label> remainCountLabel_;
    std::shared_ptr<ui::Label> remainLabel_;
    // This label and the next are shown for status 3, the bar and six count labels above for the
    // other statuses.
    std::shared_ptr<ui::Label> winnerLabel_;
    std::shared_ptr<ui::Label> annoucesLabel_;
};
