#include "platform/foundation/JsonDocument.h"

#include "platform/foundation/JsonFull.h"
#include "platform/foundation/JsonUtil.h"
#include "platform/foundation/JsonDom.h"

#include <charconv>
#include <iterator>
#include <unordered_map>
#include <vector>

namespace fnd {

namespace {

// One reader for the thread, so its working buffers are reused; each
// document gets buffers of its own.
simdjson::dom::parser& reader()
{
    thread_local simdjson::dom::parser parser;
    thread_local bool ready = false;
    // After a very large text the reader lets its buffers go.
    constexpr std::size_t kKeptCapacity = 1 << 20;
    if (!ready || parser.capacity() > kKeptCapacity) {
        parser = simdjson::dom::parser();
        ready = parser.allocate(simdjson::dom::MINIMAL_DOCUMENT_CAPACITY, kJsonMaxDepth) == simdjson::SUCCESS;
    }
    return parser;
}

// Documents' buffers, kept for the thread's next replies: a reply's buffers
// are several times its text, and taking them fresh for each (and giving
// them back) costs about as much as reading it.
class SpareDocuments {
public:
    ~SpareDocuments() { gone_ = true; }

    // Buffers fit for a text of `length` bytes, or none: a small reply that is
    // kept a while should not hold a large one's buffers.
    std::unique_ptr<JsonDocument::Dom> take(std::size_t length)
    {
        if (gone_)
            return nullptr;
        for (auto it = spare_.rbegin(); it != spare_.rend(); ++it) {
            const std::size_t capacity = (*it)->document.capacity();
            if (capacity >= length && capacity <= 4 * length + kSmall) {
                auto dom = std::move(*it);
                spare_.erase(std::next(it).base());
                return dom;
            }
        }
        return nullptr;
    }

