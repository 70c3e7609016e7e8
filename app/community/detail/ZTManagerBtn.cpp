/*
 * Carries a choice from an action sheet to the server. managerClick shows the sheet with the
 * button as its delegate, actionSheet pins at once or asks again before deleting, and deleteTopic
 * sends the delete. The outcome is announced by a notification posted from the success callback,
 * so the button needs no link to the views that react to it.
 */
#include "app/community/detail/ZTManagerBtn.h"

#include "app/community/detail/ZTHomeDetailHeaderCell.h"
#include "app/service/client/ZTCommunityClient.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include <any>

std::shared_ptr<ZTManagerBtn> ZTManagerBtn::managerBtnWithFrame(const ui::Rect& frame)
{
    auto button = std::make_shared<ZTManagerBtn>(frame);
    button->setImage(ZTCommonMethod::imageNamed(kImage), ui::ControlState::Normal);
    button->setAdjustsImageWhenDisabled(false);
    button->setTitle(std::string(kTitle), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFont(kFontSize));
    button->setTitleColor(ZTCommonMethod::isNight() ? ui::Color::rgb(0, 81, 158) : ui::Color::rgb(229, 79, 0),
                          ui::ControlState::Normal);
    button->setImageEdgeInsets({0, 0, 0, 12});
    button->setTitleEdgeInsets({2, 0, 0, 0});
    button->addTarget(button, &ZTManagerBtn::managerClick, ui::ControlEvent::TouchUpInside);
    return button;
}

void ZTManagerBtn::managerClick()
{
    actionsheet_ = ZTActionSheet::initWithTitle(std::string(kSheetTitle), nullptr, sharedAs<ZTManagerBtn>(), "取消",
                                                {std::string(kDeleteTitle), std::string(kPinTitle)});
    actionsheet_->show();
}

void ZTManagerBtn::actionSheet(ZTActionSheet&, int clickedButtonAtIndex)
{
    // The alert's handler captures this local copy, so a setTopicEntity call while the alert is
    // open cannot change which topic gets deleted.
    auto topic = topicEntity_;
    if (!topic || !topic->id)
        return;
    // Indices 1 and 2 match the order of the titles passed in managerClick: delete, then pin.
    // Other indices do nothing.
    if (clickedButtonAtIndex == 2) {
        ZTCommunityClient::requestForTopTopicInGroup(
            *topic->id, true,
            [] {
                fnd::NotificationCenter::defaultCenter().post(ZTHomeDetailHeaderCell::kResetTopicContentNotification);
            },
            nullptr);
    } else if (clickedButtonAtIndex == 1) {
        auto alert = ui::AlertView::make(std::string(kDeleteAlertTitle), std::string(kDeleteAlertMessage), {}, "取消",
                                         {"确认"});
        std::weak_ptr<ZTManagerBtn> weak = sharedAs<ZTManagerBtn>();
        // The button is held weakly, so an answer given after it is gone deletes nothing; index 1
        // is the confirm button.
        alert->setClickHandler([weak, topic](ui::AlertView&, int buttonIndex) {
            if (auto self = weak.lock(); self && buttonIndex == 1)
                self->deleteTopic(topic);
        });
        alert->show();
    }
}

void ZTManagerBtn::deleteTopic(const std::shared_ptr<ZTTopicEntity>& topic)
{
    // The id must be set, which actionSheet has checked before showing the alert. The success
    // callback keeps its own copy and needs neither the button nor the topic when the answer
    // arrives.
    const std::string id = *topic->id;
    ZTCommunityClient::requestForDeleteTopic(
        id,
        [id] {
            fnd::NotificationCenter::defaultCenter().post(ZTHomeDetailHeaderCell::kRemoveTopicNotification, nullptr,
                                                          std::any(id));
        },
        nullptr);
}
