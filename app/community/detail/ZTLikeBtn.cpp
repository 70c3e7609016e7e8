/*
 * Builds the like button and keeps it in step with a shared topic record. A touch first writes the
 * new state into the record, whose notification updates the buttons bound to it through refreshUI,
 * and then sends the request; a failure undoes the change along the same path. setTopicEntity must
 * run before a touch has any effect, as it stores the topic and registers the observer.
 */
#include "app/community/detail/ZTLikeBtn.h"

#include "app/community/detail/PendingRequests.h"
#include "app/service/client/ZTCommunityClient.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/service/entity/ZTTopicStatEntity.h"
#include "app/shell/categories/UIColor+RWColor.h"

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <any>

namespace {

// Changes the record's like state and count, and tells every button showing it.
void applyLike(const std::shared_ptr<ZTTopicEntity>& topic, bool liked)
{
    if (!topic->stat)
        topic->stat = std::make_shared<ZTTopicStatEntity>();
    topic->is_liked = liked;
    topic->stat->like_count += liked ? 1 : -1;
    // The record's address is the sender that observers register for, and the shared pointer
    // travels as the payload, which refreshUI casts back to exactly this type.
    fnd::NotificationCenter::defaultCenter().post(ZTLikeBtn::kLikeBtnKey, topic.get(), std::any(topic));
}

} // namespace

std::shared_ptr<ZTLikeBtn> ZTLikeBtn::likeBtnWithFrame(const ui::Rect& frame)
{
    auto button = std::make_shared<ZTLikeBtn>(frame);
    button->setImage(ui::Image::named(kImage), ui::ControlState::Normal);
    button->setImage(ui::Image::named(kSelectedImage), ui::ControlState::Selected);
    button->setTitle(std::string("0"), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFont(kFontSize));
    button->setTitleColor(RWColor::colorWithHex(kTitleColor, 1), ui::ControlState::Normal);
    button->setTitleColor(RWColor::colorWithHex(kSelectedTitleColor, 1), ui::ControlState::Selected);
    button->setBackgroundColor(ui::Color::clear());
    button->setImageEdgeInsets({0, 0, 0, 17});
    button->setTitleEdgeInsets({2, 0, 0, 0});
    button->addTarget(button, &ZTLikeBtn::likeClick, ui::ControlEvent::TouchDown);
    return button;
}

void ZTLikeBtn::setTopicEntity(const std::shared_ptr<ZTTopicEntity>& topic)
{
    topicEntity_ = topic;
    // The registration for the previous topic goes first, so a reused button stops following it.
    // With a null topic the button stays unregistered and keeps its last title and state.
    observer_ = {};
    if (!topic)
        return;
    std::weak_ptr<ZTLikeBtn> weak = sharedAs<ZTLikeBtn>();
    observer_ = fnd::NotificationCenter::defaultCenter().addObserver(
        std::string(kLikeBtnKey), topic.get(), [weak](const fnd::Notification& note) {
            if (auto self = weak.lock())
                self->refreshUI(note);
        });
    setSelected(topic->is_liked);
    // This post fills in the count through refreshUI; other buttons bound to the same record
    // refresh along with it.
    fnd::NotificationCenter::defaultCenter().post(kLikeBtnKey, topic.get(), std::any(topic));
}

void ZTLikeBtn::refreshUI(const fnd::Notification& note)
{
    if (note.name != kLikeBtnKey)
        return;
    const auto* topic = std::any_cast<std::shared_ptr<ZTTopicEntity>>(&note.object);
    if (!topic || !*topic)
        return;
    setLikeCount((*topic)->stat ? (*topic)->stat->like_count : 0);
    setSelected((*topic)->is_liked);
}

void ZTLikeBtn::setLikeCount(int count) { setTitle(std::to_string(count), ui::ControlState::Normal); }

void ZTLikeBtn::likeClick()
{
    auto topic = topicEntity_.lock();
    if (!topic || !topic->id || PendingRequests::contains(topic.get()))
        return;
    // Read before applyLike, whose notification flips the selected state.
    const bool like = !isSelected();
    applyLike(topic, like);
    PendingRequests::add(topic.get());
    // The callbacks own the topic, so its address stays valid as the pending key even if the
    // button goes first. With 7 likes, a touch shows 8, and a failure brings back 7.
    auto done = [topic] { PendingRequests::remove(topic.get()); };
    // A like the server does not take is taken back on every button.
    auto failed = [topic, like](const fnd::Error&) {
        PendingRequests::remove(topic.get());
        applyLike(topic, !like);
    };
    if (like)
        ZTCommunityClient::requestForLikeWithTopicIds(*topic->id, done, failed);
    else
        ZTCommunityClient::requestForUnLikeWithTopicIds(*topic->id, done, failed);
}
