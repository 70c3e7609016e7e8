#pragma once

// A tile of the partner's game grid: the game's round icon and its name, with
// a mask that tells a game still to come (grey name) from one to get (a plus
// on dark glass) from one installed (no mask, white name).

#include "platform/ui/CollectionView.h"

#include <memory>
#include <string>
#include <string_view>

namespace ui {
class ImageView;
class Label;
} // namespace ui

class ZTCollectionViewCell : public ui::CollectionViewCell {
public:
    static constexpr std::string_view kReuseIdentifier = "ZTCollectionViewCell";
    static constexpr std::string_view kPlaceholderIcon = "default_game_icon";
    static constexpr std::string_view kPlusImage = "morvex_plus";
    static constexpr std::string_view kComingImage = "morvex_coming";
    static constexpr double kCornerRadius = 20;
    static constexpr double kNameFontSize = 14;
    static constexpr double kNameGap = 5;
    // Grey, yet still read on the home page's near-black ground.
    static ui::Color dimmedNameColor() { return ui::Color::rgb(160, 160, 160); }

    explicit ZTCollectionViewCell(const ui::Rect& frame = {});
    const char* className() const override { return "ZTCollectionViewCell"; }

    // The icon's width: 67 on 480-long screens, 75 on 568-long ones, else 77.
    static double iconWidth();

    void setData(std::string name);
    // YES the plus (a game to get), NO the coming-soon picture.
    void addPlusMask(bool plus);
    // No mask, a white name.
    void setMasksViewHidden();

    const std::shared_ptr<ui::ImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<ui::Label>& gameNameLbl() const { return gameNameLbl_; }
    // None until the first mask.
    const std::shared_ptr<ui::View>& maskView() const { return maskView_; }
    const std::shared_ptr<ui::ImageView>& maskImageView() const { return maskImageView_; }

    void layoutSubviews() override;

private:
    void initUI();

    std::shared_ptr<ui::ImageView> iconImageView_;
    std::shared_ptr<ui::Label> gameNameLbl_;
    std::shared_ptr<ui::View> maskView_;
    std::shared_ptr<ui::ImageView> maskImageView_;
};
