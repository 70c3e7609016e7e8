/*
 * Shows one pinned topic as a single coloured line of text on a band that scales with the screen
 * width. The constructor fixes all the geometry, so filling a row comes down to setTopicTitle and
 * one of the two calls for the bottom line. Touch feedback is drawn by setHighlighted alone,
 * because the selected background is made clear.
 */
#include "app/community/group/ZTMyGroupDetailTop.h"

#include "app/community/group/ZTMyGroupDetailHeader.h"
#include "app/shell/categories/UIColor+RWColor.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {

double screenWidth() { return ui::Screen::main().applicationFrame().width(); }

} // namespace

// A width of 360 gives 30, and 720 gives 60.
double ZTMyGroupDetailTop::bandHeight() { return 30.0 / 360 * screenWidth(); }

ZTMyGroupDetailTop::ZTMyGroupDetailTop(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    const double w = screenWidth();
    const double h = bandHeight();
    const double m = ZTMyGroupDetailHeader::margin();
    setBackgroundColor(ui::Color::clear());
    auto selected = ui::View::make({0, 0, w, h});
    selected->setBackgroundColor(ui::Color::clear());
    setSelectedBackgroundView(selected);

    baseView_ = ui::View::make({0, 0, w, h});
    baseView_->setBackgroundColor(ui::Color::white());
    contentView()->addSubview(baseView_);

    signView_ = ui::View::make();
    baseView_->addSubview(signView_);

    // The label stops where the line begins: a band of 30 leaves it 29.5.
    topTitleLb_ = ui::Label::make({m, 0, w - 2 * m, h - kLineHeight});
    topTitleLb_->setFont(ui::Font::systemFont(kFontSize));
    topTitleLb_->setTextColor(RWColor::colorWithHex(kTextColor, 1));
    baseView_->addSubview(topTitleLb_);

    lineView_ = ui::View::make({m, h - kLineHeight, w - 2 * m, kLineHeight});
    lineView_->setBackgroundColor(RWColor::colorWithHex(kLineColor, 1));
    baseView_->addSubview(lineView_);
}

void ZTMyGroupDetailTop::setTopicTitle(const std::string& title)
{
    ui::AttributedString text(std::string(kPrefix) + title);
    text.addForegroundColor({0, text.length()}, RWColor::colorWithHex(kTextColor, 1));
    // Applied after the base colour so that it wins on the prefix. The 3 is the number of
    // characters in kPrefix, and the two must change together.
    text.addForegroundColor({0, 3}, RWColor::colorWithHex(kPrefixColor, 1));
    topTitleLb_->setAttributedText(std::move(text));
}

// A reused row keeps its last state, as setTopicTitle does not touch the line; choose one of these
// two calls each time a row is filled.
void ZTMyGroupDetailTop::setShadowForCell() { lineView_->setHidden(false); }

void ZTMyGroupDetailTop::hiddenShadowForCell() { lineView_->setHidden(true); }

// Releasing the row restores the colours given here for both views, clear behind and white on the
// band.
void ZTMyGroupDetailTop::setHighlighted(bool highlighted, bool animated)
{
    ui::TableViewCell::setHighlighted(highlighted, animated);
    const ui::Color light = RWColor::colorWithHex(kHighlightColor, 1);
    contentView()->setBackgroundColor(highlighted ? light : ui::Color::clear());
    // The white band covers the whole row, so it takes the colour too.
    baseView_->setBackgroundColor(highlighted ? light : ui::Color::white());
}
