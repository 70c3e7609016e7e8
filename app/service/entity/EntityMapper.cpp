#include "app/service/entity/EntityMapper.h"

#include "app/service/entity/EntityDocument.h"

#include "platform/foundation/JsonDom.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/NumberReading.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace entity {

// ---- JsonHolder -------------------------------------------------------------

JsonHolder::JsonHolder() = default;

JsonHolder::JsonHolder(const fnd::Json& value) : value_(std::make_unique<fnd::Json>(value)) {}

JsonHolder::JsonHolder(const JsonHolder& other)
    : value_(other.value_ ? std::make_unique<fnd::Json>(*other.value_) : nullptr), text_(other.text_)
{
}

JsonHolder::JsonHolder(JsonHolder&& other) noexcept = default;

JsonHolder& JsonHolder::operator=(const JsonHolder& other)
{
    if (this != &other) {
        value_ = other.value_ ? std::make_unique<fnd::Json>(*other.value_) : nullptr;
        text_ = other.text_;
    }
    return *this;
}

JsonHolder& JsonHolder::operator=(JsonHolder&& other) noexcept = default;

JsonHolder::~JsonHolder() = default;

const fnd::Json* JsonHolder::get() const
{
    if (!text_.empty()) {
        // The text was written from a value read already, so it reads back
        // to the same value; anything else would be no value.
        fnd::Json value = fnd::Json::parse(text_, nullptr, false);
        value_ = value.is_discarded() ? nullptr : std::make_unique<fnd::Json>(std::move(value));
        text_.clear();
        text_.shrink_to_fit();
    }
    return value_.get();
}

const fnd::Json& JsonHolder::value() const
{
    static const fnd::Json null;
    const fnd::Json* value = get();
    return value ? *value : null;
}

void JsonHolder::set(const fnd::Json& value)
{
    value_ = std::make_unique<fnd::Json>(value);
    text_.clear();
}

void JsonHolder::setText(std::string text)
{
    value_.reset();
    text_ = std::move(text);
}

void JsonHolder::reset()
{
    value_.reset();
    text_.clear();
}

std::size_t JsonHolder::size() const
{
    const fnd::Json* value = get();
    if (!value || !(value->is_array() || value->is_object()))
        return 0;
    return value->size();
}

std::vector<std::string> JsonList::texts() const
{
    std::vector<std::string> out;
    if (const fnd::Json* list = get(); list && list->is_array()) {
        out.reserve(list->size());
        for (const auto& element : *list)
            if (auto text = textOf(element))
                out.push_back(std::move(*text));
    }
    return out;
}

// ---- Field tables -----------------------------------------------------------

namespace {

// Keys are short names: their length and their first and last bytes tell
// them apart well enough, and reading them is much cheaper than every byte.
std::size_t hashKey(std::string_view key)
{
    const char* bytes = key.data();
    const std::size_t length = key.size();
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    if (length >= 8) {
        std::memcpy(&head, bytes, 8);
        std::memcpy(&tail, bytes + length - 8, 8);
    } else if (length >= 4) {
        std::uint32_t first = 0, last = 0;
        std::memcpy(&first, bytes, 4);
        std::memcpy(&last, bytes + length - 4, 4);
        head = first;
        tail = last;
    } else if (length > 0) {
        head = static_cast<unsigned char>(bytes[0]) | static_cast<unsigned char>(bytes[length / 2]) << 8 |
               static_cast<unsigned char>(bytes[length - 1]) << 16;
    }
    const std::uint64_t hash = (head * 0x9E3779B97F4A7C15ull) ^ std::rotl((tail + length) * 0xC2B2AE3D27D4EB4Full, 31);
    return static_cast<std::size_t>(hash ^ (hash >> 32));
}

// Whether the first and last sizeof(Word) bytes of two texts of `length`
// bytes (at least that many) are equal.
template <typename Word>
bool sameEnds(const char* x, const char* y, std::size_t length)
{
    Word x0{}, x1{}, y0{}, y1{};
    std::memcpy(&x0, x, sizeof(Word));
    std::memcpy(&y0, y, sizeof(Word));
    std::memcpy(&x1, x + length - sizeof(Word), sizeof(Word));
    std::memcpy(&y1, y + length - sizeof(Word), sizeof(Word));
    return ((x0 ^ y0) | (x1 ^ y1)) == 0;
}

// Whether two keys are equal, without a call for the short keys of records.
[[gnu::always_inline]] inline bool sameKey(std::string_view a, std::string_view b)
{
    const std::size_t length = a.size();
    if (length != b.size())
        return false;
    if (length >= 8 && length <= 16)
        return sameEnds<std::uint64_t>(a.data(), b.data(), length);
    if (length >= 4 && length < 8)
        return sameEnds<std::uint32_t>(a.data(), b.data(), length);
    return a == b;
}

} // namespace

