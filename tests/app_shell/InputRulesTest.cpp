/*
 * Runs tables of sample texts through the user name, password, mobile number and phone number
 * checks and compares each verdict with the expected one. Every test loops over its own table with
 * non-fatal expectations and prints the quoted text on a mismatch, so one wrong row does not hide
 * the rows after it.
 */
#include "tests/app_shell/ShellTestSupport.h"

#include "app/shell/kit/JXBaseObject.h"
#include "app/shell/kit/NSString+check.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include <string>

namespace {

using InputRulesTest = shelltest::Test;

struct Case {
    std::string text;
    bool accepted;
};

TEST_F(InputRulesTest, UserNames)
{
    // Names need 6 to 16 characters, counted as characters and not as UTF-8 bytes: the four
    // Chinese characters take 12 bytes and are still refused.
    const Case cases[] = {
        {"abcde", false},
        {"abc123", true},
        {"a_b_c_", true},
        {"abcdefghij123456", true},
        {"abcdefghij1234567", false},
        {"abc def", false},
        {"abc-def", false},
        {"abc.def", false},
        {" abcdef", false},   // nothing is trimmed
        {"abcdef\n", false},
        {"会员名字长些", true},  // six Chinese characters
        {"会员名字", false},
        {"１２３４５６", true},  // full-width digits are digits
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JXBaseObject::checkInputUserName(c.text), c.accepted) << "\"" << c.text << "\"";
}

TEST_F(InputRulesTest, Passwords)
{
    // The length bounds are again 6 to 16, but punctuation passes. "abc 123" is long enough at
    // seven characters, so it is the space that refuses it.
    const Case cases[] = {
        {"12345", false},
        {"123456", true},
        {"!@#$%^&*()-=+[]", true},
        {"abcdefghij123456", true},
        {"abcdefghij1234567", false},
        {"abc 123", false},
        {" abcdef", false},
        {"abc\tdef", true},     // a tab is not a space
        {"abc\u3000def", true}, // nor is the ideographic space
        {"密码六个字符", true},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JXBaseObject::checkPassword(c.text), c.accepted) << "\"" << c.text << "\"";
}

TEST_F(InputRulesTest, MobileNumbersOfTheCarriers)
{
    // Eleven digits are not enough here: 154, 184, 160, 199 and 120 are refused for their first
    // three digits alone.
    const Case cases[] = {
        {"13800138000", true},
        {"14512345678", true},
        {"15012345678", true},
        {"15412345678", false},
        {"17012345678", true},
        {"18112345678", true},
        {"18412345678", false},
        {"16012345678", false},
        {"19912345678", false},
        {"12012345678", false},
        {"1380013800", false},
        {"138001380001", false},
        {"138１２３４５６７８", true}, // "\d" takes full-width digits after the carrier prefix
        {"１３８12345678", false},     // the prefix must be ASCII
        {"138 0013 8000", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JXBaseObject::isMobileNumber(c.text), c.accepted) << "\"" << c.text << "\"";
}

TEST_F(InputRulesTest, PhoneNumbersOfAnyRange)
{
    // The rule is an ASCII 1 followed by exactly ten digits, which may be full-width.
    const Case cases[] = {
        {"18412345678", true}, // refused as a mobile number, accepted here
        {"19912345678", true},
        {"10000000000", true},
        {"1１２３４５６７８９０", true},
        {"23800138000", false},
        {"1380013800", false},
        {"138001380001", false},
        {" 13800138000", false},
        {"1380013800a", false},
        {"", false},
    };
    // Both entry points answer to the same table, so a change to one that the other lacks fails
    // here.
    for (const auto& c : cases) {
        EXPECT_EQ(NSStringCheck::isPhoneNumber(c.text), c.accepted) << "\"" << c.text << "\"";
        EXPECT_EQ(ZTCommonMethod::checkPhoneNumber(c.text), c.accepted) << "\"" << c.text << "\"";
    }
}

} // namespace
