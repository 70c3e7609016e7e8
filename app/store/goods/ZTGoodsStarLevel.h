#pragma once

#include "platform/ui/View.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace ui {
class Button;
class Label;
} // namespace ui

// A row of five stars with a tip under them: a tap on star k (or
// setStarNumber k) lights the stars up to k and shows the tip of k. Nothing
// brings the score back to 0 once a star is chosen.
class ZTGoodsStarLevel : public ui::View {
public:
    static constexpr int kStarCount = 5;
    static constexpr double kStarSide = 30;
    static constexpr double kStarStep = 40;
    static constexpr double kStarY = 10;
    static constexpr double kTipY = 50;
    static constexpr double kTipFontSize = 14;
    static constexpr std::string_view kTipColor = "777777";
    static constexpr std::string_view kStarImage = "zt_goods_star";
    static constexpr std::string_view kLitStarImage = "zt_goods_star_s";

    explicit ZTGoodsStarLevel(const ui::Rect& frame = {});
    static std::shared_ptr<ZTGoodsStarLevel> make(const ui::Rect& frame = {});
    const char* className() const override { return "ZTGoodsStarLevel"; }

    int currentStar() const { return currentStar_; }
    // Only stored: the stars and the tip stay as they are.
    void setCurrentStar(int star) { currentStar_ = star; }
    int starNumber() const { return starNumber_; }
    // Keeps the number and chooses that many stars, as a tap on that star does.
    void setStarNumber(int number);
    // "太难用了" ... "强烈推荐" for 1 to 5 stars, "" for any other count.
    static std::string tipWithStarNumber(int number);

    // Star k (1 to 5) is stars()[k - 1], tagged k.
    const std::array<std::shared_ptr<ui::Button>, kStarCount>& stars() const { return stars_; }
    const std::shared_ptr<ui::Label>& tipLabel() const { return tipLabel_; }

private:
    void starTapped(ui::Button& star);
    void chooseStar(int star);

    int currentStar_ = 0;
    int starNumber_ = 0;
    std::array<std::shared_ptr<ui::Button>, kStarCount> stars_;
    std::shared_ptr<ui::Label> tipLabel_;
};
