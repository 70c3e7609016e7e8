/*
 * Shows a topic's title and carries out the deletion, group and pin actions on it. The constructor
 * builds the controls once, and setCellFrame refills them from a frame object that holds both the
 * topic and the geometry. Deletion runs from the button through deleteTopicTip and the alert
 * callback to deleteTopic, whose success handler announces the id, removes the screen and shows a
 * message. The screen is held weakly, and the answers to requests do not rely on the row still
 * existing.
 */
#include "app/community/detail/ZTHomeDetailHeaderCell.h"

#include "app/community/group/ZTMyGroupDetailVC.h"
#include "app/community/detail/ZTDetailHeaderCellFrame.h"
#include "app/service/client/ZTCommunityClient.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/shell/categories/UIColor+RWColor.h"
#include "app/shell/kit/HUDView+QX.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

#include <algorithm>
#include <string>

ZTHomeDetailHeaderCell::ZTHomeDetailHeaderCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // Zero insets and margins let the separator run the full width of the row.
    setSeparatorInset(ui::EdgeInsets{});
    setLayoutMargins(ui::EdgeInsets{});
    // Read once at construction: setCellFrame does not recolour, so a row built by day keeps its
    // day colours.
    const bool night = ZTCommonMethod::isNight();

    titleLabel_ = ui::Label::make();
    titleLabel_->setFont(ui::Font::boldSystemFont(ZTDetailHeaderCellFrame::kTitleFontSize));
    titleLabel_->setNumberOfLines(2);
    titleLabel_->setBackgroundColor(ui::Color::clear());
    titleLabel_->setTextColor(ui::Color::white(night ? 198 / 255.0 : 51 / 255.0));
    contentView()->addSubview(titleLabel_);

    groupButton_ = ui::Button::make();
    groupButton_->titleLabel()->setFont(ui::Font::systemFont(14));
    groupButton_->setTitleColor(ui::Color::white(198 / 255.0), ui::ControlState::Normal);
    groupButton_->setTitleColor(ui::Color::lightGray(), ui::ControlState::Highlighted);
    // The 12-point cap keeps the rounded end in shape while the middle stretches to the button's
    // width.
    groupButton_->setBackgroundImage(ZTCommonMethod::imageNamed(kGroupImage).stretchable(12, 0),
                                     ui::ControlState::Normal);
    groupButton_->setBackgroundImage(ZTCommonMethod::imageNamed(kGroupHighlightedImage).stretchable(12, 0),
                                     ui::ControlState::Highlighted);
    contentView()->addSubview(groupButton_);

    lineView_ = ui::ImageView::make();
    lineView_->setBackgroundColor(RWColor::colorWithHex(kLineColor, 1));
    contentView()->addSubview(lineView_);

    topButton_ = ui::Button::make();
    topButton_->titleLabel()->setFont(ui::Font::systemFont(14));
    topButton_->setTitleColor(night ? ui::Color::rgb(0, 146, 255) : ui::Color::rgb(255, 88, 0), ui::ControlState::Normal);
    topButton_->setHidden(true);
    contentView()->addSubview(topButton_);

    deleteButton_ = ui::Button::make();
    deleteButton_->setTitle(std::string(kDeleteTitle), ui::ControlState::Normal);
    deleteButton_->titleLabel()->setFont(ui::Font::systemFont(11));
    deleteButton_->setTitleColor(RWColor::colorWithHex(kAccentColor, 1), ui::ControlState::Normal);
    deleteButton_->layer().borderWidth = 1;
    deleteButton_->layer().borderColor = RWColor::colorWithHex(kAccentColor, 1);
    deleteButton_->layer().cornerRadius = 3;
    deleteButton_->setClipsToBounds(true);
    // Stays hidden until setCellFrame has found that the topic is the member's own.
    deleteButton_->setHidden(true);
    contentView()->addSubview(deleteButton_);

    // The buttons belong to this row.
    groupButton_->addAction([this](ui::Control&) { comeFromClick(); }, ui::ControlEvent::TouchUpInside);
    topButton_->addAction([this](ui::Control&) { cancelTopTopic(*topButton_); }, ui::ControlEvent::TouchUpInside);
    deleteButton_->addAction([this](ui::Control&) { deleteTopicTip(); }, ui::ControlEvent::TouchUpInside);

    bottomLine_ = ui::ImageView::make();
    bottomLine_->setImage(ZTCommonMethod::imageNamed(kBottomLineImage).stretchable(10, 0));
    contentView()->addSubview(bottomLine_);
}

void ZTHomeDetailHeaderCell::setCellFrame(std::shared_ptr<ZTDetailHeaderCellFrame> cellFrame)
{
    // A null frame leaves the old title on display, but topic() then returns null, so the group
    // and pin actions do nothing.
    cellFrame_ = std::move(cellFrame);
    if (!cellFrame_)
        return;
    const auto& topic = cellFrame_->topicEntity();
    titleLabel_->setFrame(cellFrame_->titleFrame);
    titleLabel_->setText(topic ? topic->title.value_or("") : std::string());
    // Both outcomes are written to the button and the line, since a reused row may have shown a
    // topic of the other kind before.
    const bool own = topic && topic->isMeCreateTopic();
    deleteButton_->setHidden(!own);
    lineView_->setHidden(!own);
    deleteButton_->setFrame(cellFrame_->deleteFrame);
    lineView_->setFrame(cellFrame_->lineFrame);
}

