/*
 * Sets or clears the member's bookmark on a floor. A touch sends one of two requests, depending on
 * whether the button is selected; the success handler then updates the button and posts a
 * notification with the new floor. The owner supplies the post, the topic id and the bookmarked
 * floor beforehand.
 */
#include "app/community/detail/ZTFavorBtn.h"

#include "app/community/detail/ZTHomeDetailVC.h"
#include "app/service/client/ZTCommunityClient.h"
#include "app/service/entity/ZTPostEntity.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/foundation/JsonFull.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <any>

std::shared_ptr<ZTFavorBtn> ZTFavorBtn::favorBtn()
{
    auto button = std::make_shared<ZTFavorBtn>(ui::ButtonType::Custom);
    button->setImage(ui::Image::named(kImage), ui::ControlState::Normal);
    button->setImage(ui::Image::named(kSelectedImage), ui::ControlState::Selected);
    // The action fires when the finger goes down, not when it lifts.
    button->addTarget(button, &ZTFavorBtn::favorClick, ui::ControlEvent::TouchDown);
    button->setImageEdgeInsets({0, 0, 0, 2});
    const ui::Color grey = ui::Color::white(ZTCommonMethod::isNight() ? 128 / 255.0 : 51 / 255.0);
    button->layer().borderWidth = 0.5;
    button->layer().borderColor = grey;
    button->layer().cornerRadius = 2;
    button->titleLabel()->setFont(ui::Font::systemFont(12));
    button->setTitleColor(grey, ui::ControlState::Normal);
    return button;
}

void ZTFavorBtn::setPostEntity(const std::shared_ptr<ZTPostEntity>& post)
{
    // Held weakly: once the post's owner lets go of it, a touch does nothing.
    postEntity_ = post;
    setTitle(post ? post->getFloor() : std::string(), ui::ControlState::Normal);
}

void ZTFavorBtn::setFavor_floor(std::int32_t floor)
{
    favor_floor_ = floor;
    auto post = postEntity_.lock();
    // The selection is worked out here and not in setPostEntity, so the post must be set first,
    // and this called again after the post changes.
    setSelected(post && post->floor == floor);
}

void ZTFavorBtn::favorClick()
{
    auto post = postEntity_.lock();
    if (!post || topic_id_.empty())
        return;
    // An answer that arrives after the button is gone is dropped, and no notification goes out.
    std::weak_ptr<ZTFavorBtn> weak = sharedAs<ZTFavorBtn>();
    if (isSelected()) {
        // The selection changes in the success handler, so a request that fails leaves the
        // bookmark shown as it was.
        ZTCommunityClient::requestForUnFavorWithTopicIds(topic_id_, [weak] {
            if (auto self = weak.lock()) {
                self->setSelected(!self->isSelected());
                self->favor_floor_ = 0;
                self->postUpdate(0);
            }
        }, nullptr);
        return;
    }
    // Moving the bookmark and setting a first one are the same request.
    const std::int32_t floor = post->floor;
    ZTCommunityClient::requestForFavorWithTopicIds(topic_id_, floor, [weak, floor] {
        if (auto self = weak.lock()) {
            self->setSelected(!self->isSelected());
            self->favor_floor_ = floor;
            self->postUpdate(floor);
        }
    }, nullptr);
}

void ZTFavorBtn::postUpdate(std::int32_t floor)
{
    // The floor and the topic id travel as a JSON object inside std::any, so an observer has to
    // cast to fnd::Json to read them.
    fnd::NotificationCenter::defaultCenter().post(ZTHomeDetailVC::kFavorFloorNotification, nullptr, {},
                                                  std::any(fnd::Json{{"favor_floor", floor}, {"topic_id", topic_id_}}));
}
