#pragma once

// A JSON value read from outside input, kept in the fast reader's compact
// form. Record mappers read that form directly; the tree form (fnd::Json) is
// built only for code that asks for it.
#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace fnd {

// The deepest nesting of arrays and objects read from outside input; deeper
// text is malformed, so nothing that walks a read value recursively can run
// out of stack.
inline constexpr std::size_t kJsonMaxDepth = 512;

class JsonDocument {
public:
    // Any JSON value (a bare scalar too); none, with `error` filled in the
    // domain and code of fnd::parseJson, when the text is not JSON or nests
    // deeper than kJsonMaxDepth.
    static std::unique_ptr<JsonDocument> parse(std::string_view text, Error* error = nullptr);
    // The same for text in a buffer the reader may pad at its end, which
    // spares it a copy of the text.
    static std::unique_ptr<JsonDocument> parse(std::string& text, Error* error = nullptr);

    // A document that is a tree already.
    explicit JsonDocument(Json tree);
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;
    ~JsonDocument();

    bool isObject() const;
    bool isArray() const;
    // The value as a tree, built on first use and kept.
    const Json& tree() const;

    // The reader's form; none when the document was made from a tree. Its
    // definition is in platform/foundation/JsonDom.h.
    struct Dom;
    const Dom* dom() const { return dom_.get(); }

private:
    // Reads into the given buffers, or new ones.
    explicit JsonDocument(std::unique_ptr<Dom> dom);
    std::unique_ptr<Dom> dom_;
    mutable std::unique_ptr<Json> tree_;
};

// As fnd::parseJson reads a reply (JsonUtil.h), keeping the value in the
// reader's form: its tree is built only when asked for. The reader may pad
// the text's buffer.
bool parseJsonDocument(std::string& text, std::shared_ptr<const JsonDocument>& document, Error* error = nullptr);

} // namespace fnd