std::shared_ptr<ZTTopicEntity> ZTHomeDetailHeaderCell::topic() const
{
    return cellFrame_ ? cellFrame_->topicEntity() : nullptr;
}

void ZTHomeDetailHeaderCell::deleteTopicTip()
{
    // Fixes the topic at the moment of asking, because the row can receive another frame while the
    // alert is open. A new alert replaces the topic kept for an earlier one.
    confirmingTopic_ = topic();
    auto alert = ui::AlertView::make(std::string(kDeleteAlertTitle), std::string(kDeleteAlertMessage),
                                     sharedAs<ZTHomeDetailHeaderCell>(), "取消", {"确定"});
    alert->setTag(kDeleteAlertTag);
    alert->show();
}

void ZTHomeDetailHeaderCell::alertViewClickedButtonAtIndex(ui::AlertView& alert, int buttonIndex)
{
    // The tag ties the answer to this question, and index 1 is the button after "取消".
    if (alert.tag() == kDeleteAlertTag && buttonIndex == 1)
        deleteTopic();
}

void ZTHomeDetailHeaderCell::leaveDeletedTopic(const std::shared_ptr<ui::ViewController>& detail)
{
    // Covers a screen that is already gone as well as one that has left its navigation stack; in
    // both cases there is nothing to remove.
    auto nav = detail ? detail->navigationController() : nullptr;
    if (!nav)
        return;
    // The detail itself goes, not whatever was pushed over it meanwhile.
    if (nav->topViewController() == detail) {
        nav->popViewController(true);
        return;
    }
    auto stack = nav->viewControllers();
    const auto it = std::find(stack.begin(), stack.end(), detail);
    if (it == stack.end())
        return;
    // With a stack of list, detail and group page, this leaves list and group page. The visible
    // page stays the same, hence no animation.
    stack.erase(it);
    nav->setViewControllers(std::move(stack), false);
}

void ZTHomeDetailHeaderCell::deleteTopic()
{
    // The topic the member confirmed, whatever the row shows by now.
    auto topic = confirmingTopic_ ? confirmingTopic_ : this->topic();
    // Cleared before the checks, so one confirmation serves for one deletion attempt.
    confirmingTopic_.reset();
    if (!topic || !topic->id)
        return;
    // The handler captures the weak screen and a copy of the id instead of this row, which may be
    // reused or destroyed before the answer comes.
    std::weak_ptr<ui::ViewController> parent = parentVC_;
    const std::string id = *topic->id;
    // A refusal is shown by the client and leaves the screen as it is.
    ZTCommunityClient::requestForDeleteTopic(
        id,
        [parent, id] {
            // Posted while the detail is still on its stack, so observers hear of the deletion
            // before the screen changes. The object is a std::string inside std::any and has to be
            // cast back to exactly that type.
            fnd::NotificationCenter::defaultCenter().post(kRemoveTopicNotification, nullptr, std::any(id));
            // If the screen has gone, lock() gives null and this step does nothing; the success
            // message still appears.
            leaveDeletedTopic(parent.lock());
            QX::showSuccess(kDeletedText);
        },
        nullptr);
}

void ZTHomeDetailHeaderCell::comeFromClick()
{
    auto screen = parentVC_.lock();
    auto topic = this->topic();
    if (!screen || !topic || !screen->navigationController())
        return;
    auto group = std::make_shared<ZTMyGroupDetailVC>();
    // The group is handed over before the push, so the page has it when it comes on screen.
    group->setGroup(topic->group);
    screen->navigationController()->pushViewController(group, true);
}

void ZTHomeDetailHeaderCell::cancelTopTopic(ui::Button&)
{
    auto topic = this->topic();
    if (!topic || !topic->id)
        return;
    // Despite the method's name this is a switch: it asks for the opposite of the current state. A
    // second tap before the answer asks for the same state again, because is_top changes only on
    // success.
    const bool isTop = !topic->is_top;
    std::weak_ptr<ZTHomeDetailHeaderCell> weak = sharedAs<ZTHomeDetailHeaderCell>();
    ZTCommunityClient::requestForTopTopicInGroup(
        *topic->id, isTop,
        [weak, topic, isTop] {
            // The topic is captured strongly and the row weakly, so the pin state is recorded even
            // when the row is gone. The title names the next action: a pinned topic offers "取消置顶".
            topic->is_top = isTop;
            if (auto self = weak.lock())
                self->topButton_->setTitle(std::string(isTop ? kPinnedTitle : kUnpinnedTitle), ui::ControlState::Normal);
            fnd::NotificationCenter::defaultCenter().post(kResetTopicContentNotification);
        },
        nullptr);
}
