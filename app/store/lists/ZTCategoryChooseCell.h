#pragma once

// A row of the drop-down category list, which no screen opens: the entry's
// title ("全部分类" for the entry standing for every sub-category) in the
// header's title colour, the chosen row's in its accent colour, over a
// one-point line.

#include "app/store/lists/ZTGoodsCategoryHeader.h"

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string_view>

namespace ui {
class Label;
class View;
} // namespace ui

class ZTCategoryChooseCell : public ui::TableViewCell {
public:
    static constexpr std::string_view kReuseIdentifier = "CategoryChooseCell";
    static constexpr double kHeight = 44;
    static constexpr double kFontSize = 14;
    static constexpr double kInset = 12;

    explicit ZTCategoryChooseCell(std::string reuseIdentifier = std::string(kReuseIdentifier));
    const char* className() const override { return "ZTCategoryChooseCell"; }

    void setCategory(ZTGoodsCategoryHeader::Entry category);
    const ZTGoodsCategoryHeader::Entry& category() const { return category_; }
    void setChosen(bool chosen);
    bool isChosen() const { return chosen_; }

    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }

private:
    ZTGoodsCategoryHeader::Entry category_;
    bool chosen_ = false;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::View> lineView_;
};
