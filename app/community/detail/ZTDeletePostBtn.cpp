/*
 * Builds a trash button whose touch-down asks the server to delete the reply named by `postid`.
 * Both `postid` and `delegate` are read at the touch, so the owner must set them before it.
 */
#include "app/community/detail/ZTDeletePostBtn.h"

#include "app/community/detail/ZTMsgBtn.h"
#include "app/service/client/ZTCommunityClient.h"

#include "platform/ui/Image.h"

std::shared_ptr<ZTDeletePostBtn> ZTDeletePostBtn::deletePostBtn()
{
    auto button = std::make_shared<ZTDeletePostBtn>(ui::ButtonType::Custom);
    button->setImage(ui::Image::named("detail_cell_trash"), ui::ControlState::Normal);
    ZTMsgBtn::styleTitle(*button);
    button->addTarget(button, &ZTDeletePostBtn::deletePost, ui::ControlEvent::TouchDown);
    return button;
}

void ZTDeletePostBtn::deletePost()
{
    // The request keeps a weak copy of the delegate instead of the button, so the success report
    // does not depend on the button still existing.
    std::weak_ptr<ZTDeletePostBtnDelegate> weak = delegate;
    ZTCommunityClient::requestForDeleteReplyWithPostID(postid, [weak] {
        if (auto target = weak.lock())
            target->deletePostBtnClick();
    }, nullptr);
}
