#pragma once

// The partner home page's content: a dark scroll view holding a header (the
// member's avatar in three rings and the nickname under it), the community,
// store and news blocks, and under them the grid of the partner's games.
// The page fills the header and the blocks and feeds the grid; the content
// height (header, blocks, grid rows) is set in one place whenever either changes.

#include "platform/ui/View.h"

#include <memory>
#include <string_view>

namespace ui {
class Button;
class CollectionView;
class ImageView;
class Label;
class ScrollView;
} // namespace ui

class ZTHomeItem;

class ZTHomeBaseView : public ui::View {
public:
    static constexpr std::string_view kBbsTitleImage = "home_bbs_title.jpg";
    static constexpr std::string_view kConceptTitleImage = "home_concept_title.jpg";
    static constexpr std::string_view kFeedTitleImage = "home_feed_title.jpg";
    static constexpr double kCoverInset = 10;
    static constexpr double kRingRise = 20;
    static constexpr double kNickGap = 17;
    static constexpr double kNickFontSize = 20;
    static constexpr double kBlockGap = 3;
    static ui::Color backColor() { return ui::Color::rgb(11, 11, 12); }

    explicit ZTHomeBaseView(const ui::Rect& frame = {});
    const char* className() const override { return "ZTHomeBaseView"; }

    // The header's height for the main screen: 250, 160 / 200 on 480- / 568-long
    // screens, 300 on 414-wide ones.
    static double headerHeight();
    // The outer ring's width: 120, 80 / 100 on 480- / 568-long screens.
    static double ringWidth();

    // Opens the nickname pop-up with the nickname shown.
    void modifyNickname();
    // The grid's height (its rows × the tile height); lays the page out again.
    void setGridHeight(double height);
    double gridHeight() const { return gridHeight_; }
    // Lays the blocks, the grid and the content height out now (after a block's text changed).
    void relayout();

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::View>& topView() const { return topView_; }
    const std::shared_ptr<ui::View>& coverView() const { return cover_; }
    const std::shared_ptr<ui::View>& outerRing() const { return outerRing_; }
    const std::shared_ptr<ui::View>& middleRing() const { return middleRing_; }
    const std::shared_ptr<ui::View>& innerRing() const { return innerRing_; }
    const std::shared_ptr<ui::ImageView>& avatarImageView() const { return avatarImageView_; }
    const std::shared_ptr<ui::Label>& usernameLabel() const { return usernameLabel_; }
    const std::shared_ptr<ZTHomeItem>& bbsItem() const { return bbsItem_; }
    const std::shared_ptr<ZTHomeItem>& conceptItem() const { return conceptItem_; }
    const std::shared_ptr<ZTHomeItem>& newsfeedItem() const { return newsfeedItem_; }
    const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<ui::Button>& modifyButton() const { return modifyButton_; }

    void layoutSubviews() override;

private:
    void initUI();
    std::shared_ptr<ZTHomeItem> addItem(std::string_view titleImage);

    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::View> topView_;
    std::shared_ptr<ui::View> cover_;
    std::shared_ptr<ui::View> outerRing_;
    std::shared_ptr<ui::View> middleRing_;
    std::shared_ptr<ui::View> innerRing_;
    std::shared_ptr<ui::ImageView> avatarImageView_;
    std::shared_ptr<ui::Label> usernameLabel_;
    std::shared_ptr<ZTHomeItem> bbsItem_;
    std::shared_ptr<ZTHomeItem> conceptItem_;
    std::shared_ptr<ZTHomeItem> newsfeedItem_;
    std::shared_ptr<ui::CollectionView> collectionView_;
    std::shared_ptr<ui::Button> modifyButton_;
    double gridHeight_ = 0;
};
