#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string_view>

struct ZTInnerGoodsEntity;
namespace ui {
class ImageView;
class Label;
} // namespace ui

// The rating strip of a goods header: from the right, the average score, its
// stars and the number of members who rated; "尚未评分" before anyone did.
class ZTGoodsDockView : public ui::View {
public:
    static constexpr std::string_view kNoScoreText = "尚未评分";

    ZTGoodsDockView();
    explicit ZTGoodsDockView(const ui::Rect& frame);
    static std::shared_ptr<ZTGoodsDockView> make(const ui::Rect& frame = {});
    const char* className() const override { return "ZTGoodsDockView"; }

    // Keeps the goods and lays out and fills the dock within its current frame.
    void setGoods(const std::shared_ptr<ZTInnerGoodsEntity>& goods);
    std::shared_ptr<ZTInnerGoodsEntity> goods() const { return goods_.lock(); }

    const std::shared_ptr<ui::ImageView>& starView() const { return starView_; }
    const std::shared_ptr<ui::Label>& scoreLabel() const { return scoreLabel_; }
    const std::shared_ptr<ui::Label>& scoreNumber() const { return scoreNumber_; }

private:
    void setFramesAndContents();

    std::weak_ptr<ZTInnerGoodsEntity> goods_;
    std::shared_ptr<ui::ImageView> starView_;
    std::shared_ptr<ui::Label> scoreLabel_;
    std::shared_ptr<ui::Label> scoreNumber_;
};
