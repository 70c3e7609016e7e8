#pragma once

namespace sec {

// Result codes of keychain and key operations, with the platform's values.
using OSStatus = int;
inline constexpr OSStatus errSecSuccess = 0;
inline constexpr OSStatus errSecParam = -50;
inline constexpr OSStatus errSecIO = -36;
inline constexpr OSStatus errSecDuplicateItem = -25299;
inline constexpr OSStatus errSecItemNotFound = -25300;
inline constexpr OSStatus errSecDecode = -26275;
inline constexpr OSStatus errSecInternalComponent = -2070;

} // namespace sec
