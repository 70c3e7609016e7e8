#pragma once

#include "app/shell/views/NoHighlightButton.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct ZTPostEntity;

// A floor's bookmark button ("%i楼"), which no screen creates: selected on
// the floor the member favoured the topic at; a touch moves the bookmark
// here or takes it away, and tells the detail screens (with the topic's id).
class ZTFavorBtn : public NoHighlightButton {
public:
    static constexpr std::string_view kImage = "detail_cell_favor";
    static constexpr std::string_view kSelectedImage = "detail_cell_favor_highlight";

    using NoHighlightButton::NoHighlightButton;
    static std::shared_ptr<ZTFavorBtn> favorBtn();
    const char* className() const override { return "ZTFavorBtn"; }

    void setPostEntity(const std::shared_ptr<ZTPostEntity>& post);
    void setFavor_floor(std::int32_t floor);
    std::int32_t favor_floor() const { return favor_floor_; }
    void setTopic_id(std::string topicId) { topic_id_ = std::move(topicId); }
    void favorClick();
    // The favour notification with the new floor (0: none).
    void postUpdate(std::int32_t floor);

private:
    std::weak_ptr<ZTPostEntity> postEntity_;
    std::int32_t favor_floor_ = 0;
    std::string topic_id_;
};
