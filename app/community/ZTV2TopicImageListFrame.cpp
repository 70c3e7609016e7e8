/*
 * Computes where the thumbnails of a topic go and how high their strip is, from the screen width
 * and the number of images.
 */
#include "app/community/ZTV2TopicImageListFrame.h"

#include "app/service/entity/ZTImageEntity.h"
#include "app/service/entity/ZTTopicEntity.h"

#include "platform/ui/Screen.h"

float ZTV2TopicImageListFrame::itemSide()
{
    const float width = static_cast<float>(ui::Screen::main().applicationFrame().width());
    // The squares with their margins and gaps take 3S + 48, and 24 more points of the screen stay
    // outside the strip. At width 360, S is 96 and the squares start at 12, 120 and 228.
    return (width - 24.0f - 48.0f) / 3.0f;
}

float ZTV2TopicImageListFrame::contentHeight(const ZTTopicEntity& topic)
{
    // Must agree with the listHeight that setShowImages computes: both give 120 for a side of 96.
    return topic.images.empty() ? 0.0f : itemSide() + 12.0f + 12.0f;
}

void ZTV2TopicImageListFrame::setShowImages(const std::vector<std::shared_ptr<ZTImageEntity>>& images)
{
    showImages_.assign(images.begin(), images.end());
    const std::size_t n = images.size();
    if (n == 0) {
        listHeight = 0;
        return;
    }
    const float side = itemSide();
    firstItemFrame = {12, 12, side, side};
    // With fewer images the later frames keep their old values, so read only as many frames as
    // there are images.
    if (n >= 2)
        secondItemFrame = {static_cast<float>(firstItemFrame.maxX()) + 12.0f, 12, side, side};
    if (n >= 3)
        thirdItemFrame = {static_cast<float>(secondItemFrame.maxX()) + 12.0f, 12, side, side};
    listHeight = static_cast<float>(firstItemFrame.maxY()) + 12.0f;
}

std::vector<std::shared_ptr<ZTImageEntity>> ZTV2TopicImageListFrame::showImages() const
{
    std::vector<std::shared_ptr<ZTImageEntity>> images;
    // Images that no longer exist are skipped, so the result can be shorter than the list that was
    // set.
    for (const auto& weak : showImages_)
        if (auto image = weak.lock())
            images.push_back(std::move(image));
    return images;
}
