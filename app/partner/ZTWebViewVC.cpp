#include "app/partner/ZTWebViewVC.h"

#include "app/shell/CodeScreens.h"

ZTWebViewVC::ZTWebViewVC() : PlaceholderScreen(std::string(kClassName)) {}

void ZTWebViewVC::setShowTitle(std::string showTitle)
{
    showTitle_ = std::move(showTitle);
    showValues();
}

void ZTWebViewVC::setShowURL(std::string showURL)
{
    showURL_ = std::move(showURL);
    showValues();
}

void ZTWebViewVC::showValues()
{
    if (showTitle_.empty() || showURL_.empty())
        setDetail(showTitle_ + showURL_);
    else
        setDetail(showTitle_ + " " + showURL_);
}

void registerWebViewScreen() { CodeScreens::registerClass<ZTWebViewVC>(ZTWebViewVC::kClassName); }
