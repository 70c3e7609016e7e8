// Encrypted account-service bodies, form bodies and content-service queries.
#include "app/service/request/ZTBaseClient.h"
#include "app/service/request/ZTRequestSerializer.h"
#include "platform/foundation/JsonUtil.h"
#include "platform/foundation/Strings.h"
#include "tests/app_service/ServiceTestSupport.h"

namespace {

using fnd::Json;

// Builds requests without sending them and inspects their bodies, addresses, headers and
// time-outs. An account POST turns its parameters into pretty JSON, cuts that into pieces of at
// most 88 UTF-16 units, encrypts each piece and joins the base64 texts with "|"; the fixture
// reverses this with the sandbox's private key. The other request kinds carry plain escaped text.
// Keys and application settings are read from fnd::Settings, so some tests change a setting before
// they build anything.
class RequestBodyTest : public svctest::ServiceTest {
protected:
    // {"k": "aaa..."} whose pretty JSON text is exactly `units` UTF-16 units long.
    static Json paramsOfLength(std::size_t units)
    {
        // The frame around an empty value is measured, not assumed, and each added 'a' is one unit
        // that JSON leaves unescaped. `units` must not be below this base: the subtraction is
        // unsigned and would wrap to a huge length.
        const std::size_t base = fnd::utf16Length(fnd::writeJsonPretty(Json{{"k", ""}}));
        return Json{{"k", std::string(units - base, 'a')}};
    }

    // The pieces of a body, each decrypted with the sandbox's private key.
    std::vector<std::string> decryptedPieces(const std::string& body)
    {
        std::vector<std::string> out;
        for (const auto& piece : fnd::split(body, "|")) {
            auto plain = server->decryptBody(piece);
            // A gtest ASSERT cannot be used in a method that returns a value, so a bad piece is
            // recorded as a failure and stands in the list as an empty text, which keeps the later
            // pieces in place.
            EXPECT_TRUE(plain.has_value()) << "piece does not decrypt";
            out.push_back(plain.value_or(""));
        }
        return out;
    }
};

TEST_F(RequestBodyTest, PiecesOfAtMost88UnitsCutAtCharacterBoundaries)
{
    struct Case {
        const char* name;
        Json params;
        std::vector<std::size_t> pieceUnits;
    };
    // The limit is inclusive, and an exact multiple such as 176 must not leave an empty third
    // piece.
    const std::vector<Case> cases = {
        {"88 units: one piece", paramsOfLength(88), {88}},
        {"89 units: 88 + 1", paramsOfLength(89), {88, 1}},
        {"177 units: 88 + 88 + 1", paramsOfLength(177), {88, 88, 1}},
        {"176 units: 88 + 88", paramsOfLength(176), {88, 88}},
    };
    ZTRequestSerializer serializer;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fnd::Error error;
        auto request = serializer.requestWithMethod("POST", "http://127.0.0.1/x", &c.params, &error);
        ASSERT_TRUE(request.has_value());
        EXPECT_EQ(request->headers.get("Content-Type"), "application/x-www-form-urlencoded");
        auto pieces = decryptedPieces(request->body);
        std::vector<std::size_t> units;
        std::string joined;
        for (const auto& p : pieces) {
            units.push_back(fnd::utf16Length(p));
            joined += p;
        }
        EXPECT_EQ(units, c.pieceUnits);
        EXPECT_EQ(joined, fnd::writeJsonPretty(c.params));
    }

