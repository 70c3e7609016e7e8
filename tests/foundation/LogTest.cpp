#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

namespace {

// A logged address keeps what tells the picture or page apart and hides
// what would let a reader of the log act as the member: a user and password
// before the host, and the values of passwords, tokens, session ids,
// authorizations, keys and the signatures of signed addresses, in the query,
// the fragment or the path's parameters, whatever their case.
TEST(RedactURL, HidesUserInfoAndSecretValues)
{
    const struct {
        const char* url;
        const char* logged;
    } cases[] = {
        {"http://pics.example/a.jpg", "http://pics.example/a.jpg"},
        {"http://pics.example/a.jpg?w=200&h=100", "http://pics.example/a.jpg?w=200&h=100"},
        {"https://ann:s3cret@pics.example/a.jpg", "https://***@pics.example/a.jpg"},
        {"https://ann@pics.example:8080/a.jpg?x=1", "https://***@pics.example:8080/a.jpg?x=1"},
        {"http://pics.example/a@2x.jpg?by=a@b", "http://pics.example/a@2x.jpg?by=a@b"},
        {"http://h/a?token=t1&password=p&code=9&w=1", "http://h/a?token=***&password=***&code=***&w=1"},
        {"https://b.s3.amazonaws.com/k.jpg?X-Amz-Algorithm=AWS4&X-Amz-Credential=AK%2F1&X-Amz-Signature=ab12&X-Amz-Security-Token=zz",
         "https://b.s3.amazonaws.com/k.jpg?X-Amz-Algorithm=AWS4&X-Amz-Credential=***&X-Amz-Signature=***"
         "&X-Amz-Security-Token=***"},
        {"http://oss.example/p.png?OSSAccessKeyId=AK&Expires=1&Signature=S%3D", "http://oss.example/p.png?OSSAccessKeyId=***&Expires=1&Signature=***"},
        {"http://h/p.jpg?sign=1&sig=2&SIG=3&auth_key=4&apikey=5&key=6", "http://h/p.jpg?sign=***&sig=***&SIG=***&auth_key=***&apikey=***&key=***"},
        {"http://h/cb#access_token=abc&state=s", "http://h/cb#access_token=***&state=s"},
        {"http://u:p@h/p?a=1;session=x#sig=y", "http://***@h/p?a=1;session=***#sig=***"},
        {"http://h/p?authorization=Bearer%20t&Authorization=Basic%20u&sessionid=1&session_id=2&Session-Id=3"
         "&JSESSIONID=4&PHPSESSID=5&access_token=6&api_key=7&x=1",
         "http://h/p?authorization=***&Authorization=***&sessionid=***&session_id=***&Session-Id=***"
         "&JSESSIONID=***&PHPSESSID=***&access_token=***&api_key=***&x=1"},
        {"http://h/a.jpg;jsessionid=AB12?w=1", "http://h/a.jpg;jsessionid=***?w=1"},
        {"http://h/a;JSESSIONID=AB12;v=2/b.jpg;sid=9#f", "http://h/a;JSESSIONID=***;v=2/b.jpg;sid=***#f"},
        {"http://h/key=1/a.jpg?keyword=shoes&sidebar=1&design=2&sessions=3",
         "http://h/key=1/a.jpg?keyword=shoes&sidebar=1&design=2&sessions=3"},
        {"not an address token=1", "not an address token=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(fnd::redactURL(c.url), c.logged);
    }
}

} // namespace
