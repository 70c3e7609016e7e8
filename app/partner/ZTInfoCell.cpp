/*
 * Implements the base of the page's rows. setGameinfo drives a row: it stores the record, has the
 * subclass fill its views, then requests a layout, in which the subclass uses the measuring
 * helpers here to place its labels.
 */
#include "app/partner/ZTInfoCell.h"

#include "app/service/entity/ZTGameInfo.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/categories/NSString+Size.h"
#include "app/shell/categories/UIColor+RWColor.h"

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <limits>

ZTInfoCell::ZTInfoCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    setBackgroundColor(ui::Color::clear());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

void ZTInfoCell::setGameinfo(const std::shared_ptr<ZTGameInfo>& gameinfo)
{
    // Stored before fill, so gameinfo() already gives the new record there and in the later
    // layout.
    gameinfo_ = gameinfo;
    fill(gameinfo.get());
    setNeedsLayout();
}

double ZTInfoCell::screenWidth() { return ui::Screen::main().bounds().width(); }

double ZTInfoCell::textHeight(const std::optional<std::string>& text, double width)
{
    // Returns exactly 0, which the remark row compares against to detect an empty text.
    if (!text || text->empty())
        return 0;
    return NSStringSize::sizeWithFont(*text, textFont(), static_cast<float>(width),
                                      std::numeric_limits<float>::max(), ui::LineBreakMode::WordWrap)
        .height;
}

std::string ZTInfoCell::orNotUpdated(const std::optional<std::string>& text)
{
    return text && !text->empty() ? *text : std::string(kNotUpdated);
}

ui::Color ZTInfoCell::colour(const std::optional<std::string>& hex) { return RWColor::colorWithHex(hex.value_or(""), 1); }

std::shared_ptr<ui::Label> ZTInfoCell::makeLabel(const ui::Font& font, std::string identifier)
{
    auto label = ui::Label::make();
    label->setFont(font);
    label->setNumberOfLines(0);
    label->setIdentifier(std::move(identifier));
    return label;
}

// Reads the caption's frame and text, so both must be set first. A caption at x 10, 300 wide,
// whose text takes 80, gives x = 10 + 80 + 8 = 98 and width 212; the width never drops below 0.
ui::Rect ZTInfoCell::besideCaption(const ui::Label& caption)
{
    const ui::Rect line = caption.frame();
    const double used = NSStringQen::lineSizeWithFont(caption.text(), caption.font()).width + kGap;
    return {line.minX() + used, line.minY(), std::max(0.0, line.width() - used), line.height()};
}

void ZTInfoCell::addLineView()
{
    lineView_ = ui::View::make();
    lineView_->setIdentifier("lineView");
    contentView()->addSubview(lineView_);
}

void ZTInfoCell::layoutLineView()
{
    // A row that never called addLineView has no line, and this call then does nothing.
    if (lineView_)
        lineView_->setFrame({kMargin, bounds().height() - 1, bounds().width() - 2 * kMargin, 1});
}
