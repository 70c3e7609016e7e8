#include "platform/foundation/JsonDocument.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/JsonUtil.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(JsonRead, EmptyOrSingleSpaceIsNoValueAndNoError)
{
    for (std::string_view body : {"", " "}) {
        std::optional<fnd::Json> value = fnd::Json(1);
        fnd::Error error{"untouched", 1, ""};
        EXPECT_TRUE(fnd::parseJson(body, value, &error)) << "[" << body << "]";
        EXPECT_FALSE(value.has_value());
        EXPECT_EQ(error.domain, "untouched");
    }
}

TEST(JsonRead, MalformedTextAndBareScalarsAreErrors)
{
    for (std::string_view body : {"  ", "{", "{\"a\":}", "<html>", "12", "\"text\"", "null", "{} x"}) {
        std::optional<fnd::Json> value;
        fnd::Error error;
        EXPECT_FALSE(fnd::parseJson(body, value, &error)) << body;
        EXPECT_FALSE(value.has_value());
        EXPECT_EQ(error.domain, fnd::kJsonErrorDomain);
        EXPECT_EQ(error.code, fnd::kJsonErrorCode);
        EXPECT_FALSE(error.message.empty());
    }
}

TEST(JsonRead, KeepsNullAndKeyOrder)
{
    std::optional<fnd::Json> value;
    ASSERT_TRUE(fnd::parseJson(R"({"zeta":null,"alpha":{"y":1,"b":[null]},"mid":"中文"})", value));
    ASSERT_TRUE(value && value->is_object());
    std::vector<std::string> keys;
    for (auto& [k, v] : value->items())
        keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_TRUE((*value)["zeta"].is_null());
    EXPECT_TRUE((*value)["alpha"]["b"][0].is_null());
    EXPECT_EQ((*value)["alpha"].begin().key(), "y");
}

// `depth` levels of arrays around `inner`.
std::string nested(std::size_t depth, std::string_view inner = "1")
{
    return std::string(depth, '[') + std::string(inner) + std::string(depth, ']');
}

TEST(JsonRead, NestingDeeperThanTheLimitIsMalformed)
{
    const std::string longInteger = "1" + std::string(30, '0');
    const struct {
        const char* name;
        std::string text;
        bool reads;
    } cases[] = {
        {"below the limit", nested(fnd::kJsonMaxDepth - 1), true},
        {"deeper", nested(fnd::kJsonMaxDepth + 1, ""), false},
        {"left open far deeper", R"({"zz":)" + std::string(100000, '['), false},
        {"closed far deeper", R"({"zz":)" + nested(100000, "") + "}", false},
        // Integers beyond 64 bits take the tree reader, which holds the same limit.
        {"a long integer below the limit", nested(fnd::kJsonMaxDepth - 1, longInteger), true},
        {"a long integer deeper", nested(fnd::kJsonMaxDepth + 1, longInteger), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<fnd::Json> value;
        fnd::Error error;
        EXPECT_EQ(fnd::parseJson(c.text, value, &error), c.reads) << error.message;
        EXPECT_EQ(value.has_value(), c.reads);
        if (!c.reads) {
            EXPECT_EQ(error.domain, fnd::kJsonErrorDomain);
            EXPECT_EQ(error.code, fnd::kJsonErrorCode);
        }
    }
}

TEST(JsonRead, ReadsValuesAsTheTreeReaderDoes)
{
    const struct {
        std::string text;
        fnd::Json expected;
    } cases[] = {
        {"\xEF\xBB\xBF[1]", fnd::Json::array({1})},
        {"[123456789012345678901234567890]", fnd::Json::array({1.2345678901234568e29})},
        {"[18446744073709551615,-9223372036854775808,0.1e-400]",
         fnd::Json::array({18446744073709551615ull, std::numeric_limits<std::int64_t>::min(), 0.0})},
        {R"({"b":1,"a":2,"b":3})", fnd::Json::object({{"b", 3}, {"a", 2}})},
    };
    for (const auto& c : cases) {
        std::optional<fnd::Json> value;
        ASSERT_TRUE(fnd::parseJson(c.text, value)) << c.text;
        EXPECT_EQ(value->dump(), c.expected.dump()) << c.text;
    }
    std::optional<fnd::Json> value;
    ASSERT_TRUE(fnd::parseJson("[7,-7,7.0]", value));
    EXPECT_TRUE((*value)[0].is_number_unsigned());
    EXPECT_TRUE((*value)[1].is_number_integer());
    EXPECT_TRUE((*value)[2].is_number_float());
    for (std::string_view body : {"[1e999]", R"(["\ud800"])", "[\"\xC3\"]"}) {
        fnd::Error error;
        EXPECT_FALSE(fnd::parseJson(body, value, &error)) << body;
        EXPECT_EQ(error.code, fnd::kJsonErrorCode);
    }
}

// The reader reuses the buffers of documents let go; a document still held
// keeps its own, whatever is read after it.
TEST(JsonRead, DocumentsReadOneAfterAnotherKeepTheirValues)
{
    std::string large = "[";
    for (int i = 0; i < 5000; ++i)
        large += std::to_string(i) + ",";
    large += "\"end\"]";
    const auto read = [](std::string text) {
        std::shared_ptr<const fnd::JsonDocument> document;
        fnd::parseJsonDocument(text, document);
        return document;
    };
    auto held = read(large);
    ASSERT_TRUE(held);
    for (int round = 0; round < 3; ++round) {
        auto small = read(R"({"a":[1,2]})");
        ASSERT_TRUE(small);
        EXPECT_EQ(small->tree().dump(), R"({"a":[1,2]})");
        EXPECT_FALSE(read(R"({"a":)"));
        auto again = read(large);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->tree().size(), 5001u);
        EXPECT_EQ(again->tree().back(), "end");
    }
    EXPECT_EQ(held->tree().size(), 5001u);
    EXPECT_EQ(held->tree()[4999], 4999);
}

