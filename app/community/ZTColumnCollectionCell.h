/*
 * Declares a grid tile that owns its views and only observes the group it displays. The grid
 * creates it through make, fills it with setGroupEntity and may fill it again for another group
 * when the tile is reused.
 */
#pragma once

#include "platform/ui/CollectionView.h"

#include <memory>
#include <string_view>

namespace ui {
// Forward declarations are enough here because the members are only pointers; code that uses the
// views must include their headers.
class ImageView;
class Label;
} // namespace ui

struct ZTRecomGroupEntity;

// A tile of the community tab: the group's logo on a card, its topic count
// over the logo's bottom edge, its title and its introduction below. The
// layout follows the tile's width at creation.
class ZTColumnCollectionCell : public ui::CollectionViewCell {
public:
    // The grid registers and dequeues tiles under this one identifier, so both sides must use the
    // same constant.
    static constexpr std::string_view kReuseIdentifier = "ZTColumnCollectionCell";
    static constexpr std::string_view kPlaceholderImage = "1";
    static constexpr std::string_view kTitleColor = "#3c3c3c";
    static constexpr std::string_view kDetailColor = "#a0a0a0";
    static constexpr double kTitleFontSize = 16;
    static constexpr double kDetailFontSize = 12;
    static constexpr double kNumberFontSize = 11;
    static constexpr double kCornerRadius = 3;

    static std::shared_ptr<ZTColumnCollectionCell> make(const ui::Rect& frame);
    explicit ZTColumnCollectionCell(const ui::Rect& frame);
    const char* className() const override { return "ZTColumnCollectionCell"; }

    void setGroupEntity(const std::shared_ptr<ZTRecomGroupEntity>& groupEntity);
    // Returns null once the owner of the group has released it, for example after the list was
    // replaced by a newer answer.
    std::shared_ptr<ZTRecomGroupEntity> groupEntity() const { return groupEntity_.lock(); }
    void setHighlighted(bool highlighted) override;

    const std::shared_ptr<ui::ImageView>& backView() const { return backView_; }
    const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& detailLabel() const { return detailLabel_; }
    const std::shared_ptr<ui::Label>& numberLabel() const { return numberLabel_; }

private:
    std::shared_ptr<ui::ImageView> backView_;
    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> detailLabel_;
    std::shared_ptr<ui::Label> numberLabel_;
    // Weak, so a tile waiting for reuse does not keep an old group alive.
    std::weak_ptr<ZTRecomGroupEntity> groupEntity_;
};
