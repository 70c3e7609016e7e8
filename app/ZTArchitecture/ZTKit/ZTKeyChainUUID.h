#pragma once

// The device identifier: a UUID text made on first use and kept in the
// keychain (service "com.plumgrove", account "UUID"), so it survives restarts.

#include <string>
#include <string_view>

class ZTKeyChainUUID {
public:
    static constexpr std::string_view kService = "com.plumgrove";
    static constexpr std::string_view kAccount = "UUID";

    // The stored identifier; a new one is made and stored when the keychain
    // holds none, holds the empty text, or cannot be read.
    static std::string getKeyChainValue();
};
