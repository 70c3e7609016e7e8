#pragma once

// The store's goods search and its hot search words, on the account
// service's GET wrapper (no common parameters, no loading indicator). Replies
// are handed over as records whatever their "code"; a reply that is no
// dictionary gives no record. Transport and offline failures reach the
// failure callback unchanged. A callback not given is skipped.

#include "platform/foundation/Error.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct ZTKeyWordsEntity;
struct ZTSearchRsEntity;

class ZTSearchClient {
public:
    ZTSearchClient() = delete;

    using Failure = std::function<void(const fnd::Error&)>;
    using OptionalText = std::optional<std::string>;
    // The page of hits, and the keyword and type the search was sent with.
    using SearchSuccess = std::function<void(std::shared_ptr<ZTSearchRsEntity>, const std::string& keyword,
                                             const OptionalText& type)>;

    static constexpr std::string_view kSearchPath = "search";
    static constexpr std::string_view kHotWordsPath = "datamining/stat";
    // The kind of entry the store's hot words are.
    static constexpr std::string_view kGoodKeywordType = "good_keyword";

    // GET "search": "keyword" always; "index", "type", "sort" when given;
    // "skip", "limit" when not 0; "debug" = 1 when set.
    static void requestForSearchWithKeyword(const std::string& keyword, const OptionalText& index,
                                            const OptionalText& type, const OptionalText& sort, int skip, int limit,
                                            bool debug, SearchSuccess success, Failure failure);
    // GET "datamining/stat": "limit" when not 0, "object_type" =
    // "good_keyword" always.
    static void requestForGetSearchHotWordsWithLimit(int limit,
                                                     std::function<void(std::shared_ptr<ZTKeyWordsEntity>)> success,
                                                     Failure failure);
};
