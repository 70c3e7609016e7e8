#pragma once

// The fast reader's form of a JSON document; for .cpp files only (record
// mappers read it directly).
#include "platform/foundation/JsonDocument.h"

// The library is built for threads, and the reader's layout depends on it:
// every file that includes its header must agree.
#ifndef SIMDJSON_THREADS_ENABLED
#define SIMDJSON_THREADS_ENABLED 1
#endif
#include <simdjson.h>

namespace fnd {

struct JsonDocument::Dom {
    simdjson::dom::document document;
    simdjson::dom::element root() const { return document.root(); }
};

namespace internal {

// The tree of a read value: objects keep their key order, and a repeated key
// keeps its first place and its last value.
Json treeOf(simdjson::dom::element value);

// The value as compact JSON text that the tree reader reads back to
// treeOf(value): numbers keep their kind (a fraction always has a point or
// an exponent) and their exact value.
std::string compactText(simdjson::dom::element value);

} // namespace internal
} // namespace fnd