FieldTable::FieldTable(const FieldTable* base, std::initializer_list<Field> own)
{
    if (base)
        fields_.assign(base->fields_.begin(), base->fields_.end());
    fields_.insert(fields_.end(), own.begin(), own.end());
    if (fields_.size() >= std::numeric_limits<std::uint16_t>::max())
        throw std::logic_error("record has too many fields");

    // Open addressing, at most half full, so every probe ends quickly.
    const std::size_t buckets = std::bit_ceil(std::max<std::size_t>(8, fields_.size() * 2));
    buckets_.assign(buckets, 0);
    mask_ = buckets - 1;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (find(fields_[i].key))
            throw std::logic_error("record declares a key twice: " + std::string(fields_[i].key));
        std::size_t at = hashKey(fields_[i].key) & mask_;
        while (buckets_[at] != 0)
            at = (at + 1) & mask_;
        buckets_[at] = static_cast<std::uint16_t>(i + 1);
    }
}

const Field* FieldTable::find(std::string_view key) const
{
    if (buckets_.empty())
        return nullptr;
    for (std::size_t at = hashKey(key) & mask_;; at = (at + 1) & mask_) {
        const std::uint16_t slot = buckets_[at];
        if (slot == 0)
            return nullptr;
        const Field& field = fields_[slot - 1];
        if (sameKey(field.key, key))
            return &field;
    }
}

// ---- Reading single values --------------------------------------------------

bool isDictionary(const fnd::Json& value) { return value.is_object(); }

fnd::Error notADictionaryError()
{
    return {"entity.mapper", kNotADictionary, "Invalid JSON data: the value is not a dictionary."};
}

