/*
 * Supplies the notice tab's screen and registers it in the Home storyboard under the name its
 * constructor gives to the base class. The screen's two buttons are made on first request, and
 * buttonClick_action chooses the page by comparing the sender with them.
 */
#include "app/shell/placeholders/TabPlaceholders.h"

#include "app/shell/CodeScreens.h"

#include "platform/ui/Button.h"

PlaceholderTabScreen::PlaceholderTabScreen(std::string name) : PlaceholderScreen(std::move(name)) {}

void PlaceholderTabScreen::createUI()
{
    PlaceholderScreen::createUI();
    showUserCenterBtn();
}

ZTNoticeViewController::ZTNoticeViewController() : PlaceholderTabScreen(std::string(TabPlaceholders::kNotice)) {}

std::shared_ptr<ui::Button> ZTNoticeViewController::messageButton()
{
    // Kept after the first call, because buttonClick_action recognises the button by its pointer
    // and a new one each time would never match.
    if (!messageButton_) {
        messageButton_ = ui::Button::make();
        messageButton_->setTitle("消息", ui::ControlState::Normal);
    }
    return messageButton_;
}

std::shared_ptr<ui::Button> ZTNoticeViewController::noticeButton()
{
    if (!noticeButton_) {
        noticeButton_ = ui::Button::make();
        noticeButton_->setTitle("通知", ui::ControlState::Normal);
    }
    return noticeButton_;
}

void ZTNoticeViewController::buttonClick_action(const std::shared_ptr<ui::Button>& sender)
{
    // A button not yet requested is still null, so without the sender check a null sender would
    // match it. Any other sender leaves page_ as it was.
    if (sender && sender == messageButton_)
        page_ = Page::Messages;
    else if (sender && sender == noticeButton_)
        page_ = Page::Notices;
}

void ZTNoticeViewController::messageVCReloadData() { ++reloadCount_; }

void registerTabPlaceholders()
{
    Storyboards::registerScene<ZTNoticeViewController>(Storyboards::kHome, TabPlaceholders::kNotice);
}
