/*
 * Declares the news row, which adds a date label to the caption and text. The base class's
 * setGameinfo calls fill for the contents, and layoutSubviews positions them in a later layout
 * pass.
 */
#pragma once

#include "app/partner/ZTInfoCell.h"

#include <memory>
#include <string_view>

namespace ui {
class Label;
}

// "最新动态": the date of the latest news on a line of its own, right-aligned,
// over the news.
class ZTInfoDynamicCell : public ZTInfoCell {
public:
    static constexpr std::string_view kReuseIdentifier = "DynamicIdentifier";
    static constexpr std::string_view kCaption = "最新动态";

    ZTInfoDynamicCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    const char* className() const override { return "ZTInfoDynamicCell"; }

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& dateLabel() const { return dateLabel_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }

    void layoutSubviews() override;

protected:
    void fill(const ZTGameInfo* gameinfo) override;

private:
    // All three are made in the constructor and not replaced. The caption's text is fixed there,
    // while fill rewrites the date and the news.
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> dateLabel_;
    std::shared_ptr<ui::Label> contentLabel_;
};
