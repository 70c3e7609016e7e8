#pragma once

// One row of word buttons laid out by its frame: grey words in thin rounded
// frames.

#include "platform/ui/Button.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ZTGoodsSearchHotWordCellFrame;

class ZTGoodsSearchHotWordCell : public ui::TableViewCell {
public:
    static constexpr std::string_view kReuseIdentifier = "searchHotWord";
    static constexpr std::string_view kTitleColor = "a0a0a0";
    static constexpr std::string_view kBorderColor = "b4b4b4";

    explicit ZTGoodsSearchHotWordCell(std::string reuseIdentifier = std::string(kReuseIdentifier));
    const char* className() const override { return "ZTGoodsSearchHotWordCell"; }

    // Puts one button per word of the frame, replacing the row's content.
    void setCellFrame(const std::shared_ptr<ZTGoodsSearchHotWordCellFrame>& cellFrame);
    std::shared_ptr<ZTGoodsSearchHotWordCellFrame> cellFrame() const { return cellFrame_.lock(); }
    const std::vector<std::shared_ptr<ui::Button>>& buttons() const { return buttons_; }

    // The action for touch-up-inside on every word button (the target held weakly).
    template <class T>
    void contentbuttonAddTarget(const std::shared_ptr<T>& target, void (T::*action)(ui::Button&))
    {
        for (const auto& button : buttons_)
            button->addTarget(target, action, ui::ControlEvent::TouchUpInside);
    }

private:
    std::weak_ptr<ZTGoodsSearchHotWordCellFrame> cellFrame_;
    std::vector<std::shared_ptr<ui::Button>> buttons_;
};