namespace {

// The kinds of value the readings tell apart, for both forms of a value: the
// tree (fnd::Json) and the fast reader's element.
enum class Kind { Null, Flag, Signed, Unsigned, Real, Text, List, Dict };

using Element = simdjson::dom::element;

Kind kindOf(const fnd::Json& value)
{
    switch (value.type()) {
    case fnd::Json::value_t::boolean: return Kind::Flag;
    case fnd::Json::value_t::number_integer: return Kind::Signed;
    case fnd::Json::value_t::number_unsigned: return Kind::Unsigned;
    case fnd::Json::value_t::number_float: return Kind::Real;
    case fnd::Json::value_t::string: return Kind::Text;
    case fnd::Json::value_t::array: return Kind::List;
    case fnd::Json::value_t::object: return Kind::Dict;
    default: return Kind::Null;
    }
}
bool flagIn(const fnd::Json& value) { return value.get<bool>(); }
std::int64_t signedIn(const fnd::Json& value) { return value.get<std::int64_t>(); }
std::uint64_t unsignedIn(const fnd::Json& value) { return value.get<std::uint64_t>(); }
double realIn(const fnd::Json& value) { return value.get<double>(); }
std::string_view textIn(const fnd::Json& value) { return value.get_ref<const std::string&>(); }

Kind kindOf(Element value)
{
    using simdjson::dom::element_type;
    switch (value.type()) {
    case element_type::BOOL: return Kind::Flag;
    case element_type::INT64: return Kind::Signed;
    case element_type::UINT64: return Kind::Unsigned;
    case element_type::DOUBLE: return Kind::Real;
    case element_type::STRING: return Kind::Text;
    case element_type::ARRAY: return Kind::List;
    case element_type::OBJECT: return Kind::Dict;
    default: return Kind::Null;
    }
}
// The reader's getters are left out of line in the large mapping loop, and
// each call re-reads the value's tape entry; flattened here they fold into it.
[[gnu::flatten]] bool flagIn(Element value) { return value.get_bool().value_unsafe(); }
[[gnu::flatten]] std::int64_t signedIn(Element value) { return value.get_int64().value_unsafe(); }
[[gnu::flatten]] std::uint64_t unsignedIn(Element value) { return value.get_uint64().value_unsafe(); }
[[gnu::flatten]] double realIn(Element value) { return value.get_double().value_unsafe(); }
[[gnu::flatten]] std::string_view textIn(Element value) { return value.get_string().value_unsafe(); }

template <typename Value>
std::optional<std::string> textRead(const Value& value, Kind kind)
{
    switch (kind) {
    case Kind::Text: return std::string(textIn(value));
    case Kind::Signed: return fnd::decimalText(signedIn(value));
    case Kind::Unsigned: return fnd::decimalText(unsignedIn(value));
    case Kind::Real: return fnd::decimalText(realIn(value));
    case Kind::Flag: return std::string(flagIn(value) ? "1" : "0");
    default: return std::nullopt;
    }
}

template <typename Int>
Int clampToInt(double number)
{
    if (std::isnan(number))
        return 0;
    const double truncated = std::trunc(number);
    if (truncated <= static_cast<double>(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    if (truncated >= static_cast<double>(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(truncated);
}

template <typename Int, typename Wide>
Int clampWide(Wide number)
{
    if (number < static_cast<Wide>(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    if (number > static_cast<Wide>(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(number);
}

// Integers keep their exact value; fractions are cut toward zero; texts are
// read from their start; flags are 0 or 1.
template <typename Value>
std::optional<std::int64_t> int64Of(const Value& value, Kind kind)
{
    switch (kind) {
    case Kind::Signed:
        return signedIn(value);
    case Kind::Unsigned: {
        const auto wide = unsignedIn(value);
        return wide > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? std::numeric_limits<std::int64_t>::max()
                   : static_cast<std::int64_t>(wide);
    }
    case Kind::Real:
        return clampToInt<std::int64_t>(realIn(value));
    case Kind::Flag:
        return flagIn(value) ? 1 : 0;
    case Kind::Text:
        return fnd::longLongValue(textIn(value));
    default:
        return std::nullopt;
    }
}

template <typename Value>
std::optional<double> numberOf(const Value& value, Kind kind)
{
    switch (kind) {
    case Kind::Signed: return static_cast<double>(signedIn(value));
    case Kind::Unsigned: return static_cast<double>(unsignedIn(value));
    case Kind::Real: return realIn(value);
    case Kind::Flag: return flagIn(value) ? 1.0 : 0.0;
    case Kind::Text: return fnd::doubleValue(textIn(value));
    default: return std::nullopt;
    }
}

template <typename Value>
std::optional<std::int32_t> int32Read(const Value& value, Kind kind)
{
    if (kind == Kind::Text)
        return fnd::intValue(textIn(value));
    if (auto wide = int64Of(value, kind))
        return clampWide<std::int32_t>(*wide);
    return std::nullopt;
}

template <typename Value>
std::optional<std::uint64_t> uint64Read(const Value& value, Kind kind)
{
    if (kind == Kind::Unsigned)
        return unsignedIn(value);
    if (auto number = int64Of(value, kind))
        return *number < 0 ? 0 : static_cast<std::uint64_t>(*number);
    return std::nullopt;
}

template <typename Value>
std::optional<float> floatRead(const Value& value, Kind kind)
{
    if (kind == Kind::Text)
        return fnd::floatValue(textIn(value));
    if (auto number = numberOf(value, kind))
        return static_cast<float>(*number);
    return std::nullopt;
}

template <typename Value>
std::optional<bool> flagRead(const Value& value, Kind kind)
{
    switch (kind) {
    case Kind::Flag: return flagIn(value);
    case Kind::Signed: return signedIn(value) != 0;
    case Kind::Unsigned: return unsignedIn(value) != 0;
    case Kind::Real: return realIn(value) != 0.0;
    case Kind::Text: return fnd::boolValue(textIn(value));
    default: return std::nullopt;
    }
}

} // namespace

std::optional<std::string> textOf(const fnd::Json& value) { return textRead(value, kindOf(value)); }

std::int32_t int32Of(const fnd::Json& value) { return int32Read(value, kindOf(value)).value_or(0); }

double doubleOf(const fnd::Json& value) { return numberOf(value, kindOf(value)).value_or(0.0); }

bool flagOf(const fnd::Json& value) { return flagRead(value, kindOf(value)).value_or(false); }

// ---- The mapper -------------------------------------------------------------

namespace {

template <typename T>
T& at(void* slot)
{
    return *static_cast<T*>(slot);
}

template <typename T>
const T& at(const void* slot)
{
    return *static_cast<const T*>(slot);
}

// A kept copy of a value for a holder.
void keep(JsonHolder& holder, const fnd::Json& value) { holder.set(value); }
void keep(JsonHolder& holder, Element value) { holder.setText(fnd::internal::compactText(value)); }

// The number of elements of a list.
std::size_t sizeOf(const fnd::Json& list) { return list.size(); }
std::size_t sizeOf(Element list)
{
    simdjson::dom::array elements;
    return list.get(elements) == simdjson::SUCCESS ? elements.size() : 0;
}

template <typename Visit>
void forEachElement(const fnd::Json& list, Visit&& visit)
{
    for (const auto& element : list)
        visit(element);
}
template <typename Visit>
void forEachElement(Element list, Visit&& visit)
{
    simdjson::dom::array elements;
    if (list.get(elements) == simdjson::SUCCESS)
        for (Element element : elements)
            visit(element);
}

// Fields of one table met so far in an object, to find a repeated key.
class SeenFields {
public:
    explicit SeenFields(std::size_t count)
    {
        if (count > kInline * 64)
            more_.resize((count + 63) / 64);
    }
    // False when the field was met before.
    bool insert(std::size_t index)
    {
        std::uint64_t& word = more_.empty() ? inline_[index / 64] : more_[index / 64];
        const std::uint64_t bit = std::uint64_t{1} << (index % 64);
        const bool fresh = (word & bit) == 0;
        word |= bit;
        return fresh;
    }

private:
    static constexpr std::size_t kInline = 4;
    std::array<std::uint64_t, kInline> inline_{};
    std::vector<std::uint64_t> more_;
};

// The fields named by the keys of the last object met in its place (a list's
// elements, the nested record under one field of them): the objects of one
// place mostly repeat their keys in the same order, so the next one is checked
// key by key against it before the table is searched. The places under its
// objects' fields keep their own, made as first met. Only the tables' own
// keys are kept, so an order outlives the reply it was learnt from.
class KeyOrder {
public:
    const Field* find(const FieldTable& table, std::size_t index, std::string_view key)
    {
        if (index < keys_.size()) {
            Key& kept = keys_[index];
            if (kept.field ? sameKey(kept.field->key, key) : kept.other && sameKey(*kept.other, key))
                return kept.field;
            kept = learn(table, key);
            return kept.field;
        }
        Key kept = learn(table, key);
        const Field* field = kept.field;
        if (index == keys_.size() && index < kKept)
            keys_.push_back(std::move(kept));
        return field;
    }

    // The order of the place under the field at `fieldIndex` of this place's table.
    KeyOrder& under(std::size_t fieldIndex)
    {
        if (fieldIndex >= places_.size())
            places_.resize(fieldIndex + 1);
        if (!places_[fieldIndex])
            places_[fieldIndex] = std::make_unique<KeyOrder>();
        return *places_[fieldIndex];
    }

    // The places and keys this order holds, counted up to `most`.
    std::size_t size(std::size_t most) const
    {
        std::size_t count = 1 + keys_.size();
        for (const auto& place : places_)
            if (place && count < most)
                count += place->size(most - count);
        return std::min(count, most);
    }

private:
    static constexpr std::size_t kKept = 256;
    // A key longer than this naming none of the table's fields is not kept.
    static constexpr std::size_t kLongestOther = 64;

    // The field a key named, or the key itself where it named none of the table's.
    struct Key {
        const Field* field = nullptr;
        std::optional<std::string> other;
    };

    static Key learn(const FieldTable& table, std::string_view key)
    {
        Key kept{table.find(key), std::nullopt};
        if (!kept.field && key.size() <= kLongestOther)
            kept.other.emplace(key);
        return kept;
    }

    std::vector<Key> keys_;
    std::vector<std::unique_ptr<KeyOrder>> places_;
};

// The orders learnt from earlier replies, by the class read from their root:
// the replies of one request repeat their layout.
class KeptOrders {
public:
    using Make = std::shared_ptr<Model> (*)();

    // The order for replies read as `make`'s class; taken out while in use, so
    // a nested read starts one of its own.
    std::unique_ptr<KeyOrder> take(Make make)
    {
        auto it = orders_.find(make);
        if (it == orders_.end() || !it->second)
            return std::make_unique<KeyOrder>();
        return std::move(it->second);
    }
    // Keeps the order for the next reply, unless the replies so far have
    // made it larger than any real layout: a server sending other nestings
    // each time must not make it grow for good.
    void give(Make make, std::unique_ptr<KeyOrder> order)
    {
        if (order->size(kLargest) >= kLargest)
            order.reset();
        orders_[make] = std::move(order);
    }

private:
    static constexpr std::size_t kLargest = 4096;
    std::unordered_map<Make, std::unique_ptr<KeyOrder>> orders_;
};

KeptOrders& keptOrders()
{
    thread_local KeptOrders orders;
    return orders;
}

bool fillRecord(Model& record, const fnd::Json& object);
bool fillRecord(Model& record, Element object, KeyOrder* order = nullptr);

// A record of the nested class filled from the value. The tree reader keeps
// the last of repeated keys in the first one's place; the element path, which
// meets each in turn, leaves such an object to the tree.
template <typename Value>
std::shared_ptr<Model> nestedRecord(std::shared_ptr<Model> (*make)(), const Value& object, KeyOrder* order = nullptr)
{
    auto child = make();
    if constexpr (std::is_same_v<Value, Element>) {
        if (!fillRecord(*child, object, order)) {
            child = make();
            fillRecord(*child, fnd::internal::treeOf(object));
        }
    } else {
        (void)order; // the tree is searched by key already
        fillRecord(*child, object);
    }
    return child;
}

// A value whose kind fits none of the field's readings leaves the field as it was.
template <typename Value>
void readField(Model& record, const Field& field, const Value& value, KeyOrder* under = nullptr)
{
    const Kind kind = kindOf(value);
    if (kind == Kind::Null)
        return;
    void* slot = field.slot(record);
    switch (field.kind) {
    case FieldKind::Text:
        if (kind == Kind::Text)
            at<std::optional<std::string>>(slot) = textIn(value);
        else if (auto text = textRead(value, kind))
            at<std::optional<std::string>>(slot) = std::move(*text);
        break;
    case FieldKind::Int32:
        if (auto number = int32Read(value, kind))
            at<std::int32_t>(slot) = *number;
        break;
    case FieldKind::UInt64:
        if (auto number = uint64Read(value, kind))
            at<std::uint64_t>(slot) = *number;
        break;
    case FieldKind::Float:
        if (auto number = floatRead(value, kind))
            at<float>(slot) = *number;
        break;
    case FieldKind::Double:
        if (auto number = numberOf(value, kind))
            at<double>(slot) = *number;
        break;
    case FieldKind::Flag:
        if (auto flag = flagRead(value, kind))
            at<bool>(slot) = *flag;
        break;
    case FieldKind::List:
        if (kind == Kind::List)
            keep(at<JsonList>(slot), value);
        break;
    case FieldKind::Dict:
        if (kind == Kind::Dict)
            keep(at<JsonDict>(slot), value);
        break;
    case FieldKind::Value:
        keep(at<JsonValue>(slot), value);
        break;
    case FieldKind::Record:
        if (kind == Kind::Dict)
            field.nested->setRecord(slot, nestedRecord(field.nested->make, value, under));
        break;
    case FieldKind::RecordList:
        if (kind != Kind::List)
            break;
        field.nested->clear(slot);
        // A guess only: a list may hold other values than objects.
        field.nested->reserve(slot, std::min<std::size_t>(sizeOf(value), 256));
        KeyOrder local;
        KeyOrder& order = under ? *under : local;
        forEachElement(value, [&](const Value& element) {
            const Kind elementKind = kindOf(element);
            if (elementKind == Kind::Dict) {
                field.nested->append(slot, nestedRecord(field.nested->make, element, &order));
            } else if (elementKind == Kind::List) {
                // A nested array gives its objects in its place.
                forEachElement(element, [&](const Value& inner) {
                    if (kindOf(inner) == Kind::Dict)
                        field.nested->append(slot, nestedRecord(field.nested->make, inner, &order));
                });
            }
        });
        break;
    }
}

bool fillRecord(Model& record, const fnd::Json& object)
{
    const FieldTable& table = record.fieldTable();
    for (auto it = object.begin(); it != object.end(); ++it)
        if (const Field* field = table.find(it.key()))
            readField(record, *field, it.value());
    return true;
}

// False, with the record partly filled, at a repeated key of the table.
bool fillRecord(Model& record, Element object, KeyOrder* order)
{
    simdjson::dom::object members;
    if (object.get(members) != simdjson::SUCCESS)
        return true;
    const FieldTable& table = record.fieldTable();
    const Field* first = table.fields().data();
    SeenFields seen(table.fields().size());
    std::size_t index = 0;
    for (simdjson::dom::key_value_pair member : members) {
        const Field* field = order ? order->find(table, index++, member.key) : table.find(member.key);
        if (field) {
            const auto fieldIndex = static_cast<std::size_t>(field - first);
            if (!seen.insert(fieldIndex))
                return false;
            const bool nests = field->kind == FieldKind::Record || field->kind == FieldKind::RecordList;
            readField(record, *field, member.value, order && nests ? &order->under(fieldIndex) : nullptr);
        }
    }
    return true;
}

fnd::Json dictionaryOf(const Model& record);

// Keys of a table are unique, so members go straight to the end of the
// object without the ordered map's search for an existing key.
using Members = std::vector<std::pair<const std::string, fnd::Json>>;

void put(Members& members, std::string_view key, fnd::Json value)
{
    members.emplace_back(std::string(key), std::move(value));
}

fnd::Json dictionaryOf(const Model& record)
{
    fnd::Json out = fnd::Json::object();
    auto& members = static_cast<Members&>(out.get_ref<fnd::Json::object_t&>());
    Model& source = const_cast<Model&>(record); // slots are only read below
    const auto fields = record.fieldTable().fields();
    members.reserve(fields.size());
    for (const Field& field : fields) {
        const void* slot = field.slot(source);
        switch (field.kind) {
        case FieldKind::Text:
            if (const auto& text = at<std::optional<std::string>>(slot); text && !text->empty())
                put(members, field.key, *text);
            break;
        case FieldKind::Int32:
            put(members, field.key, at<std::int32_t>(slot));
            break;
        case FieldKind::UInt64:
            put(members, field.key, at<std::uint64_t>(slot));
            break;
        case FieldKind::Float:
            put(members, field.key, fnd::widenedFloat(at<float>(slot)));
            break;
        case FieldKind::Double:
            put(members, field.key, at<double>(slot));
            break;
        case FieldKind::Flag:
            put(members, field.key, at<bool>(slot));
            break;
        case FieldKind::List:
            if (const fnd::Json* raw = at<JsonList>(slot).get())
                put(members, field.key, *raw);
            break;
        case FieldKind::Dict:
            if (const fnd::Json* raw = at<JsonDict>(slot).get())
                put(members, field.key, *raw);
            break;
        case FieldKind::Value:
            if (const fnd::Json* raw = at<JsonValue>(slot).get())
                put(members, field.key, *raw);
            break;
        case FieldKind::Record:
            if (const Model* nested = field.nested->record(slot))
                put(members, field.key, dictionaryOf(*nested));
            break;
        case FieldKind::RecordList: {
            const std::size_t count = field.nested->count(slot);
            if (count == 0)
                break;
            fnd::Json list = fnd::Json::array();
            auto& elements = list.get_ref<fnd::Json::array_t&>();
            elements.reserve(count);
            for (std::size_t i = 0; i < count; ++i)
                if (const Model* element = field.nested->element(slot, i))
                    elements.push_back(dictionaryOf(*element));
            put(members, field.key, std::move(list));
            break;
        }
        }
    }
    return out;
}

} // namespace

// ---- Model ------------------------------------------------------------------

Model::~Model() = default;

const FieldTable& Model::fields()
{
    static const FieldTable table(nullptr, {});
    return table;
}

const FieldTable& Model::fieldTable() const { return fields(); }

bool Model::fillFromDictionary(const fnd::Json& dictionary)
{
    if (!dictionary.is_object())
        return false;
    fillRecord(*this, dictionary);
    return true;
}

fnd::Json Model::toDictionary() const { return dictionaryOf(*this); }

std::shared_ptr<Model> makeFromDocument(std::shared_ptr<Model> (*make)(), const fnd::JsonDocument& document,
                                        std::string_view key)
{
    const fnd::JsonDocument::Dom* dom = document.dom();
    if (!dom) {
        const fnd::Json* value = &document.tree();
        if (!key.empty()) {
            auto it = value->is_object() ? value->find(std::string(key)) : value->end();
            value = it != value->end() ? &*it : nullptr;
        }
        if (!value || !value->is_object())
            return nullptr;
        return nestedRecord(make, *value);
    }
    Element value = dom->root();
    if (!key.empty()) {
        // The last of repeated keys, as the tree keeps it.
        simdjson::dom::object members;
        if (value.get(members) != simdjson::SUCCESS)
            return nullptr;
        bool found = false;
        for (simdjson::dom::key_value_pair member : members)
            if (member.key == key) {
                value = member.value;
                found = true;
            }
        if (!found)
            return nullptr;
    }
    if (kindOf(value) != Kind::Dict)
        return nullptr;
    auto order = keptOrders().take(make);
    auto record = nestedRecord(make, value, order.get());
    keptOrders().give(make, std::move(order));
    return record;
}

std::string Model::toJSONString() const
{
    // Texts set by code may hold broken UTF-8; they must not stop the writer.
    return dictionaryOf(*this).dump(-1, ' ', false, fnd::Json::error_handler_t::replace);
}

} // namespace entity
