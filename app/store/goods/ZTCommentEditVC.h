#pragma once

// The comment editor of a bought goods, opened with the goods. Until the
// screen itself is built it keeps the goods and shows them
// ("ZTCommentEditVC: g1003 20000毫安移动电源").

#include "app/shell/Storyboards.h"

#include <memory>
#include <string_view>

struct ZTInnerGoodsEntity;

class ZTCommentEditVC : public PlaceholderScreen {
public:
    static constexpr std::string_view kClassName = "ZTCommentEditVC";

    ZTCommentEditVC();
    const char* className() const override { return "ZTCommentEditVC"; }

    // The goods are shared with the screen that opened the editor.
    void setGoodsEntity(std::shared_ptr<ZTInnerGoodsEntity> goods);
    const std::shared_ptr<ZTInnerGoodsEntity>& goodsEntity() const { return goodsEntity_; }

private:
    std::shared_ptr<ZTInnerGoodsEntity> goodsEntity_;
};
