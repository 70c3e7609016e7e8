/*
 * Builds a reply button and passes its touch to a reply bar and then to a delegate. Both are held
 * weakly and checked separately, so either may be missing without stopping the other.
 */
#include "app/community/detail/ZTMsgBtn.h"

#include "app/community/detail/ZTReplyBar.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

// Takes a plain button so that one of another class can get the same look; the title colour
// follows night mode as it stands at the call.
void ZTMsgBtn::styleTitle(ui::Button& button)
{
    button.setImageEdgeInsets({0, 0, 0, 17});
    button.titleLabel()->setFont(ui::Font::systemFont(12));
    button.setTitleColor(ZTCommonMethod::isNight() ? ui::Color::rgb(0, 146, 255) : ui::Color::rgb(255, 88, 0),
                         ui::ControlState::Normal);
}

std::shared_ptr<ZTMsgBtn> ZTMsgBtn::msgBtn()
{
    auto button = std::make_shared<ZTMsgBtn>(ui::ButtonType::Custom);
    button->setImage(ui::Image::named("detail_cell_msg_reply"), ui::ControlState::Normal);
    button->setTitle(std::string("回复"), ui::ControlState::Normal);
    styleTitle(*button);
    button->addTarget(button, &ZTMsgBtn::msgClick, ui::ControlEvent::TouchDown);
    return button;
}

void ZTMsgBtn::msgClick()
{
    if (auto bar = chatToolBar.lock()) {
        bar->openForReply(std::nullopt);
        bar->setParentView(sharedAs<ZTMsgBtn>());
    }
    if (auto target = delegate.lock())
        target->msgBtnClick();
}
