#pragma once

#include "platform/foundation/Json.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>
#include <string_view>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One news item or notice: the headline over its date, with the reading and
// approval counts at the right end of the date's line. Rows alternate a light
// tint (even rows, the first included) and white.
class ZTNewsTableViewCell : public ui::TableViewCell {
public:
    static constexpr std::string_view kNewsIdentifier = "listCell";
    static constexpr std::string_view kNoticeIdentifier = "noticeCell";
    static constexpr std::string_view kSearchIdentifier = "searchCell";
    static constexpr double kRowHeight = 80;
    static constexpr double kInset = 12;
    static constexpr double kHeadlineTop = 10;
    static constexpr double kHeadlineFontSize = 14;
    static constexpr int kHeadlineLines = 2;
    static constexpr double kDetailTop = 56;
    static constexpr double kDetailFontSize = 12;
    static constexpr double kIconSide = 12;
    static constexpr double kIconGap = 4;
    static constexpr double kCountGap = 12;
    static constexpr std::string_view kDetailColor = "#a0a0a0";
    static constexpr std::string_view kReadImage = "zt_topic_dock_scan_new";
    static constexpr std::string_view kSupportImage = "zt_topic_dock_favour_new";
    static ui::Color tintColor() { return ui::Color::rgb(247, 248, 249); }
    static ui::Color headlineColor() { return ui::Color::rgb(10, 10, 12); }

    ZTNewsTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    // The table's row for the item (none: the row stays empty), reused by identifier.
    static std::shared_ptr<ZTNewsTableViewCell> rowCell(ui::TableView& table, std::string_view identifier,
                                                        const ui::IndexPath& indexPath, const fnd::Json* item);
    const char* className() const override { return "ZTNewsTableViewCell"; }

    // The row number: it chooses the background at the next setData.
    void setIndex(long index) { index_ = index; }
    long index() const { return index_; }
    // Fills the row from the item's "title", "time", "read_count" and
    // "support"; numbers show as their text, anything missing as nothing.
    void setData(const fnd::Json& data);

    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<ui::Label>& dateLabel() const { return dateLabel_; }
    const std::shared_ptr<ui::Label>& viewedLabel() const { return viewedLabel_; }
    const std::shared_ptr<ui::Label>& favourLabel() const { return favourLabel_; }
    const std::shared_ptr<ui::ImageView>& lookImageView() const { return lookImageView_; }
    const std::shared_ptr<ui::ImageView>& favoriteImageView() const { return favoriteImageView_; }

    void layoutSubviews() override;

private:
    long index_ = 0;
    std::shared_ptr<ui::Label> contentLabel_;
    std::shared_ptr<ui::Label> dateLabel_;
    std::shared_ptr<ui::Label> viewedLabel_;
    std::shared_ptr<ui::Label> favourLabel_;
    std::shared_ptr<ui::ImageView> lookImageView_;
    std::shared_ptr<ui::ImageView> favoriteImageView_;
};
