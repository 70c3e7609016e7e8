#pragma once

#include <string_view>

// The account forms' input rules. Each pattern must match the whole text as
// entered (nothing trimmed); "\w" and "\d" take letters and digits of any
// script. An empty text fails every rule.
class JXBaseObject {
public:
    // 6 to 16 letters, digits or underscores.
    static bool checkInputUserName(std::string_view text);
    // 6 to 16 characters, none of them a space: the one password rule of
    // every form (sign-in, sign-up, change, reset).
    static bool checkPassword(std::string_view text);
    // A mainland mobile number of the carriers' ranges: 11 digits beginning
    // 13, 14, 15 (not 154), 17 or 18 (not 184).
    static bool isMobileNumber(std::string_view text);

    static constexpr std::string_view kUserNamePattern = R"(^\w{6,16}$)";
    static constexpr std::string_view kPasswordPattern = "^[^ ]{6,16}$";
};