    // An emoji (two units) at units 87-88 would be split by a cut at 88:
    // the first piece stops at 87 and the emoji opens the second one intact.
    const std::string emoji = "\xF0\x9F\x98\x80";
    // Units before the value: the text of {"k": ""} less its closing quote, line break and brace.
    const std::size_t before = fnd::utf16Length(fnd::writeJsonPretty(Json{{"k", ""}})) - 3;
    // The text up to the value plus the 'a' run fills exactly 87 units, so the emoji's surrogate
    // pair takes offsets 87 and 88, counted from zero, and a cut after 88 units would fall between
    // its halves.
    Json straddle{{"k", std::string(87 - before, 'a') + emoji + "tail"}};
    auto request = serializer.requestWithMethod("POST", "http://127.0.0.1/x", &straddle);
    ASSERT_TRUE(request.has_value());
    auto pieces = decryptedPieces(request->body);
    // The second piece holds the emoji (2 units), "tail" (4) and the closing quote, line break and
    // brace (3): 9 units.
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(fnd::utf16Length(pieces[0]), 87u);
    EXPECT_TRUE(pieces[1].starts_with(emoji));
    EXPECT_EQ(pieces[0] + pieces[1], fnd::writeJsonPretty(straddle));
}

TEST_F(RequestBodyTest, ChineseTextFillsMoreBlocksPerPiece)
{
    // 88 Chinese characters are 264 bytes: three 117-byte blocks of a 1024-bit key.
    std::string chinese;
    for (int i = 0; i < 88; ++i)
        chinese += "梅";
    // Pieces are counted in UTF-16 units but encrypted as UTF-8 bytes. Both texts are 88 units and
    // so one piece each, yet 264 bytes need three blocks (384 bytes, 512 characters) where 88
    // bytes need one (128 bytes, 172 characters).
    auto cn = ZTRequestSerializer::encryptedBody(chinese);
    auto ascii = ZTRequestSerializer::encryptedBody(std::string(88, 'a'));
    ASSERT_TRUE(cn && ascii);
    EXPECT_EQ(cn->find('|'), std::string::npos);
    EXPECT_EQ(cn->size(), 512u);
    EXPECT_EQ(ascii->size(), 172u);
    EXPECT_EQ(server->decryptBody(*cn), chinese);
}

