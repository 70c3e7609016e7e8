/*
 * Turns a word layout into a row of buttons, making new ones whenever a layout is set. Actions
 * belong to the buttons, so contentbuttonAddTarget() has to be called again after each
 * setCellFrame().
 */
#include "app/store/search/ZTGoodsSearchHotWordCell.h"

#include "app/service/entity/ZTKeyWordEntity.h"
#include "app/shell/categories/UIColor+RWColor.h"
#include "app/store/search/ZTGoodsSearchHotWordCellFrame.h"

#include "platform/ui/Font.h"

ZTGoodsSearchHotWordCell::ZTGoodsSearchHotWordCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

void ZTGoodsSearchHotWordCell::setCellFrame(const std::shared_ptr<ZTGoodsSearchHotWordCellFrame>& cellFrame)
{
    cellFrame_ = cellFrame;
    if (!buttons_.empty()) {
        // Iterates over a copy, since removing a view changes the list being walked. Everything in
        // the content view goes, not just the word buttons.
        const auto old = contentView()->subviews();
        for (const auto& view : old)
            view->removeFromSuperview();
        buttons_.clear();
    }
    if (!cellFrame)
        return;
    const auto& words = cellFrame->keywords();
    const auto& rects = cellFrame->wordRects;
    // Stops at the shorter list, as wordRects is public and may differ in length. A null word
    // still gets an untitled button, so buttons and words keep matching indexes.
    for (std::size_t i = 0; i < words.size() && i < rects.size(); ++i) {
        auto button = ui::Button::make(rects[i]);
        button->setTitle(words[i] ? words[i]->object_id.value_or("") : std::string(), ui::ControlState::Normal);
        button->titleLabel()->setFont(ui::Font::systemFont(ZTGoodsSearchHotWordCellFrame::kFontSize));
        button->setTitleColor(RWColor::colorWithHex(kTitleColor, 1), ui::ControlState::Normal);
        button->layer().cornerRadius = 3;
        button->setClipsToBounds(true);
        button->layer().borderWidth = 0.8;
        button->layer().borderColor = RWColor::colorWithHex(kBorderColor, 1);
        contentView()->addSubview(button);
        buttons_.push_back(std::move(button));
    }
}
