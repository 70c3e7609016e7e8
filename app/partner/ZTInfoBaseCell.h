#pragma once

#include "app/partner/ZTInfoCell.h"

#include <memory>
#include <string_view>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The first row of a game's page, 100 points high: the logo with rounded
// corners, the name, the download count and the package size.
class ZTInfoBaseCell : public ZTInfoCell {
public:
    static constexpr std::string_view kReuseIdentifier = "BaseIdentifier";
    static constexpr std::string_view kLogoPlaceholder = "default_game_icon";
    static constexpr double kHeight = 100;
    static constexpr double kLogoSide = 80;
    static constexpr double kLogoRadius = 16;
    static constexpr double kNameFontSize = 20;
    // No field of the record carries a count: the line shows this figure.
    static constexpr std::string_view kDownloadCount = "3352732";
    // Between the lines beside the logo.
    static constexpr double kLineGap = 6;

    ZTInfoBaseCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    const char* className() const override { return "ZTInfoBaseCell"; }

    // "安装包：612Mb"; "安装包：Mb" without a size.
    static std::string sizeText(const ZTGameInfo* gameinfo);
    // "下载量：3352732", whatever the record.
    static std::string downloadText();

    const std::shared_ptr<ui::ImageView>& logoView() const { return logoView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& downNumber() const { return downNumber_; }
    const std::shared_ptr<ui::Label>& sizeLabel() const { return sizeLabel_; }

    void layoutSubviews() override;

protected:
    void fill(const ZTGameInfo* gameinfo) override;

private:
    std::shared_ptr<ui::ImageView> logoView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> downNumber_;
    std::shared_ptr<ui::Label> sizeLabel_;
};
