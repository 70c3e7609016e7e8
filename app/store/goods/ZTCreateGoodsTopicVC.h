#pragma once

// "撰写体验报告": a screen that only titles itself and keeps the goods the
// report would be about.

#include "app/shell/BaseViewController.h"

#include <memory>
#include <string_view>

struct ZTInnerGoodsEntity;

class ZTCreateGoodsTopicVC : public BaseViewController {
public:
    static constexpr std::string_view kTitle = "撰写体验报告";

    const char* className() const override { return "ZTCreateGoodsTopicVC"; }

    void setGoodsEntity(std::shared_ptr<ZTInnerGoodsEntity> goods) { goodsEntity_ = std::move(goods); }
    const std::shared_ptr<ZTInnerGoodsEntity>& goodsEntity() const { return goodsEntity_; }

    void createUI() override { setTitle(std::string(kTitle)); }

private:
    std::shared_ptr<ZTInnerGoodsEntity> goodsEntity_;
};
