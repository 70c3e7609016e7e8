/*
 * Turns a touch into an open reply bar, with a one-time consent step in between. postClick reads a
 * flag in the user defaults: when it is set the bar opens at once, otherwise the duty statement
 * comes up and its agree button stores the flag before the bar opens. The flag has one fixed key,
 * so accepting once serves every button of this class. The table and the bar are held weakly, and
 * one that is gone is skipped.
 */
#include "app/community/detail/ZTPostBtn.h"

#include "app/account/ZTNewSignViewController.h"
#include "app/community/detail/TableView.h"
#include "app/community/detail/ZTReplyBar.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/service/entity/ZTTopicStatEntity.h"
#include "app/shell/categories/UIColor+RWColor.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

std::shared_ptr<ZTPostBtn> ZTPostBtn::postBtnWithFrame(const ui::Rect& frame)
{
    auto button = std::make_shared<ZTPostBtn>(frame);
    button->setImage(ui::Image::named(kImage), ui::ControlState::Normal);
    button->setAdjustsImageWhenDisabled(false);
    button->setTitle(std::string("0"), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFont(kFontSize));
    button->setTitleColor(RWColor::colorWithHex(kTitleColor, 1), ui::ControlState::Normal);
    button->setImageEdgeInsets({0, -8, 0, 9});
    button->setTitleEdgeInsets({2, 0, 0, 0});
    // The target is the finished shared_ptr, which does not exist yet inside a constructor, so a
    // button must come from this factory to react to touches.
    button->addTarget(button, &ZTPostBtn::postClick, ui::ControlEvent::TouchDown);
    return button;
}

void ZTPostBtn::setTopicEntity(std::shared_ptr<ZTTopicEntity> topic)
{
    topicEntity_ = std::move(topic);
    // A null topic or one without stat shows 0. The member is read here because the parameter has
    // just been moved from.
    setPostCount(std::to_string(topicEntity_ && topicEntity_->stat ? topicEntity_->stat->post_count : 0));
}

void ZTPostBtn::setPostCount(const std::string& count)
{
    setTitle(count, ui::ControlState::Normal);
    setTitle(count, ui::ControlState::Disabled);
}

void ZTPostBtn::postClick()
{
    if (!fnd::UserDefaults::standard().boolean(kDutyReadKey)) {
        createDutyStatement();
        return;
    }
    openReplyBar();
}

void ZTPostBtn::openReplyBar()
{
    if (auto table = tableView_.lock())
        table->setCurrentIndexPath(std::nullopt);
    if (auto bar = chatToolBar_.lock())
        bar->openForReply(std::nullopt);
}

void ZTPostBtn::createDutyStatement()
{
    std::weak_ptr<ZTPostBtn> weak = sharedAs<ZTPostBtn>();
    showDutyStatement([weak] {
        if (auto self = weak.lock())
            self->openReplyBar();
    });
}

void ZTPostBtn::showDutyStatement(std::function<void()> agreed, std::function<void()> declined)
{
    auto alert = ui::AlertView::make(std::string(ZTNewSignViewController::kStatementAlertTitle),
                                     ZTNewSignViewController::statementText(), {},
                                     std::string(ZTNewSignViewController::kStatementCancel),
                                     {std::string(ZTNewSignViewController::kStatementAgree)});
    alert->setClickHandler([agreed = std::move(agreed), declined = std::move(declined)](ui::AlertView&, int index) {
        // Index 1 is the agree button. Any other index leaves the flag unset, so postClick asks
        // again at the next touch.
        if (index == 1) {
            fnd::UserDefaults::standard().setBool(kDutyReadKey, true);
            if (agreed)
                agreed();
        } else if (declined) {
            declined();
        }
    });
    alert->show();
}
