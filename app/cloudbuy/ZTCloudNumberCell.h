#pragma once

// A chip of the issue chooser: "第%d云(进行中)" for a selling issue,
// "第%d云(计算中)" for one counting down to its draw, "第%d云" otherwise;
// orange with white text when it is the issue the detail shows.
//
// The issue is held weakly.

#include "platform/ui/CollectionView.h"

#include <memory>
#include <string>
#include <string_view>

struct ZTCloudStatusEntity;
namespace ui {
class Label;
}

class ZTCloudNumberCell : public ui::CollectionViewCell {
public:
    static constexpr std::string_view kReuseIdentifier = "CloudCell";
    static constexpr double kFontSize = 12;

    ZTCloudNumberCell();
    const char* className() const override { return "ZTCloudNumberCell"; }

    // The chip's text for an issue.
    static std::string chipText(const ZTCloudStatusEntity& issue);

    void setCloudStatus(const std::shared_ptr<ZTCloudStatusEntity>& cloudStatus);
    std::shared_ptr<ZTCloudStatusEntity> cloudStatus() const { return cloudStatus_.lock(); }
    // Whether the chip is highlighted; apart from the collection's own selection.
    void setIsSelected(bool isSelected);
    bool isSelectedChip() const { return isSelected_; }

    const std::shared_ptr<ui::Label>& cloudNumberLabel() const { return cloudNumberLabel_; }
    void layoutSubviews() override;

private:
    std::weak_ptr<ZTCloudStatusEntity> cloudStatus_;
    bool isSelected_ = false;
    std::shared_ptr<ui::Label> cloudNumberLabel_;
};
