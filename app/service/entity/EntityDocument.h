#pragma once

// Records made straight from a parsed document (a reply as the HTTP layer
// reads it) by the one mapper's rules, without building the document's tree.
#include "app/service/entity/EntityMapper.h"
// Complete, so that overloads taking a Json never try to convert it into one.
#include "platform/foundation/JsonDocument.h"

#include <memory>
#include <string_view>
#include <type_traits>

namespace entity {

// A record made through `make` and filled from the document (or its member
// `key`, when given); none when that value is not a dictionary.
std::shared_ptr<Model> makeFromDocument(std::shared_ptr<Model> (*make)(), const fnd::JsonDocument& document,
                                        std::string_view key);

template <class T>
std::shared_ptr<T> make(const fnd::JsonDocument& document, std::string_view key = {})
{
    static_assert(std::is_base_of_v<Model, T>);
    return std::static_pointer_cast<T>(makeFromDocument(&detail::NestedFor<T>::make, document, key));
}

} // namespace entity
