#pragma once

// "宝贝详情": the outside shop's own web page of a goods (its `details_url`)
// under the screen's bar with its back button.

#include "app/shell/BaseViewController.h"

#include <memory>
#include <string_view>

namespace kit {
class WebView;
}

struct ZTInnerGoodsEntity;

class ZTGoodsWebShowVC : public BaseViewController {
public:
    static constexpr std::string_view kClassName = "ZTGoodsWebShowVC";
    static constexpr std::string_view kTitle = "宝贝详情";

    ZTGoodsWebShowVC();
    ~ZTGoodsWebShowVC() override;
    const char* className() const override { return "ZTGoodsWebShowVC"; }

    // Set before the push; held weakly (the opener keeps the record).
    void setGoodsEntity(const std::shared_ptr<ZTInnerGoodsEntity>& goods) { goodsEntity_ = goods; }
    std::shared_ptr<ZTInnerGoodsEntity> goodsEntity() const { return goodsEntity_.lock(); }

    // None before the view has loaded.
    const std::shared_ptr<kit::WebView>& webView() const { return webView_; }

    void createUI() override;

private:
    std::weak_ptr<ZTInnerGoodsEntity> goodsEntity_;
    std::shared_ptr<kit::WebView> webView_;
};
