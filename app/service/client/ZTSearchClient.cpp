/*
 * Sends the store's goods search and hot-word requests and turns each reply into a record. Each
 * operation fills a local parameter object, leaving out what the caller did not give, then passes
 * it on with a reply handler that skips an unset success callback. The reply's "code" is not
 * judged here.
 */
#include "app/service/client/ZTSearchClient.h"

#include "app/service/entity/ZTKeyWordsEntity.h"
#include "app/service/entity/ZTSearchRsEntity.h"
#include "app/service/request/ZTBaseRequest.h"
#include "app/service/request/ReplyRecord.h"
#include "platform/foundation/JsonFull.h"

namespace {

using fnd::Json;

} // namespace

void ZTSearchClient::requestForSearchWithKeyword(const std::string& keyword, const OptionalText& index,
                                                 const OptionalText& type, const OptionalText& sort, int skip,
                                                 int limit, bool debug, SearchSuccess success, Failure failure)
{
    Json parameters = Json::object();
    parameters["keyword"] = keyword;
    if (index)
        parameters["index"] = *index;
    if (type)
        parameters["type"] = *type;
    if (sort)
        parameters["sort"] = *sort;
    // Zero counts as not given: skip 0 and limit 20 send only "limit".
    if (skip != 0)
        parameters["skip"] = skip;
    if (limit != 0)
        parameters["limit"] = limit;
    if (debug)
        parameters["debug"] = 1;
    // Keyword and type are captured by value because the arguments are references that may be gone
    // when the reply arrives. Returning them lets the caller match hits to the search that asked
    // for them.
    auto onReply = [success = std::move(success), keyword, type](net::JsonValue reply) {
        if (success)
            success(replyRecord<ZTSearchRsEntity>(reply), keyword, type);
    };
    ZTBaseRequest::requestForGetWithParameters(&parameters, kSearchPath, false, false, std::move(onReply),
                                               std::move(failure));
}

void ZTSearchClient::requestForGetSearchHotWordsWithLimit(
    int limit, std::function<void(std::shared_ptr<ZTKeyWordsEntity>)> success, Failure failure)
{
    Json parameters = Json::object();
    if (limit != 0)
        parameters["limit"] = limit;
    parameters["object_type"] = std::string(kGoodKeywordType);
    auto onReply = [success = std::move(success)](net::JsonValue reply) {
        if (success)
            success(replyRecord<ZTKeyWordsEntity>(reply));
    };
    ZTBaseRequest::requestForGetWithParameters(&parameters, kHotWordsPath, false, false, std::move(onReply),
                                               std::move(failure));
}
