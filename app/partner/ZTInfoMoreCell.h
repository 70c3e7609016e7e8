#pragma once

#include "app/partner/ZTInfoCell.h"

#include <array>
#include <memory>
#include <string_view>

namespace ui {
class Label;
}

// "更多信息", the last row: update date, version, supported models and
// language, each caption with its value beside it.
class ZTInfoMoreCell : public ZTInfoCell {
public:
    static constexpr std::string_view kReuseIdentifier = "MoreIdentifier";
    static constexpr std::string_view kCaption = "更多信息";
    static constexpr std::array<std::string_view, 4> kItemCaptions = {"更新日期", "版本", "支持机型", "语言"};
    // Where the values begin: four 14-point characters and a gap after the margin.
    static constexpr double kValueX = 80;
    // Between the caption and the first item, and between items.
    static constexpr double kItemTop = 10;
    static constexpr double kItemGap = 8;

    ZTInfoMoreCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    const char* className() const override { return "ZTInfoMoreCell"; }

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& updateTitle() const { return itemTitles_[0]; }
    const std::shared_ptr<ui::Label>& versionTitle() const { return itemTitles_[1]; }
    const std::shared_ptr<ui::Label>& modelTitle() const { return itemTitles_[2]; }
    const std::shared_ptr<ui::Label>& languageTitle() const { return itemTitles_[3]; }
    const std::shared_ptr<ui::Label>& dateLabel() const { return values_[0]; }
    const std::shared_ptr<ui::Label>& versionLabel() const { return values_[1]; }
    const std::shared_ptr<ui::Label>& modelLabel() const { return values_[2]; }
    const std::shared_ptr<ui::Label>& languageLabel() const { return values_[3]; }

    void layoutSubviews() override;

protected:
    void fill(const ZTGameInfo* gameinfo) override;

private:
    std::shared_ptr<ui::Label> titleLabel_;
    std::array<std::shared_ptr<ui::Label>, 4> itemTitles_;
    std::array<std::shared_ptr<ui::Label>, 4> values_;
};
