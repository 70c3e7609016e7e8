#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string_view>

// A row of reward-unit icons centred in the view, 2 points apart.
class ZTAcornView : public ui::View {
public:
    static constexpr std::string_view kAcornImage = "acorn";
    static constexpr double kGap = 2;

    using ui::View::View;
    static std::shared_ptr<ZTAcornView> make(const ui::Rect& frame = {});
    const char* className() const override { return "ZTAcornView"; }

    // Shows `number` icons at the image's size, centred in the current width;
    // none for 0 or less. The icons of an earlier call go, so a reused row
    // never piles them up.
    void setAcornNumber(int number);
};
