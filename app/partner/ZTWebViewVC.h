#pragma once

// The plain web-page screen, opened with a title and an address. Until the
// screen itself is built it keeps both and shows them
// ("ZTWebViewVC: 秒杀秘籍 https://…/mall/secbuy_book.html").

#include "app/shell/Storyboards.h"

#include <string>
#include <string_view>

class ZTWebViewVC : public PlaceholderScreen {
public:
    static constexpr std::string_view kClassName = "ZTWebViewVC";

    ZTWebViewVC();
    const char* className() const override { return "ZTWebViewVC"; }

    void setShowTitle(std::string showTitle);
    const std::string& showTitle() const { return showTitle_; }
    void setShowURL(std::string showURL);
    const std::string& showURL() const { return showURL_; }

private:
    void showValues();

    std::string showTitle_;
    std::string showURL_;
};

void registerWebViewScreen();
