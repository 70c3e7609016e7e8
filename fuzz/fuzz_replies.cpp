// Replies of the three services read through the clients, exactly as the
// application reads them: a loopback server answers every request with the
// input, and one client operation (picked by the first byte) runs until its
// requests are answered; records that arrive are written back as well.
//
// The first byte: its low bits pick the operation; bit 0x40 sends the body as
// gzip-encoded (the body is then taken as already compressed); bit 0x80
// answers with status 500 instead of 200.

#include "fuzz/FuzzSupport.h"

#include "app/account/AccountModel.h"
#include "app/account/BindedUser.h"
#include "app/account/User.h"
#include "app/service/ZTConfig.h"
#include "app/service/client/ZTAddressClient.h"
#include "app/service/client/ZTCommunityClient.h"
#include "app/service/client/ZTHomePageClient.h"
#include "app/service/client/ZTNewsFeedClient.h"
#include "app/service/client/ZTNoticeClient.h"
#include "app/service/client/ZTOrderClient.h"
#include "app/service/client/ZTPayClient.h"
#include "app/service/client/ZTSearchClient.h"
#include "app/service/client/ZTStoreClient.h"
#include "app/service/client/ZTUserClient.h"
#include "app/service/entity/ZTBaseEntity.h"
#include "app/service/entity/ZTAddressEntity.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/service/entity/ZTGoodsMoreEntity.h"
#include "app/service/entity/ZTKeyWordsEntity.h"
#include "app/service/entity/ZTMyMessageEntity.h"
#include "app/service/entity/ZTOrderListEntity.h"
#include "app/service/entity/ZTPingPPChargeEntity.h"
#include "app/service/entity/ZTPostsDataEntity.h"
#include "app/service/entity/ZTSearchRsEntity.h"
#include "app/service/entity/ZTShoppingCartEntity.h"
#include "app/service/entity/ZTStoreHomeEntity.h"
#include "app/service/entity/ZTTopicInfoEntity.h"
#include "app/service/entity/ZTV2HomeEntity.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/net/Reachability.h"
#include "platform/security/Base64.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Feeds fuzzer input to the service clients as HTTP replies. The first input starts a loopback
// server on its own thread and points the three service addresses at it. Each input is then split
// into a first byte of choices and a reply body, stored in one shared answer under its mutex,
// before an operation from a fixed list is started. The main run loop turns until no request is
// running, and the account state is cleared for the next input.
struct Answer {
    std::mutex mutex;
    std::string body;
    bool gzip = false;
    int status = 200;
};

Answer& answer()
{
    // Made on first use and shared by the fuzzing thread, which fills it, and the server's
    // handler, which reads it; both take its mutex first.
    static Answer a;
    return a;
}

// A public key to encrypt account-service bodies with (nobody decrypts them).
std::string publicKeyBase64()
{
    EVP_PKEY* key = EVP_RSA_gen(1024);
    unsigned char* der = nullptr;
    // With `der` null, i2d_PUBKEY allocates the buffer itself and returns its length, so it is
    // freed below with OPENSSL_free. If making or encoding the key fails, the result is an empty
    // string; both frees accept null.
    const int length = key ? i2d_PUBKEY(key, &der) : 0;
    std::string text = length > 0 ? sec::base64Encode(std::string_view(reinterpret_cast<char*>(der), length)) : "";
    OPENSSL_free(der);
    EVP_PKEY_free(key);
    return text;
}

// Serves every path of every service with the current input.
void startServer()
{
    // Static because the detached thread goes on using it after this function has returned.
    static httplib::Server server;
    const auto handler = [](const httplib::Request& request, httplib::Response& response) {
        auto& a = answer();
        // Held until the body has been copied into the response, so a reply never mixes two
        // inputs.
        std::lock_guard lock(a.mutex);
        response.status = a.status;
        // Only the label changes: the body goes out as it is, so input that is not valid gzip
        // exercises the decoder's failure path.
        if (a.gzip)
            response.set_header("Content-Encoding", "gzip");
        // The account and content services answer as PHP does, the community service as JSON.
        const bool community = request.path.rfind("/community/", 0) == 0;
        response.set_content(a.body, community ? "application/json" : "text/html; charset=UTF-8");
    };
    server.Get(".*", handler);
    server.Post(".*", handler);
    // The system picks a free port, so binding has to come before the addresses below can be
    // built.
    const int port = server.bind_to_any_port("127.0.0.1");
    // Serves until the process ends; a joinable thread left at exit would abort it.
    std::thread([] { server.listen_after_bind(); }).detach();
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    fnd::Settings::set(ZTConfig::kAccountURLKey, base + "/account/");
    fnd::Settings::set(ZTConfig::kContentURLKey, base + "/content/index.php");
    fnd::Settings::set(ZTConfig::kCommunityURLKey, base + "/community/");
    fnd::Settings::set(ZTConfig::kRSAPublicKeyKey, publicKeyBase64());
    // Makes the clients see a reachable network whatever the machine's real state.
    net::Reachability::setForcedStatus(net::Reachability::Status::Reachable);
}

// Serialises the record and drops the text: the conversion itself is what is being exercised. A
// null record is passed over.
void writeBack(const std::shared_ptr<ZTBaseEntity>& record)
{
    if (record)
        record->toJSONString();
}

// Builds the success callback for an operation that delivers one record. R must derive from
// ZTBaseEntity, as its pointer is converted to the base one for writeBack().
template <class R>
std::function<void(std::shared_ptr<R>)> keep()
{
    return [](std::shared_ptr<R> record) { writeBack(record); };
}

const auto ignoreError = [](const fnd::Error&) {};

using Operation = std::function<void()>;