TEST(JsonWrite, PrettyLayoutOfANestedSample)
{
    fnd::Json v = fnd::Json::object();
    v["username"] = "李雷";
    v["url"] = "http://a.b/c";
    v["count"] = 12;
    v["price"] = 1.5;
    v["whole"] = 3.0;
    v["ok"] = true;
    v["none"] = nullptr;
    v["list"] = fnd::Json::array({1, "two", fnd::Json::object({{"k", "v"}})});
    v["empty_list"] = fnd::Json::array();
    v["empty_map"] = fnd::Json::object();
    v["text"] = "a\"b\\c\nd\te\x01";
    const std::string expected = "{\n"
                                 "  \"username\" : \"李雷\",\n"
                                 "  \"url\" : \"http:\\/\\/a.b\\/c\",\n"
                                 "  \"count\" : 12,\n"
                                 "  \"price\" : 1.5,\n"
                                 "  \"whole\" : 3,\n"
                                 "  \"ok\" : true,\n"
                                 "  \"none\" : null,\n"
                                 "  \"list\" : [\n"
                                 "    1,\n"
                                 "    \"two\",\n"
                                 "    {\n"
                                 "      \"k\" : \"v\"\n"
                                 "    }\n"
                                 "  ],\n"
                                 "  \"empty_list\" : [\n"
                                 "\n"
                                 "  ],\n"
                                 "  \"empty_map\" : {\n"
                                 "\n"
                                 "  },\n"
                                 "  \"text\" : \"a\\\"b\\\\c\\nd\\te\\u0001\"\n"
                                 "}";
    EXPECT_EQ(fnd::writeJsonPretty(v), expected);
    EXPECT_EQ(fnd::writeJsonPretty(fnd::Json::object()), "{\n\n}");
    EXPECT_EQ(fnd::writeJsonPretty(fnd::Json::array()), "[\n\n]");
}

TEST(JsonWrite, CompactLayoutAndRoundTrip)
{
    fnd::Json v = fnd::Json::object({{"b", 1}, {"a", fnd::Json::array({0.1, "x/y", nullptr})}, {"c", fnd::Json::object()}});
    const std::string text = fnd::writeJsonCompact(v);
    EXPECT_EQ(text, R"({"b":1,"a":[0.1,"x\/y",null],"c":{}})");
    std::optional<fnd::Json> back;
    ASSERT_TRUE(fnd::parseJson(text, back));
    EXPECT_EQ(*back, v);
}

TEST(JsonWrite, NumbersAsTheNumberObjectPrintsThem)
{
    struct Case {
        double value;
        const char* text;
    };
    for (auto c : {Case{12.0, "12"}, Case{1.5, "1.5"}, Case{0.1, "0.1"}, Case{-3.25, "-3.25"}, Case{19.9, "19.9"},
                   Case{1e20, "1e+20"}, Case{100000.0, "100000"}, Case{0.0, "0"},
                   Case{1e16, "10000000000000000"}, Case{0.0001, "0.0001"}, Case{1e-5, "1e-05"}, Case{-0.5, "-0.5"}})
        EXPECT_EQ(fnd::numberDescription(c.value), c.text);
    EXPECT_EQ(fnd::writeJsonCompact(fnd::Json::array({-7, 18446744073709551615ull, 2.50})), "[-7,18446744073709551615,2.5]");
}

} // namespace
