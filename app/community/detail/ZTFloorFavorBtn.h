#pragma once

#include "app/shell/views/NoHighlightButton.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct ZTPostEntity;

// A floor's like button: the heart and the like count ("" below 1). A touch
// likes or takes the like back; the floor record keeps the state, so a row
// shown again for the floor shows it too. While a floor's request runs its
// button takes no touch, and only an accepted answer changes the record.
class ZTFloorFavorBtn : public NoHighlightButton {
public:
    static constexpr std::string_view kImage = "zt_topic_detail_praise_new";
    static constexpr std::string_view kSelectedImage = "zt_topic_detail_praise_s_new";
    static constexpr std::string_view kTitleColor = "a0a0a0";
    static constexpr std::string_view kSelectedTitleColor = "f7943d";
    static constexpr double kFontSize = 12;

    static std::shared_ptr<ZTFloorFavorBtn> floorFavorBtn();
    using NoHighlightButton::NoHighlightButton;
    const char* className() const override { return "ZTFloorFavorBtn"; }

    void setPostEntity(const std::shared_ptr<ZTPostEntity>& post);
    std::shared_ptr<ZTPostEntity> postEntity() const { return postEntity_.lock(); }
    void setTopic_id(std::string topicId) { topic_id_ = std::move(topicId); }
    const std::string& topic_id() const { return topic_id_; }
    std::int32_t favor_floor = 0;

    void favorClick(ui::Button& sender);
    void reloadFloorFavorTitle(bool isLiked);

    // Whether a like or unlike of the floor is being answered.
    static bool isPending(const ZTPostEntity& post);

private:
    std::weak_ptr<ZTPostEntity> postEntity_;
    std::string topic_id_;
};
