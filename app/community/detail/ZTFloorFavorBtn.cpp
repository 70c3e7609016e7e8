/*
 * Draws a floor's like state from its post record and sends the like or unlike when touched.
 * setPostEntity binds a record, favorClick sends the request, and its answer updates the record
 * before reloadFloorFavorTitle redraws the button. PendingRequests, keyed by the record's address,
 * is shared by the buttons, so a second button for the same record is blocked too.
 */
#include "app/community/detail/ZTFloorFavorBtn.h"

#include "app/community/detail/PendingRequests.h"
#include "app/service/client/ZTCommunityClient.h"
#include "app/service/entity/ZTPostEntity.h"
#include "app/service/entity/ZTPostSubStatEntity.h"
#include "app/shell/categories/UIColor+RWColor.h"

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace {

// A post without a stat record counts as 0 likes.
std::int32_t likeCount(const ZTPostEntity& post) { return post.stat ? post.stat->like_count : 0; }

} // namespace

bool ZTFloorFavorBtn::isPending(const ZTPostEntity& post) { return PendingRequests::contains(&post); }

std::shared_ptr<ZTFloorFavorBtn> ZTFloorFavorBtn::floorFavorBtn()
{
    auto button = std::make_shared<ZTFloorFavorBtn>(ui::ButtonType::Custom);
    button->setImage(ui::Image::named(kImage), ui::ControlState::Normal);
    button->setImage(ui::Image::named(kSelectedImage), ui::ControlState::Selected);
    button->addTarget(button, &ZTFloorFavorBtn::favorClick, ui::ControlEvent::TouchDown);
    button->setImageEdgeInsets({0, 0, 0, 2});
    button->setTitleColor(RWColor::colorWithHex(kTitleColor, 1), ui::ControlState::Normal);
    button->setTitleColor(RWColor::colorWithHex(kSelectedTitleColor, 1), ui::ControlState::Selected);
    button->setTitleEdgeInsets({0, 2, 0, 0});
    button->titleLabel()->setFont(ui::Font::systemFont(kFontSize));
    return button;
}

void ZTFloorFavorBtn::setPostEntity(const std::shared_ptr<ZTPostEntity>& post)
{
    postEntity_ = post;
    reloadFloorFavorTitle(post && post->is_liked);
}

void ZTFloorFavorBtn::reloadFloorFavorTitle(bool isLiked)
{
    setSelected(isLiked);
    auto post = postEntity_.lock();
    const std::int32_t count = post ? likeCount(*post) : 0;
    // Counts below 1 give an empty title: 0 shows nothing, 3 shows "3".
    setTitle(count < 1 ? std::string() : std::to_string(count), ui::ControlState::Normal);
    setEnabled(!post || !isPending(*post));
}

void ZTFloorFavorBtn::favorClick(ui::Button&)
{
    auto post = postEntity_.lock();
    if (!post || !post->id || isPending(*post))
        return;
    // The selected look is the current state, so a touch asks for its opposite.
    const bool like = !isSelected();
    PendingRequests::add(post.get());
    setEnabled(false);
    std::weak_ptr<ZTFloorFavorBtn> weak = sharedAs<ZTFloorFavorBtn>();
    // The closure owns the post, so the address in PendingRequests stays valid until the answer,
    // while the button is held weakly and may go away first.
    auto finish = [weak, post](bool accepted, bool like) {
        // The mark must go before the reload below, which reads it to decide whether the button is
        // enabled again.
        PendingRequests::remove(post.get());
        if (accepted) {
            if (!post->stat)
                post->stat = std::make_shared<ZTPostSubStatEntity>();
            post->stat->like_count += like ? 1 : -1;
            post->is_liked = like;
        }
        // The button may show another floor by now; it then keeps showing that one.
        if (auto self = weak.lock(); self && self->postEntity() == post)
            self->reloadFloorFavorTitle(post->is_liked);
    };
    auto success = [finish, like] { finish(true, like); };
    auto failure = [finish, like](const fnd::Error&) { finish(false, like); };
    if (like)
        ZTCommunityClient::requestForFavorWithPostIds(*post->id, success, failure);
    else
        ZTCommunityClient::requestForUnFavorWithPostIds(*post->id, success, failure);
}
