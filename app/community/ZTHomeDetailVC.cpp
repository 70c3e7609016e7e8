/*
 * Shows the id and title of the topic it was given. The label's text is composed in createUI, so
 * the topic must be set before the view is built; a later setTopicEntity does not update it.
 */
#include "app/community/ZTHomeDetailVC.h"

#include "app/service/entity/ZTTopicEntity.h"

#include "platform/ui/Label.h"

ZTHomeDetailVC::ZTHomeDetailVC() : PlaceholderScreen(std::string(kClassName)) {}

void ZTHomeDetailVC::setTopicEntity(std::shared_ptr<ZTTopicEntity> topic) { topicEntity_ = std::move(topic); }

std::string ZTHomeDetailVC::shownText() const
{
    // Without a topic the result is just "ZTHomeDetailVC:".
    std::string text(kClassName);
    text += ":";
    if (topicEntity_) {
        text += " " + topicEntity_->id.value_or("");
        text += " " + topicEntity_->title.value_or("");
    }
    return text;
}

void ZTHomeDetailVC::createUI()
{
    PlaceholderScreen::createUI();
    if (auto label = std::dynamic_pointer_cast<ui::Label>(view()->viewWithIdentifier("placeholderName"))) {
        label->setText(shownText());
        // Zero lifts the line limit, so a long title wraps.
        label->setNumberOfLines(0);
    }
}