    void give(std::unique_ptr<JsonDocument::Dom> dom)
    {
        if (gone_ || dom->document.capacity() > kLargest)
            return;
        if (spare_.size() == kKept)
            spare_.erase(spare_.begin());
        spare_.push_back(std::move(dom));
    }

private:
    static constexpr std::size_t kKept = 4;
    static constexpr std::size_t kSmall = 16 << 10;
    static constexpr std::size_t kLargest = 1 << 20;
    std::vector<std::unique_ptr<JsonDocument::Dom>> spare_;
    // Documents destroyed after the thread's spares keep their buffers to themselves.
    static thread_local bool gone_;
};

thread_local bool SpareDocuments::gone_ = false;

SpareDocuments& spareDocuments()
{
    thread_local SpareDocuments spares;
    return spares;
}

std::unique_ptr<JsonDocument> failed(Error* error, std::string message)
{
    if (error)
        *error = Error{std::string(kJsonErrorDomain), kJsonErrorCode, std::move(message)};
    return nullptr;
}

struct TooDeep {};

// The fast reader takes no integers beyond 64 bits, which the tree reader
// takes as floating-point numbers; such texts go to the tree reader, held to
// the same depth.
std::unique_ptr<JsonDocument> parseAsTree(std::string_view text, Error* error)
{
    const Json::parser_callback_t depthGuard = [](int depth, Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            static_cast<std::size_t>(depth) >= kJsonMaxDepth)
            throw TooDeep{};
        return true;
    };
    try {
        return std::make_unique<JsonDocument>(Json::parse(text.begin(), text.end(), depthGuard));
    } catch (const Json::exception& e) {
        return failed(error, e.what());
    } catch (const TooDeep&) {
        return failed(error, simdjson::error_message(simdjson::DEPTH_ERROR));
    }
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

} // namespace

JsonDocument::JsonDocument(std::unique_ptr<Dom> dom) : dom_(dom ? std::move(dom) : std::make_unique<Dom>()) {}

JsonDocument::JsonDocument(Json tree) : tree_(std::make_unique<Json>(std::move(tree))) {}

JsonDocument::~JsonDocument()
{
    if (dom_)
        spareDocuments().give(std::move(dom_));
}

std::unique_ptr<JsonDocument> JsonDocument::parse(std::string_view text, Error* error)
{
    std::string copy;
    copy.reserve(text.size() + simdjson::SIMDJSON_PADDING);
    copy.assign(text);
    return parse(copy, error);
}

std::unique_ptr<JsonDocument> JsonDocument::parse(std::string& text, Error* error)
{
    std::string_view view = text;
    if (view.starts_with(kByteOrderMark))
        view.remove_prefix(kByteOrderMark.size());
    if (text.capacity() < text.size() + simdjson::SIMDJSON_PADDING) {
        const std::size_t offset = text.size() - view.size();
        text.reserve(text.size() + simdjson::SIMDJSON_PADDING);
        view = std::string_view(text).substr(offset);
    }
    std::unique_ptr<JsonDocument> document(new JsonDocument(spareDocuments().take(view.size())));
    auto& parser = reader();
    simdjson::dom::element root;
    const auto code = parser
                          .parse_into_document(document->dom_->document,
                                               reinterpret_cast<const std::uint8_t*>(view.data()), view.size(),
                                               false)
                          .get(root);
    if (code == simdjson::NUMBER_ERROR)
        return parseAsTree(view, error);
    if (code != simdjson::SUCCESS)
        return failed(error, simdjson::error_message(code));
    return document;
}

bool JsonDocument::isObject() const
{
    return dom_ ? dom_->root().is_object() : tree_->is_object();
}

bool JsonDocument::isArray() const
{
    return dom_ ? dom_->root().is_array() : tree_->is_array();
}

const Json& JsonDocument::tree() const
{
    if (!tree_)
        tree_ = std::make_unique<Json>(internal::treeOf(dom_->root()));
    return *tree_;
}

namespace internal {

Json treeOf(simdjson::dom::element value)
{
    using simdjson::dom::element_type;
    switch (value.type()) {
    case element_type::ARRAY: {
        Json out = Json::array();
        auto& elements = out.get_ref<Json::array_t&>();
        simdjson::dom::array array;
        if (value.get(array) != simdjson::SUCCESS)
            return out;
        for (simdjson::dom::element element : array)
            elements.push_back(treeOf(element));
        return out;
    }
    case element_type::OBJECT: {
        Json out = Json::object();
        // Straight into the ordered map's list: the search for a repeated key is done here.
        auto& members = static_cast<std::vector<std::pair<const std::string, Json>>&>(out.get_ref<Json::object_t&>());
        simdjson::dom::object object;
        if (value.get(object) != simdjson::SUCCESS)
            return out;
        // Repeated keys are rare; only a long object needs an index to find them.
        constexpr std::size_t kScanned = 16;
        std::unordered_map<std::string_view, std::size_t> index;
        const bool indexed = object.size() > kScanned;
        for (simdjson::dom::key_value_pair member : object) {
            std::size_t at = members.size();
            if (indexed) {
                at = index.emplace(member.key, members.size()).first->second;
            } else {
                for (std::size_t i = 0; i < members.size(); ++i)
                    if (members[i].first == member.key) {
                        at = i;
                        break;
                    }
            }
            if (at < members.size())
                members[at].second = treeOf(member.value);
            else
                members.emplace_back(std::string(member.key), treeOf(member.value));
        }
        return out;
    }
    case element_type::INT64: {
        // As the tree reader does: integers without a sign are unsigned.
        const std::int64_t number = value.get_int64().value_unsafe();
        return number >= 0 ? Json(static_cast<std::uint64_t>(number)) : Json(number);
    }
    case element_type::UINT64:
        return Json(value.get_uint64().value_unsafe());
    case element_type::DOUBLE:
        return Json(value.get_double().value_unsafe());
    case element_type::STRING:
        return Json(std::string(value.get_string().value_unsafe()));
    case element_type::BOOL:
        return Json(value.get_bool().value_unsafe());
    case element_type::NULL_VALUE:
        break;
    }
    return Json();
}

namespace {

// Whether a byte of a string is written escaped.
bool escaped(unsigned char byte) { return byte < 0x20 || byte == '"' || byte == '\\'; }

// Writes straight into one buffer: the library's writer grows a vector a
// byte at a time, which cost more than reading the reply.
class CompactWriter {
public:
    explicit CompactWriter(std::string& out) : out_(out) {}

