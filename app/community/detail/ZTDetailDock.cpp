/*
 * Lays two buttons side by side over a background image and passes on to them what the owner sets.
 * The topic goes to both buttons, while the reply bar and the table go to the reply button, which
 * needs them for its own action. The buttons exist from construction on, so the setters need no
 * check for them.
 */
#include "app/community/detail/ZTDetailDock.h"

#include "app/community/detail/ZTLikeBtn.h"
#include "app/community/detail/ZTPostBtn.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/ImageView.h"

ZTDetailDock::ZTDetailDock(const ui::Rect& frame) : ui::View(frame)
{
    const ui::Rect bounds = this->bounds();
    backgroundView_ = ui::ImageView::make();
    backgroundView_->setImage(ZTCommonMethod::imageNamed(kBackgroundImage).stretchable(5, 5));
    backgroundView_->setFrame(bounds);
    // The buttons are children of the image view, so it has to accept touches for them to receive
    // any.
    backgroundView_->setUserInteractionEnabled(true);
    addSubview(backgroundView_);
    // Each button takes half the width: in a dock 320 wide, like covers 0 to 160 and reply 160 to
    // 320.
    likeBtn_ = ZTLikeBtn::likeBtnWithFrame({0, 0, bounds.width() / 2, bounds.height()});
    backgroundView_->addSubview(likeBtn_);
    postBtn_ = ZTPostBtn::postBtnWithFrame({bounds.width() / 2, 0, bounds.width() / 2, bounds.height()});
    backgroundView_->addSubview(postBtn_);
    // Names for automation.
    likeBtn_->setIdentifier("topicLikeButton");
    postBtn_->setIdentifier("topicReplyButton");
}

std::shared_ptr<ZTDetailDock> ZTDetailDock::initWithFrame(const ui::Rect& frame)
{
    return std::make_shared<ZTDetailDock>(frame);
}

void ZTDetailDock::setTopicEntity(std::shared_ptr<ZTTopicEntity> topic)
{
    topicEntity_ = std::move(topic);
    likeBtn_->setTopicEntity(topicEntity_);
    postBtn_->setTopicEntity(topicEntity_);
}

void ZTDetailDock::setChatToolBar(const std::shared_ptr<ZTReplyBar>& bar)
{
    chatToolBar_ = bar;
    postBtn_->setChatToolBar(bar);
}

void ZTDetailDock::setTableView(const std::shared_ptr<TableView>& table) { postBtn_->setTableView(table); }
