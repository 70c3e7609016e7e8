#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {
class ImageView;
class Label;
class Switch;
class TableView;
} // namespace ui

class BadgeView;

// A card row of the account screens: inset 5 points from the table's sides,
// with a themed card background chosen by the row's place in its section, an
// accessory by type, a grey value text and a round picture in the middle.
class ZTAccountViewCell : public ui::TableViewCell {
public:
    static constexpr double kInset = 5;
    // Accessories by cellType.
    static constexpr int kTextAccessory = 1;
    static constexpr int kArrowAccessory = 2;
    static constexpr int kSwitchAccessory = 3;
    static constexpr std::string_view kArrowImage = "common_icon_arrow";
    static constexpr std::string_view kAvatarPlaceholder = "slider_userheader";
    static constexpr std::string_view kHighlightedSuffix = "_highlighted";

    explicit ZTAccountViewCell(const std::string& reuseIdentifier);
    const char* className() const override { return "ZTAccountViewCell"; }

    int cellType() const { return cellType_; }
    void setCellType(int type);
    const ui::IndexPath& indexPath() const { return indexPath_; }
    // Chooses the backgrounds by the row's place among its section's rows.
    void setIndexPath(const ui::IndexPath& indexPath);
    std::shared_ptr<ui::TableView> cellForTableView() const { return table_.lock(); }
    void setCellForTableView(const std::shared_ptr<ui::TableView>& table) { table_ = table; }
    bool isLoginout() const { return isLoginout_; }
    void setIsLoginout(bool loginout);
    // The grey value text (its label made on first use).
    void setMiddleContent(const std::optional<std::string>& text);
    // The round picture loaded from the address (its view made on first use).
    void setMiddleImageString(const std::optional<std::string>& url);

    // The background image names for a row: normal and selected.
    static std::string backgroundName(const ui::IndexPath& indexPath, int rowsInSection, bool loginout);

    const std::shared_ptr<ui::Label>& middleLabel() const { return middleLabel_; }
    const std::shared_ptr<ui::ImageView>& middleImageView() const { return middleImageView_; }
    const std::shared_ptr<ui::Label>& rightLabel() const { return rightLabel_; }
    const std::shared_ptr<ui::Switch>& rightSwitch() const { return rightSwitch_; }
    const std::shared_ptr<BadgeView>& badgeView() const { return badgeView_; }

    // A reused card shows no value or picture of its previous row.
    void prepareForReuse() override;
    void setFrame(const ui::Rect& frame) override;
    void layoutSubviews() override;

private:
    void applyBackgrounds();

    int cellType_ = 0;
    ui::IndexPath indexPath_;
    std::weak_ptr<ui::TableView> table_;
    bool isLoginout_ = false;
    std::shared_ptr<ui::Label> middleLabel_;
    std::shared_ptr<ui::ImageView> middleImageView_;
    std::shared_ptr<ui::Label> rightLabel_;
    std::shared_ptr<ui::Switch> rightSwitch_;
    std::shared_ptr<BadgeView> badgeView_;
};
