#pragma once

// The client's description of itself for the community User-Agent.

#include <string>

class ZTDeviceInfo {
public:
    // "CFBundleShortVersionString" of the main bundle.
    static std::string clientVersion();
    // "CFBundleVersion" of the main bundle.
    static std::string clientBuild();
    // The user's most preferred language ("zh-Hans-CN"); "" when none.
    static std::string appleLanguages();
    // The keychain-held device identifier.
    static std::string phoneUDID();
    // "ipad" on a non-phone device, otherwise "iphone".
    static std::string platform();
};
