#pragma once

// Records mapped straight from a reply's parsed document, by the record
// mapper's rules, without building the reply's tree.
#include "app/service/entity/EntityDocument.h"
#include "platform/net/HTTPSessionManager.h"

#include <memory>
#include <string_view>

// The record of class R made from the whole reply, or from its member `key`
// when given; none when the reply is empty or that value is no dictionary.
template <class R>
std::shared_ptr<R> replyRecord(const net::JsonValue& reply, std::string_view key = {})
{
    const fnd::JsonDocument* document = reply.document();
    return document ? entity::make<R>(*document, key) : nullptr;
}
