/*
 * Builds the dock's subviews once in the constructor, then fills and places them for each topic.
 * The texts run from the left edge, nickname first and age after it; the buttons are chained from
 * the right, each placement returning the edge at which the next one ends. layoutButtons serves
 * both setTopicEntity and resetFrame and hides the manage button each time, so showManager has to
 * come after either of them.
 */
#include "app/community/classic/ZTHomeDockView.h"

#include "app/community/classic/ZTBaseCellFrame.h"
#include "app/community/detail/ZTLikeBtn.h"
#include "app/community/detail/ZTManagerBtn.h"
#include "app/community/detail/ZTPostBtn.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/service/entity/ZTTopicStatEntity.h"
#include "app/shell/categories/NSDate+Qen.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/categories/UIImage+Qen.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <string>

namespace {

ui::Font dockFont() { return ui::Font::systemFont(ZTHomeDockView::kFontSize); }

// One line in the dock's font, cut to the widest a dock text may be.
ui::Size measure(const std::string& text)
{
    // Text wider than kMaxTextWidth would wrap; the height limit of one line keeps the measured
    // size to a single line.
    return NSStringQen::stringSizeWithFont(text, dockFont(), ZTHomeDockView::kMaxTextWidth, dockFont().lineHeight(),
                                           ui::LineBreakMode::WordWrap);
}

// Places the button to end at the right edge, as wide as its text plus padding.
double placeLeftOf(ui::View& button, double right, const std::string& text)
{
    // A text 14 wide gives a button of 14 + 37 = 51; with right at 306 it spans 255 to 306, and
    // 255 is returned.
    const double width = measure(text).width + ZTHomeDockView::kButtonPadding;
    const ui::Rect old = button.frame();
    button.setFrame({right - width, old.origin.y, width, old.height()});
    return right - width;
}

} // namespace

ZTHomeDockView::ZTHomeDockView() : ZTHomeDockView(ui::Rect{}) {}

ZTHomeDockView::ZTHomeDockView(const ui::Rect& frame)
    : ui::View({frame.origin, {ZTBaseCellFrame::rowWidth(), kHeight}})
{
    const double width = ZTBaseCellFrame::rowWidth();
    base_width_ = static_cast<float>(width);

    lineView_ = ui::ImageView::make();
    lineView_->setFrame({0, 0, width, 1});
    lineView_->setImage(UIImageQen::resizeImaged(kLineImage));
    addSubview(lineView_);

    const ui::Color color = ZTCommonMethod::isNight() ? ui::Color::rgb(128, 128, 128) : ui::Color::rgb(51, 51, 51);
    for (auto* label : {&nickLabel_, &latestPostTimeLabel_}) {
        *label = ui::Label::make();
        (*label)->setFont(dockFont());
        (*label)->setNumberOfLines(1);
        (*label)->setTextColor(color);
        addSubview(*label);
    }

    // Width 0 is only a start value: placeLeftOf sets x and width later and leaves the button's y
    // and height alone.
    const ui::Rect buttonFrame{0, 4, 0, kHeight};
    postBtn_ = ZTPostBtn::postBtnWithFrame(buttonFrame);
    postBtn_->setEnabled(false); // shows the count, takes no touch
    likeBtn_ = ZTLikeBtn::likeBtnWithFrame(buttonFrame);
    managerBtn_ = ZTManagerBtn::managerBtnWithFrame(buttonFrame);
    managerBtn_->setHidden(true);
    addSubview(postBtn_);
    addSubview(likeBtn_);
    addSubview(managerBtn_);
}

std::shared_ptr<ZTHomeDockView> ZTHomeDockView::make(const ui::Rect& frame)
{
    return std::make_shared<ZTHomeDockView>(frame);
}

void ZTHomeDockView::setTopicEntity(std::shared_ptr<ZTTopicEntity> topic)
{
    topicEntity_ = std::move(topic);
    likeBtn_->setTopicEntity(topicEntity_);
    postBtn_->setTopicEntity(topicEntity_);
    managerBtn_->setTopicEntity(topicEntity_);
    // Reads topicEntity_ for the counts, so the assignment above has to come first.
    layoutButtons();

    static const ZTTopicEntity none;
    const ZTTopicEntity& t = topicEntity_ ? *topicEntity_ : none;
    // A missing topic, creator or nickname gives an empty text.
    const std::string nick = t.creator && t.creator->nick ? *t.creator->nick : std::string();
    nickLabel_->setText(nick);
    nickLabel_->setFrame({{7, 7}, measure(nick)});

    const std::string age = NSDateQen::ageOfServerTime(t.latest_post_time);
    latestPostTimeLabel_->setText(age);
    // Starts 7 after the nickname's right edge, so nickLabel_ must have its new frame by now.
    latestPostTimeLabel_->setFrame({{nickLabel_->frame().maxX() + 7, 7}, measure(age)});
}

void ZTHomeDockView::layoutButtons()
{
    const ZTTopicEntity* t = topicEntity_.get();
    // A missing topic or stat counts as 0, and the button still gets room for that digit.
    const int posts = t && t->stat ? t->stat->post_count : 0;
    const int likes = t && t->stat ? t->stat->like_count : 0;
    double right = placeLeftOf(*postBtn_, base_width_, std::to_string(posts));
    right = placeLeftOf(*likeBtn_, right, std::to_string(likes));
    placeLeftOf(*managerBtn_, right, std::string(ZTManagerBtn::kTitle));
    managerBtn_->setHidden(true);
}

// Changes only base_width_ and the buttons; the view's own frame, the line and the labels stay as
// they are.
void ZTHomeDockView::resetFrame(float width)
{
    base_width_ = width;
    layoutButtons();
}

void ZTHomeDockView::hiddenLine() { lineView_->setHidden(true); }

void ZTHomeDockView::showManager() { managerBtn_->setHidden(false); }
