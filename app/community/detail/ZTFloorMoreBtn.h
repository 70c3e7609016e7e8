#pragma once

#include "app/shell/views/NoHighlightButton.h"

#include <cstdint>
#include <memory>
#include <string>

struct ZTPostEntity;

// A floor's "more" button, which no screen creates; its own action does nothing.
class ZTFloorMoreBtn : public NoHighlightButton {
public:
    using NoHighlightButton::NoHighlightButton;
    static std::shared_ptr<ZTFloorMoreBtn> floorMoreBtn();
    const char* className() const override { return "ZTFloorMoreBtn"; }

    void floorMoreClick() {}

    std::weak_ptr<ZTPostEntity> postEntity;
    std::int32_t floor = 0;
    std::string topic_id;
};
