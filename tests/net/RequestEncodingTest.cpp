/*
 * Compares the exact strings that the request-building code yields, without sending anything.
 * Escaping is the base: formEncode joins escaped keys and values, appendQuery attaches such a
 * string to an address, and the serializer puts it into the address or the body according to the
 * method. Whole strings are compared, so a change in key order, hex case or separators fails a
 * test. The tests share no state and can run in any order.
 */
#include "platform/foundation/JsonFull.h"
#include "platform/net/Request.h"

#include <gtest/gtest.h>

namespace {

using fnd::Json;

// Text outside ASCII is escaped byte by byte from its UTF-8 form, with upper-case hex: 梅 is three
// bytes and becomes %E6%A2%85. A space becomes %20 rather than +, and a literal + becomes %2B.
TEST(FormEncoding, EscapesAllButLettersDigitsAndFewMarks)
{
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"AZaz09-._~?/", "AZaz09-._~?/"},
        {":#[]@", "%3A%23%5B%5D%40"},
        {"!$&'()*+,;=", "%21%24%26%27%28%29%2A%2B%2C%3B%3D"},
        {"a b%\"<>\\^`{|}", "a%20b%25%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {"梅园", "%E6%A2%85%E5%9B%AD"},
        {"😀", "%F0%9F%98%80"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(net::formEscape(c.in), c.out) << c.in;
}

// Nested keys take the forms alpha[a] and list[], and their brackets are escaped too, hence %5B
// and %5D. Dictionary keys are sorted, while array items keep their order. Null leaves a bare key
// without =, true becomes 1, 12.0 loses its fraction, and an empty dictionary or array leaves
// nothing.
TEST(FormEncoding, SortsKeysNestsDictionariesAndArrays)
{
    Json params = Json::parse(R"({
        "zeta": "last",
        "alpha": {"b": 2, "a": "x y"},
        "list": [3, "四", {"k": "v"}],
        "gone": null,
        "flag": true,
        "half": 0.5,
        "whole": 12.0,
        "big": 12345678901234,
        "empty": {},
        "none": []
    })");
    EXPECT_EQ(net::formEncode(params),
              "alpha%5Ba%5D=x%20y&alpha%5Bb%5D=2&big=12345678901234&flag=1&gone&half=0.5"
              "&list%5B%5D=3&list%5B%5D=%E5%9B%9B&list%5B%5D%5Bk%5D=v&whole=12&zeta=last");
}

// B is 0x42, _ is 0x5F and a is 0x61, which gives the order expected here; a comes before aa
// because it is its prefix.
TEST(FormEncoding, KeysSortByBytesNotByInsertion)
{
    Json params = Json::object();
    params["b"] = 1;
    params["B"] = 2;
    params["a"] = 3;
    params["aa"] = 4;
    params["_"] = 5;
    EXPECT_EQ(net::formEncode(params), "B=2&_=5&a=3&aa=4&b=1");
}

TEST(FormEncoding, AppendQueryUsesQuestionMarkOnce)
{
    EXPECT_EQ(net::appendQuery("http://h/p", "a=1"), "http://h/p?a=1");
    EXPECT_EQ(net::appendQuery("http://h/index.php?m=x", "a=1"), "http://h/index.php?m=x&a=1");
    EXPECT_EQ(net::appendQuery("http://h/p", ""), "http://h/p");
}

// The quality starts at 1 and drops by 0.1 a place, so the sixth language gets 0.5 and the seventh
// is left out.
TEST(DefaultHeaders, AcceptLanguageKeepsSixWithFallingQuality)
{
    EXPECT_EQ(net::acceptLanguageHeader({"zh-Hans-CN"}), "zh-Hans-CN;q=1");
    EXPECT_EQ(net::acceptLanguageHeader({"zh-Hans-CN", "en", "ja", "ko", "fr", "de", "it"}),
              "zh-Hans-CN;q=1, en;q=0.9, ja;q=0.8, ko;q=0.7, fr;q=0.6, de;q=0.5");
    EXPECT_EQ(net::acceptLanguageHeader({}), "");
}

TEST(DefaultHeaders, UserAgentFromIdentity)
{
    net::ClientIdentity id;
    id.executableName = "plumgrove";
    id.shortVersion = "2.3.1";
    id.deviceModel = "iPhone";
    id.systemVersion = "9.3.2";
    id.screenScale = 3;
    EXPECT_EQ(net::defaultUserAgent(id), "plumgrove/2.3.1 (iPhone; iOS 9.3.2; Scale/3.00)");
}

// The & inside q has to come out as %26 in the address and in the body alike, or a receiver would
// split the value there.
TEST(RequestSerializer, PlacesParametersByMethod)
{
    net::RequestSerializer serializer;
    Json params = Json{{"id", 12}, {"q", "a&b"}};

    auto get = serializer.requestWithMethod("GET", "http://h/topic/info", &params);
    EXPECT_EQ(get.url, "http://h/topic/info?id=12&q=a%26b");
    EXPECT_TRUE(get.body.empty());
    EXPECT_FALSE(get.headers.has("Content-Type"));

    auto del = serializer.requestWithMethod("DELETE", "http://h/x?y=1", &params);
    EXPECT_EQ(del.url, "http://h/x?y=1&id=12&q=a%26b");

    auto post = serializer.requestWithMethod("POST", "http://h/topic/info", &params);
    EXPECT_EQ(post.url, "http://h/topic/info");
    EXPECT_EQ(post.body, "id=12&q=a%26b");
    EXPECT_EQ(post.headers.get("Content-Type"), "application/x-www-form-urlencoded");

    // No parameters: nothing in the address, an empty form body for POST.
    auto bare = serializer.requestWithMethod("POST", "http://h/a", nullptr);
    EXPECT_EQ(bare.body, "");
    EXPECT_EQ(bare.headers.get("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(serializer.requestWithMethod("GET", "http://h/a", nullptr).url, "http://h/a");
}

// The request names its header in lower case and the lookup does not, so the default must be
// withheld by a comparison that ignores case.
TEST(RequestSerializer, DefaultHeadersNeverOverrideTheRequestsOwn)
{
    net::RequestSerializer serializer;
    serializer.timeoutInterval = 15;
    net::Request request;
    request.method = "POST";
    request.url = "http://h/a";
    request.headers.set("user-agent", "mine");
    request.headers.set("Content-Type", "application/json");
    request = serializer.serialize(std::move(request), nullptr);
    EXPECT_EQ(request.headers.get("User-Agent"), "mine");
    EXPECT_EQ(request.headers.get("Content-Type"), "application/json");
    EXPECT_TRUE(request.headers.get("Accept-Language").has_value());
    EXPECT_EQ(serializer.requestWithMethod("GET", "http://h", nullptr).timeoutInterval, 15);
}

// Setting a name again changes the value but keeps the first spelling and position, so three calls
// leave two fields.
TEST(RequestSerializer, HeaderListReplacesCaseInsensitively)
{
    net::HeaderList headers;
    headers.set("Accept", "a");
    headers.set("X-One", "1");
    headers.set("ACCEPT", "b");
    ASSERT_EQ(headers.fields().size(), 2u);
    EXPECT_EQ(headers.fields()[0].first, "Accept");
    EXPECT_EQ(headers.get("accept"), "b");
    headers.remove("x-one");
    EXPECT_FALSE(headers.has("X-One"));
}

} // namespace