    void write(simdjson::dom::element value)
    {
        using simdjson::dom::element_type;
        switch (value.type()) {
        case element_type::ARRAY: {
            out_ += '[';
            simdjson::dom::array array;
            if (value.get(array) != simdjson::SUCCESS)
                return;
            bool first = true;
            for (simdjson::dom::element element : array) {
                if (!first)
                    out_ += ',';
                first = false;
                write(element);
            }
            out_ += ']';
            return;
        }
        case element_type::OBJECT: {
            out_ += '{';
            simdjson::dom::object object;
            if (value.get(object) != simdjson::SUCCESS)
                return;
            bool first = true;
            for (simdjson::dom::key_value_pair member : object) {
                if (!first)
                    out_ += ',';
                first = false;
                text(member.key);
                out_ += ':';
                write(member.value);
            }
            out_ += '}';
            return;
        }
        case element_type::INT64:
            number(value.get_int64().value_unsafe());
            return;
        case element_type::UINT64:
            number(value.get_uint64().value_unsafe());
            return;
        case element_type::DOUBLE: {
            // The shortest text that reads back exactly, kept a fraction.
            char digits[32];
            const auto end = std::to_chars(digits, digits + sizeof digits, value.get_double().value_unsafe()).ptr;
            const std::string_view written(digits, static_cast<std::size_t>(end - digits));
            out_ += written;
            if (written.find_first_of(".e") == std::string_view::npos)
                out_ += ".0";
            return;
        }
        case element_type::STRING:
            text(value.get_string().value_unsafe());
            return;
        case element_type::BOOL:
            out_ += value.get_bool().value_unsafe() ? "true" : "false";
            return;
        case element_type::NULL_VALUE:
            out_ += "null";
            return;
        }
    }

private:
    template <typename Integer>
    void number(Integer value)
    {
        char digits[24];
        out_.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    }

    void text(std::string_view unescaped)
    {
        out_ += '"';
        std::size_t plain = 0;
        for (std::size_t i = 0; i < unescaped.size(); ++i) {
            const auto byte = static_cast<unsigned char>(unescaped[i]);
            if (!escaped(byte))
                continue;
            out_.append(unescaped.data() + plain, i - plain);
            plain = i + 1;
            switch (byte) {
            case '"': out_ += "\\\""; break;
            case '\\': out_ += "\\\\"; break;
            case '\b': out_ += "\\b"; break;
            case '\f': out_ += "\\f"; break;
            case '\n': out_ += "\\n"; break;
            case '\r': out_ += "\\r"; break;
            case '\t': out_ += "\\t"; break;
            default: {
                static constexpr char kHex[] = "0123456789abcdef";
                const char escape[] = {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 0xF]};
                out_.append(escape, sizeof escape);
            }
            }
        }
        out_.append(unescaped.data() + plain, unescaped.size() - plain);
        out_ += '"';
    }

    std::string& out_;
};

// A short list of plain values (sizes, ids, ranges: most kept lists) written
// on the stack in one pass; false for anything else, which the writer takes.
bool writeShortList(simdjson::dom::element value, std::string& out)
{
    using simdjson::dom::element_type;
    simdjson::dom::array array;
    if (value.type() != element_type::ARRAY || value.get(array) != simdjson::SUCCESS)
        return false;
    char buffer[256];
    char* at = buffer;
    char* const end = buffer + sizeof buffer;
    *at++ = '[';
    for (simdjson::dom::element element : array) {
        // Room for the longest number, a comma and the closing bracket.
        if (end - at < 32)
            return false;
        if (at != buffer + 1)
            *at++ = ',';
        switch (element.type()) {
        case element_type::INT64:
            at = std::to_chars(at, end, element.get_int64().value_unsafe()).ptr;
            break;
        case element_type::UINT64:
            at = std::to_chars(at, end, element.get_uint64().value_unsafe()).ptr;
            break;
        case element_type::STRING: {
            const std::string_view text = element.get_string().value_unsafe();
            if (text.size() + 4 > static_cast<std::size_t>(end - at))
                return false;
            *at++ = '"';
            for (const char c : text) {
                if (escaped(static_cast<unsigned char>(c)))
                    return false;
                *at++ = c;
            }
            *at++ = '"';
            break;
        }
        default:
            return false;
        }
    }
    *at++ = ']';
    out.assign(buffer, at);
    return true;
}

} // namespace

std::string compactText(simdjson::dom::element value)
{
    std::string text;
    if (writeShortList(value, text))
        return text;
    // Written into a buffer kept for the thread, then copied once at its size.
    thread_local std::string scratch;
    scratch.clear();
    CompactWriter(scratch).write(value);
    text = scratch;
    if (scratch.capacity() > (64 << 10))
        std::string().swap(scratch);
    return text;
}

} // namespace internal
} // namespace fnd