// The position in this list is what the first byte selects, so inserting, removing or reordering
// entries changes which operation a saved input runs. Append where possible, though even that
// shifts the values that wrap around the list's size.
const std::vector<Operation>& operations()
{
    static const std::vector<Operation> list = {
        [] { AccountModel::loginNoMasksByPhoneNumber("zhuying_qf", "Bamboo2016", nullptr, [](bool) {}); },
        [] { AccountModel::loginByPhoneNumber("zhuying_qf", "Bamboo2016", nullptr, [](bool) {}); },
        [] { AccountModel::registAccountByPhoneNumber("13800138000", "246810", "Bamboo2016", [](bool) {}); },
        [] { ZTStoreClient::requestForGetStoreHomeInfo(keep<ZTStoreHomeEntity>(), ignoreError); },
        [] { ZTStoreClient::requestForGetGoodsInfoWithGoodsId("1", keep<ZTInnerGoodsEntity>(), ignoreError); },
        [] { ZTStoreClient::requestForGetShoppingCartDetail(keep<ZTShoppingCartEntity>(), ignoreError); },
        [] {
            ZTStoreClient::requestForAddGoodsToShoppingCartWithGoodsID("1", 2, 0, keep<ZTShoppingCartEntity>(),
                                                                       ignoreError);
        },
        [] {
            ZTStoreClient::requestForGetGoodsListWithNavigationId("n1", true, std::nullopt, 0, 10, std::nullopt,
                                                                  keep<ZTGoodsMoreEntity>(), ignoreError);
        },
        [] { ZTCommunityClient::requestForGetHomeHotTopicsWithIsHasBanner(true, 0, 10, keep<ZTV2HomeEntity>(), ignoreError); },
        [] { ZTCommunityClient::requestForGetTopicInfo(std::string("1"), keep<ZTTopicInfoEntity>(), ignoreError); },
        [] {
            ZTCommunityClient::requestForGetPostsWithIsContainGroup(true, true, std::string("1"), std::nullopt,
                                                                    std::nullopt, std::nullopt, 0, 0, 10,
                                                                    keep<ZTPostsDataEntity>(), ignoreError);
        },
        [] { ZTCommunityClient::requestForFavorWithTopicIds("1", [] {}, ignoreError); },
        [] { ZTOrderClient::reqestForGetOrderListWithSort(std::nullopt, 0, 10, keep<ZTOrderListEntity>(), ignoreError); },
        [] { ZTAddressClient::requestForGetDefaultAddress(keep<ZTAddressEntity>(), ignoreError); },
        [] { ZTPayClient::requestForPingPPAlipayOrderCreate("E1", std::string("1"), keep<ZTPingPPChargeEntity>(), ignoreError); },
        [] {
            // This callback receives more than the record, so keep() does not fit; the generic
            // lambda takes the rest and ignores it.
            ZTSearchClient::requestForSearchWithKeyword("壶", std::nullopt, std::nullopt, std::nullopt, 0, 10, false,
                                                        [](std::shared_ptr<ZTSearchRsEntity> r, const auto&...) {
                                                            writeBack(r);
                                                        },
                                                        ignoreError);
        },
        [] { ZTSearchClient::requestForGetSearchHotWordsWithLimit(10, keep<ZTKeyWordsEntity>(), ignoreError); },
        [] { ZTNoticeClient::requestMessage(false, 0, 0, 0, std::nullopt, 10, keep<ZTMyMessageEntity>(), ignoreError); },
        [] {
            // The client lives across inputs, so its page can depend on earlier ones. Requests
            // stay within three pages: with page() at 2 it asks for 3, and at 3 it goes back to 1.
            static auto client = ZTNoticeClient::create();
            client->cmsRequestNoticeMessagePage(client->page() + 1 > 3 ? 1 : client->page() + 1, [](net::JsonValue) {});
        },
        [] {
            static auto client = ZTNewsFeedClient::create();
            client->cmsRequestForNewsFeedDataPage(1, [](const fnd::Json&) {});
        },
        [] { ZTHomePageClient::cmsRequestForItemsSuccess([](const fnd::Json&) {}, ignoreError); },
        [] { ZTUserClient::requestForCheckNickExist(std::string("竹影"), [](net::JsonValue) {}, ignoreError); },
    };
    return list;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::prepare();
    // The comma expression runs startServer() during the static's initialisation, hence once per
    // process, on the first input.
    static const bool started = (startServer(), true);
    (void)started;
    // The first byte is read below, so there must be one. An input of just one byte is accepted
    // and gives an empty body.
    if (size == 0)
        return 0;
    {
        // The lock ends with this block, before the operation starts, leaving the handler free to
        // take it.
        auto& a = answer();
        std::lock_guard lock(a.mutex);
        a.body.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
        a.gzip = (data[0] & 0x40) != 0;
        a.status = (data[0] & 0x80) != 0 ? 500 : 200;
    }
    const auto& list = operations();
    // The low six bits wrap around the list. For example, 0xC5 gives 5, the shopping cart detail,
    // sent as gzip with status 500; 0x3F gives 63, which modulo 22 entries is 19, the news feed.
    list[(data[0] & 0x3f) % list.size()]();

    // A chain starts its next request from the answer to the last one.
    auto& loop = fnd::RunLoop::main();
    // Settling can run callbacks that start another request, so the count is checked again
    // afterwards. The 10.0 limit ends one wait, not the loop: a request still running sends it
    // round again, and none is left to pick up the next input's answer.
    do {
        loop.runUntil([] { return net::runningTaskCount() == 0; }, 10.0);
        loop.runUntilSettled();
    } while (net::runningTaskCount() > 0);

    // The login and registration operations can leave account state in these process-wide objects;
    // clearing it keeps one input from affecting the next.
    gBindedUser.clear();
    User::resetForTesting();
    return 0;
}