TEST_F(RequestBodyTest, PostWithoutParametersHasEmptyFormBody)
{
    ZTRequestSerializer serializer;
    // Null parameters skip the encrypted body, but the form content type is still set.
    auto request = serializer.requestWithMethod("POST", "http://127.0.0.1/x", nullptr);
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->body, "");
    EXPECT_EQ(request->headers.get("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(RequestBodyTest, FailedEncryptionBuildsNoRequest)
{
    Json params{{"username", "plum"}};
    const std::pair<const char*, long> cases[] = {
        {"", ZTRequestSerializer::kErrorNoPublicKey},
        {"bm90IGEga2V5", ZTRequestSerializer::kErrorEncryptionFailed},
    };
    for (const auto& [key, code] : cases) {
        SCOPED_TRACE(key);
        // The setting is replaced before the serializer is built, and both cases must report their
        // own code.
        fnd::Settings::set(ZTConfig::kRSAPublicKeyKey, key);
        fnd::Error error;
        ZTRequestSerializer serializer;
        EXPECT_FALSE(serializer.requestWithMethod("POST", "http://127.0.0.1/x", &params, &error).has_value());
        EXPECT_EQ(error.domain, ZTRequestSerializer::kErrorDomain);
        EXPECT_EQ(error.code, code);
        // Only a fragment of the message is matched: the name of the setting for a missing key,
        // the word "encrypted" for the other failure.
        EXPECT_NE(error.message.find(code == ZTRequestSerializer::kErrorNoPublicKey ? "rsa_public_key" : "encrypted"),
                  std::string::npos)
            << error.message;
        // A GET needs no key.
        EXPECT_TRUE(serializer.requestWithMethod("GET", "http://127.0.0.1/x", &params).has_value());
    }
}

TEST_F(RequestBodyTest, QueryAndFormEncodings)
{
    ZTRequestSerializer serializer;
    Json params{{"username", "梅 园"}, {"password", "a&b=c"}, {"client_id", "7e280e3e238596c6"}, {"n", 1}};
    auto get = serializer.requestWithMethod("GET", "http://127.0.0.1/a?x=1", &params);
    ASSERT_TRUE(get.has_value());
    // The address already has a query, so the parameters are joined with "&" and x=1 stays first.
    // They are sorted by key, not kept in the order given, and a space becomes %20 rather than
    // "+".
    EXPECT_EQ(get->url, "http://127.0.0.1/a?x=1&client_id=7e280e3e238596c6&n=1&password=a%26b%3Dc&"
                        "username=%E6%A2%85%20%E5%9B%AD");
    EXPECT_EQ(get->body, "");
    EXPECT_EQ(get->timeoutInterval, 60.0);

    // These two builders return a request directly, not an optional: their POST body is the plain
    // form text, with no encryption that could fail.
    for (auto request : {serializer.comunityRequestWithMethod("POST", "http://127.0.0.1/p", &params),
                         serializer.cmsRequestWithMethod("POST", "http://127.0.0.1/p", &params)}) {
        EXPECT_EQ(request.timeoutInterval, 15.0);
        EXPECT_EQ(request.url, "http://127.0.0.1/p");
        EXPECT_EQ(request.body, "client_id=7e280e3e238596c6&n=1&password=a%26b%3Dc&username=%E6%A2%85%20%E5%9B%AD");
        EXPECT_EQ(request.headers.get("Content-Type"), "application/x-www-form-urlencoded");
    }
    // Default headers reach every built request.
    EXPECT_EQ(get->headers.get("Accept-Language"), "zh-Hans-CN;q=1");
    EXPECT_EQ(get->headers.get("User-Agent"), "plumgrove/1.0.0 (iPhone; iOS 9.3.2; Scale/2.00)");
    // Pictures, fetched by the platform, name the same client.
    EXPECT_EQ(net::defaultUserAgent(net::clientIdentity()), get->headers.get("User-Agent"));
}

TEST_F(RequestBodyTest, CommonParametersReplaceSameKeys)
{
    Json params{{"from", "android"}, {"phone", "13800000000"}};
    // Works in place: "from" changes from android to ios, client_id and pack_key are added, and
    // phone is kept.
    ZTBaseClient::parametersManager(params);
    EXPECT_EQ(params, (Json{{"from", "ios"}, {"phone", "13800000000"}, {"client_id", "7e280e3e238596c6"},
                            {"pack_key", "zt"}}));

    fnd::Settings::set(ZTConfig::kApplicationKeyKey, "");
    Json untouched{{"a", 1}};
    // Without an application key the whole set is left out, "from" included.
    ZTBaseClient::parametersManager(untouched);
    EXPECT_EQ(untouched, (Json{{"a", 1}}));
}

TEST_F(RequestBodyTest, ContentQueryEncodesEachValue)
{
    struct Case {
        const char* query;
        Json params;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"m=feedback&c=index&a=add", Json{{"id", 12}}, "m=feedback&c=index&a=add&id=12"},
        {"m=article&c=index&a=init", Json{{"search", "new game"}}, "m=article&c=index&a=init&search=new%20game"},
        // A word with "&" or "=" stays one value.
        {"m=article&c=index&a=init", Json{{"search", "a&m=admin"}, {"page", 2}},
         "m=article&c=index&a=init&search=a%26m%3Dadmin&page=2"},
        {"m=article&c=index&a=init", Json{{"search", "梅"}}, "m=article&c=index&a=init&search=%E6%A2%85"},
        {"m=game&c=index&a=list", Json::object(), "m=game&c=index&a=list"},
    };
    // Parameters follow the query in the order they were given (search before page), unlike the
    // sorted order of the serializer. Values are escaped one by one, and an empty object adds no
    // trailing "&".
    for (const auto& c : cases)
        EXPECT_EQ(ZTBaseClient::severExchangeForRequest(c.query, c.params), c.expected) << c.expected;
    // Separators such as "/", "?", "=" and "&" pass through, so this suits a whole address; a
    // single value with "&" in it would fall apart into two parameters.
    EXPECT_EQ(ZTBaseClient::URLEscapesUsingEncoding("a b/c?d=e&f:g+h%"), "a%20b/c?d=e&f:g+h%25");
}

} // namespace
