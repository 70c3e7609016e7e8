/*
 * Lets the member write a comment on the goods, give it stars and send it. createUI builds the
 * send button, the star row and the text field, and makes this controller the field's delegate.
 * The hint is ordinary text inside the field, so the editing callbacks swap it in and out and
 * sendComment has to treat it as no content. A successful send marks the goods as scored, posts
 * the comment for other pages and closes the editor.
 */
#include "app/store/goods/ZTCommentEditVC.h"

#include "app/service/client/ZTStoreClient.h"
#include "app/service/entity/ZTGoodsCommentEntity.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/shell/kit/Tools.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/store/goods/ZTGoodsStarLevel.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Screen.h"

#include <any>

ZTCommentEditVC::ZTCommentEditVC() = default;
ZTCommentEditVC::~ZTCommentEditVC() = default;

// Must run on a controller already owned by a shared pointer, since it hands itself out as button
// target and delegate. The text field is placed from the star row's lower edge, so the row has to
// exist first.
void ZTCommentEditVC::createUI()
{
    showNavigationBar(std::string(kTitle));
    auto self = sharedAs<ZTCommentEditVC>();

    sendButton_ = ui::Button::make({0, 0, 60, 40});
    sendButton_->setTitle(std::string(kSendTitle), ui::ControlState::Normal);
    sendButton_->setTitleColor(ZTCommonMethod::hexColor(kSendColor, 1), ui::ControlState::Normal);
    sendButton_->titleLabel()->setFont(ui::Font::systemFont(kSendFontSize));
    // The left inset pushes the title towards the right edge of the 60 point wide button.
    sendButton_->setTitleEdgeInsets({0, 20, 0, 0});
    sendButton_->setIdentifier("commentSend");
    sendButton_->addTarget(self, &ZTCommentEditVC::sendComment, ui::ControlEvent::TouchUpInside);
    navigationbar()->setRightItem(ui::BarButtonItem::withCustomView(sendButton_));

    starLevel_ = ZTGoodsStarLevel::make({0, kBarHeight, 320, 80});
    starLevel_->setStarNumber(kStartStars);
    view()->addSubview(starLevel_);

    const double W = ui::Screen::main().bounds().width();
    textview_ = ui::TextView::make({0, starLevel_->frame().maxY(), W, kTextHeight});
    textview_->setBackgroundColor(ui::Color::white());
    textview_->setFont(ui::Font::systemFont(kFontSize));
    textview_->setTextColor(ZTCommonMethod::hexColor(kTextColor, 1));
    textview_->setText(std::string(kHint));
    textview_->setDelegate(std::static_pointer_cast<ui::TextViewDelegate>(self));
    textview_->setIdentifier("commentText");
    view()->addSubview(textview_);
}

// Clears the field only while it still shows the hint, so text typed earlier survives a return to
// the field.
void ZTCommentEditVC::textViewDidBeginEditing(ui::TextView& textView)
{
    if (textView.text() == kHint)
        textView.setText({});
}

void ZTCommentEditVC::textViewDidEndEditing(ui::TextView& textView)
{
    if (textView.text().empty())
        textView.setText(std::string(kHint));
}

// Judges the text as it would be after the edit, so replacing a selection counts only the net
// change: swapping 1 unit for 2 in a text of 3 gives 4. Lengths are in UTF-16 units, in which most
// emoji take two or more. An edit that would pass the limit is refused whole, not cut to fit.
bool ZTCommentEditVC::textViewShouldChangeText(ui::TextView& textView, ui::TextRange range, const std::string& text)
{
    const std::string next = fnd::replacingUtf16Range(textView.text(), {range.location, range.length}, text);
    return fnd::utf16Length(next) <= kMaxLength;
}

// Before createUI has made the field, the content counts as empty and the method ends with the
// toast, so starLevel_ is not touched. Without goods it returns silently.
void ZTCommentEditVC::sendComment()
{
    const std::string content = textview_ ? textview_->text() : std::string();
    if (content.empty() || content == kHint) {
        Tools::showToastWithMessage(kEmptyText);
        return;
    }
    auto goods = goodsEntity();
    if (!goods)
        return;
    // The callback holds the editor and the goods weakly, so a pending request keeps neither
    // alive; each is locked on its own because one may be gone while the other remains.
    std::weak_ptr<ZTCommentEditVC> weak = sharedAs<ZTCommentEditVC>();
    std::weak_ptr<ZTInnerGoodsEntity> weakGoods = goods;
    // A refusal is shown by the client; the editor stays for another try. A
    // comment taken after the member left still marks the goods.
    ZTStoreClient::requestForPostCommentWithGoodsID(
        goods->id.value_or(""), content, starLevel_->currentStar(),
        [weak, weakGoods](std::shared_ptr<ZTGoodsCommentEntity> comment) {
            if (auto scoredGoods = weakGoods.lock())
                scoredGoods->is_score = true;
            // The comment travels as a std::any holding a shared pointer to the entity, so a
            // receiver has to cast to exactly that type. It is posted before the editor closes and
            // whether or not the editor still exists.
            fnd::NotificationCenter::defaultCenter().post(kScoreNotification, nullptr, std::any(comment));
            Tools::showToastWithMessage(kScoredText);
            if (auto self = weak.lock())
                self->backToSuperviewAction();
        },
        nullptr);
}
