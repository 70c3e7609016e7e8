#pragma once

// Every code one member holds in an issue, grouped by purchase under the
// purchase's time and copies, five codes to a line, under the heading with
// the member's total: the winner's codes in the issue detail, the member's
// own in the codes screen. The row is at most 150 points high; taller codes
// scroll inside its grid.
//
// The record is held weakly.

#include "platform/ui/CollectionView.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>
#include <string_view>

struct ZTCloudbuyEntity;
namespace ui {
class Label;
}

// One code.
class ZTCodeItemCell : public ui::CollectionViewCell {
public:
    static constexpr std::string_view kReuseIdentifier = "CodeIdentifier";
    ZTCodeItemCell();
    const char* className() const override { return "ZTCodeItemCell"; }
    void setShowCode(std::string code);
    const std::string& showCode() const { return showCode_; }
    const std::shared_ptr<ui::Label>& codeLabel() const { return codeLabel_; }
    void layoutSubviews() override;

private:
    std::string showCode_;
    std::shared_ptr<ui::Label> codeLabel_;
};

// A purchase's heading.
class ZTCollectionTitleView : public ui::CollectionReusableView {
public:
    static constexpr std::string_view kReuseIdentifier = "CodeTitleIdentifier";
    ZTCollectionTitleView();
    const char* className() const override { return "ZTCollectionTitleView"; }
    void setShowTitle(std::string title);
    const std::string& showTitle() const { return showTitle_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    void layoutSubviews() override;

private:
    std::string showTitle_;
    std::shared_ptr<ui::Label> titleLabel_;
};

class ZTWinnerCodesShowCell : public ui::TableViewCell,
                              public ui::CollectionViewDataSource,
                              public ui::CollectionViewDelegate {
public:
    static constexpr std::string_view kReuseIdentifier = "codesCell";
    static constexpr float kMaxHeight = 150;
    static constexpr double kTitleHeight = 35;
    static constexpr double kLineHeight = 0.5;
    static constexpr double kCodeHeight = 22;
    static constexpr double kHeadingHeight = 25;
    static constexpr int kCodesPerLine = 5;

    explicit ZTWinnerCodesShowCell(std::string reuseIdentifier = std::string(kReuseIdentifier));
    static std::shared_ptr<ZTWinnerCodesShowCell> make(std::string reuseIdentifier = std::string(kReuseIdentifier));
    const char* className() const override { return "ZTWinnerCodesShowCell"; }

    // The row's height for the record: the headings, the lines of codes and
    // the title, at most 150 (150 without a record).
    static float contentHeight(const ZTCloudbuyEntity* cloud);
    // The width of a code: the widest eight-digit code at 12 points.
    static double codeWidth();
    // The space between the codes of a line so that five fill the grid.
    static double codeSpacing(double width);

    void setCloudbuyEntity(const std::shared_ptr<ZTCloudbuyEntity>& cloud);
    std::shared_ptr<ZTCloudbuyEntity> cloudbuyEntity() const { return cloud_.lock(); }
    // YES: the heading counts the member's own shares.
    void setIsMyCode(bool isMyCode);
    bool isMyCode() const { return isMyCode_; }
    // The grid ends at `y`.
    void setCollectionViewHeight(float y);

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }
    const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }

    int numberOfSections(ui::CollectionView&) override;
    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView&, const ui::IndexPath&) override;
    std::shared_ptr<ui::CollectionReusableView> viewForSupplementaryElement(ui::CollectionView&, std::string_view kind,
                                                                            const ui::IndexPath&) override;

private:
    void createUI();
    void showHeading(std::string_view format);

    std::weak_ptr<ZTCloudbuyEntity> cloud_;
    bool isMyCode_ = false;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::View> lineView_;
    std::shared_ptr<ui::CollectionView> collectionView_;
};
