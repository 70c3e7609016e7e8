/*
 * Lays out a header bar with a tip image, a name, a more button and, on demand, a countdown. The
 * content is built only by the constructor and only at a non-zero width; without it the style and
 * countdown methods change nothing. applyStyle recolours what exists at that moment, so a style
 * set before createCountdown does not reach the countdown's title.
 */
#include "app/store/ZTSquareTopDock.h"

#include "app/shell/kit/ZTCommonMethod.h"
#include "app/store/ZTCountDown.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace {

constexpr double kTipWidth = 3;
constexpr double kTipHeight = 13;
constexpr double kMoreWidth = 60;
const ui::Color kMoreGrey = ui::Color::white(174.0 / 255);

// Night mode is read at each call, so a switch shows with the next normal applyStyle.
ui::Color nameGrey() { return ui::Color::white((ZTCommonMethod::isNight() ? 174.0 : 128.0) / 255); }

} // namespace

ZTSquareTopDock::ZTSquareTopDock() : ZTSquareTopDock(ui::Rect{}) {}

ZTSquareTopDock::ZTSquareTopDock(const ui::Rect& frame) : ui::View(frame) { createContent(); }

ZTSquareTopDock::~ZTSquareTopDock()
{
    // Another owner may keep the countdown beyond the dock's life, and it would go on ticking.
    if (countdown_)
        countdown_->stopTimer();
}

std::shared_ptr<ZTSquareTopDock> ZTSquareTopDock::make(const ui::Rect& frame)
{
    return std::make_shared<ZTSquareTopDock>(frame);
}

void ZTSquareTopDock::createContent()
{
    const double w = bounds().width();
    const double h = bounds().height();
    // tipImageView_ doubles as the mark that the content is built.
    if (w == 0 || tipImageView_)
        return;
    tipImageView_ = ui::ImageView::make({5, (h - kTipHeight) / 2, kTipWidth, kTipHeight});
    addSubview(tipImageView_);
    // With w = 375 the name runs from 10 to 295, and the countdown starts at 301.
    nameLabel_ = ui::Label::make({10, 0, w - 10 - 80, h});
    nameLabel_->setFont(ui::Font::systemFont(14));
    addSubview(nameLabel_);
    moreButton_ = ui::Button::make(ui::Rect{w - kMoreWidth, 0, kMoreWidth, h});
    moreButton_->setTitle(std::string(kMoreTitle), ui::ControlState::Normal);
    moreButton_->titleLabel()->setFont(ui::Font::systemFont(12));
    moreButton_->setImageEdgeInsets({0, 48, 0, 0});
    moreButton_->setIdentifier("moreButton");
    addSubview(moreButton_);
    applyStyle(false);
    // Has to follow applyStyle, which paints the background white: a new dock is transparent until
    // a style is set.
    setBackgroundColor(ui::Color::clear());
}

void ZTSquareTopDock::createCountdown(std::string_view start, std::string_view end)
{
    if (!nameLabel_)
        return;
    // Made once and reused; later calls unhide it and give it new times.
    if (!countdown_) {
        const auto screen = ui::Screen::main().bounds();
        const double S = std::min(screen.width(), screen.height());
        countdown_ = ZTCountDown::make();
        countdown_->setFrame({nameLabel_->frame().maxX() + 6, 0, 100, S * 30 / 375});
        addSubview(countdown_);
    }
    countdown_->setHidden(false);
    countdown_->showActivityTimes(start, end);
}

void ZTSquareTopDock::setActivityStyle() { applyStyle(true); }

void ZTSquareTopDock::setNormalStyle() { applyStyle(false); }

void ZTSquareTopDock::applyStyle(bool activity)
{
    if (!tipImageView_)
        return;
    tipImageView_->setImage(ZTCommonMethod::imageNamed(activity ? kTipActivityImage : kTipImage));
    nameLabel_->setTextColor(activity ? ui::Color::white() : nameGrey());
    moreButton_->setTitleColor(activity ? ui::Color::white() : kMoreGrey, ui::ControlState::Normal);
    moreButton_->setImage(ZTCommonMethod::imageNamed(activity ? kMoreActivityImage : kMoreImage),
                          ui::ControlState::Normal);
    if (countdown_)
        countdown_->setTipColor(activity ? ui::Color::white() : ui::Color::white(128.0 / 255));
    setBackgroundColor(activity ? ui::Color::hex(0xed4e00) : ui::Color::white());
}

// The timer is not stopped, so a running count goes on while hidden.
void ZTSquareTopDock::countdownSureHidden()
{
    if (countdown_)
        countdown_->setHidden(true);
}
