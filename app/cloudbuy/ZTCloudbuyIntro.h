#pragma once

// The cloud-buy introduction "了解云购": a web page of the service's web host
// (its test host while "isTest" reads true), opened by the list's help button
// and by the issue detail's tip.

#include <memory>
#include <string>
#include <string_view>

class ZTWebViewVC;

namespace ZTCloudbuyIntro {

inline constexpr std::string_view kTitle = "了解云购";
inline constexpr std::string_view kPath = "webapp/mall/cloud_intro.html";

// The page's address as the flag reads now.
std::string address();
// A web-page screen titled "了解云购" at that address, for the caller to push.
std::shared_ptr<ZTWebViewVC> page();

} // namespace ZTCloudbuyIntro
