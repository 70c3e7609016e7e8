/*
 * Declares the summary row, whose fill is run by setGameinfo in the base class and whose
 * layoutSubviews sets the frames afterwards.
 */
#pragma once

#include "app/partner/ZTInfoCell.h"

#include <memory>
#include <string_view>

namespace ui {
class Label;
}

// "游戏简介": the game's summary.
class ZTInfoContentCell : public ZTInfoCell {
public:
    static constexpr std::string_view kReuseIdentifier = "ContentIdentifier";
    static constexpr std::string_view kCaption = "游戏简介";

    ZTInfoContentCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    const char* className() const override { return "ZTInfoContentCell"; }

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }

    void layoutSubviews() override;

protected:
    void fill(const ZTGameInfo* gameinfo) override;

private:
    // Both labels are created in the constructor and kept for the row's life; later calls change
    // only their colours, frames and the content's text.
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> contentLabel_;
};
