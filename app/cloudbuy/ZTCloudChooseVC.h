#pragma once

// "选择云数": the issues of one goods as chips, three to a row, the issue the
// detail shows in orange; pull-down reloads, pull-up loads the issues after
// those held. Choosing a chip hands its number to the delegate and closes
// the grid.
//
// The issue record and the delegate are held weakly; a page asked before the
// latest first page is dropped and only ends its control.

#include "app/shell/BaseCollectionViewController.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

struct ZTCloudbuyEntity;
struct ZTCloudStatusEntity;

// The opener of the chooser.
class ZTCloudChooseDelegate {
public:
    virtual ~ZTCloudChooseDelegate() = default;
    // The member chose the issue with this number.
    virtual void selectCloudNumber(std::int32_t /*cloudNumber*/) {}
};

class ZTCloudChooseVC : public BaseCollectionViewController {
public:
    static constexpr std::string_view kClassName = "ZTCloudChooseVC";
    static constexpr std::string_view kTitle = "选择云数";
    static constexpr double kItemWidth = 90;
    static constexpr double kItemHeight = 30;
    static constexpr double kLineSpacing = 14;
    static constexpr double kRefreshFontSize = 11;

    ZTCloudChooseVC();
    const char* className() const override { return "ZTCloudChooseVC"; }

    // Set by the opener before the push: its `id` names the goods, its
    // `cloud_num` the chip to highlight.
    void setCloudbuyEntity(const std::shared_ptr<ZTCloudbuyEntity>& cloudbuy) { cloudbuyEntity_ = cloudbuy; }
    std::shared_ptr<ZTCloudbuyEntity> cloudbuyEntity() const { return cloudbuyEntity_.lock(); }
    void setDelegate(const std::shared_ptr<ZTCloudChooseDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<ZTCloudChooseDelegate> delegate() const { return delegate_.lock(); }

    const std::vector<std::shared_ptr<ZTCloudStatusEntity>>& showContents() const { return showContents_; }

    void createUI() override;
    void viewDidLoad() override;
    // The first page, the pull-down (the first page again) and the pull-up.
    void loadData();
    void refreshMethod();
    void loadMoreMethod();

    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& collection,
                                                        const ui::IndexPath& indexPath) override;
    void didSelectItem(ui::CollectionView&, const ui::IndexPath& indexPath) override;

private:
    void loadContentWithSkip(std::int32_t skip);

    std::weak_ptr<ZTCloudbuyEntity> cloudbuyEntity_;
    std::weak_ptr<ZTCloudChooseDelegate> delegate_;
    std::vector<std::shared_ptr<ZTCloudStatusEntity>> showContents_;
    // Raised by every first page; a page asked before it is dropped.
    std::uint64_t generation_ = 0;
};

void registerCloudChooseScreen();
