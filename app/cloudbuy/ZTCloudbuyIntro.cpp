/*
 * Joins the fixed path to the configured web host and makes a new, filled-in web screen on each
 * call.
 */
#include "app/cloudbuy/ZTCloudbuyIntro.h"

#include "app/partner/ZTWebViewVC.h"
#include "app/service/ZTConfig.h"

namespace ZTCloudbuyIntro {

std::string address() { return ZTConfig::webAddress(kPath); }

std::shared_ptr<ZTWebViewVC> page()
{
    auto page = std::make_shared<ZTWebViewVC>();
    page->setShowTitle(std::string(kTitle));
    page->setShowURL(address());
    return page;
}

} // namespace ZTCloudbuyIntro
