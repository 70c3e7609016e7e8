#include "app/service/entity/EntityMapper.h"

#include "platform/foundation/JsonFull.h"
#include "platform/foundation/NumberReading.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace entity {

// ---- JsonHolder -------------------------------------------------------------

JsonHolder::JsonHolder() = default;

JsonHolder::JsonHolder(const fnd::Json& value) : value_(std::make_unique<fnd::Json>(value)) {}

JsonHolder::JsonHolder(const JsonHolder& other)
    : value_(other.value_ ? std::make_unique<fnd::Json>(*other.value_) : nullptr)
{
}

JsonHolder::JsonHolder(JsonHolder&& other) noexcept = default;

JsonHolder& JsonHolder::operator=(const JsonHolder& other)
{
    if (this != &other)
        value_ = other.value_ ? std::make_unique<fnd::Json>(*other.value_) : nullptr;
    return *this;
}

JsonHolder& JsonHolder::operator=(JsonHolder&& other) noexcept = default;

JsonHolder::~JsonHolder() = default;

const fnd::Json& JsonHolder::value() const
{
    static const fnd::Json null;
    return value_ ? *value_ : null;
}

void JsonHolder::set(const fnd::Json& value) { value_ = std::make_unique<fnd::Json>(value); }

void JsonHolder::reset() { value_.reset(); }

std::size_t JsonHolder::size() const
{
    if (!value_ || !(value_->is_array() || value_->is_object()))
        return 0;
    return value_->size();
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

std::size_t hashKey(std::string_view key)
{
    std::size_t hash = 14695981039346656037ull;
    for (unsigned char c : key) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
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
        if (field.key == key)
            return &field;
    }
}

// ---- Reading single values --------------------------------------------------

bool isDictionary(const fnd::Json& value) { return value.is_object(); }

fnd::Error notADictionaryError()
{
    return {"entity.mapper", kNotADictionary, "Invalid JSON data: the value is not a dictionary."};
}

std::optional<std::string> textOf(const fnd::Json& value)
{
    switch (value.type()) {
    case fnd::Json::value_t::string:
        return value.get_ref<const std::string&>();
    case fnd::Json::value_t::number_integer:
        return fnd::decimalText(value.get<std::int64_t>());
    case fnd::Json::value_t::number_unsigned:
        return fnd::decimalText(value.get<std::uint64_t>());
    case fnd::Json::value_t::number_float:
        return fnd::decimalText(value.get<double>());
    case fnd::Json::value_t::boolean:
        return std::string(value.get<bool>() ? "1" : "0");
    default:
        return std::nullopt;
    }
}

namespace {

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
std::optional<std::int64_t> int64Of(const fnd::Json& value)
{
    switch (value.type()) {
    case fnd::Json::value_t::number_integer:
        return value.get<std::int64_t>();
    case fnd::Json::value_t::number_unsigned: {
        const auto wide = value.get<std::uint64_t>();
        return wide > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? std::numeric_limits<std::int64_t>::max()
                   : static_cast<std::int64_t>(wide);
    }
    case fnd::Json::value_t::number_float:
        return clampToInt<std::int64_t>(value.get<double>());
    case fnd::Json::value_t::boolean:
        return value.get<bool>() ? 1 : 0;
    case fnd::Json::value_t::string:
        return fnd::longLongValue(value.get_ref<const std::string&>());
    default:
        return std::nullopt;
    }
}

std::optional<double> numberOf(const fnd::Json& value)
{
    switch (value.type()) {
    case fnd::Json::value_t::number_integer:
    case fnd::Json::value_t::number_unsigned:
    case fnd::Json::value_t::number_float:
        return value.get<double>();
    case fnd::Json::value_t::boolean:
        return value.get<bool>() ? 1.0 : 0.0;
    case fnd::Json::value_t::string:
        return fnd::doubleValue(value.get_ref<const std::string&>());
    default:
        return std::nullopt;
    }
}

std::optional<std::int32_t> int32Read(const fnd::Json& value)
{
    if (value.is_string())
        return fnd::intValue(value.get_ref<const std::string&>());
    if (auto wide = int64Of(value))
        return clampWide<std::int32_t>(*wide);
    return std::nullopt;
}

std::optional<float> floatRead(const fnd::Json& value)
{
    if (value.is_string())
        return fnd::floatValue(value.get_ref<const std::string&>());
    if (auto number = numberOf(value))
        return static_cast<float>(*number);
    return std::nullopt;
}

std::optional<bool> flagRead(const fnd::Json& value)
{
    switch (value.type()) {
    case fnd::Json::value_t::boolean:
        return value.get<bool>();
    case fnd::Json::value_t::number_integer:
        return value.get<std::int64_t>() != 0;
    case fnd::Json::value_t::number_unsigned:
        return value.get<std::uint64_t>() != 0;
    case fnd::Json::value_t::number_float:
        return value.get<double>() != 0.0;
    case fnd::Json::value_t::string:
        return fnd::boolValue(value.get_ref<const std::string&>());
    default:
        return std::nullopt;
    }
}

} // namespace

std::int32_t int32Of(const fnd::Json& value) { return int32Read(value).value_or(0); }

double doubleOf(const fnd::Json& value) { return numberOf(value).value_or(0.0); }

bool flagOf(const fnd::Json& value) { return flagRead(value).value_or(false); }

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

void fillRecord(Model& record, const fnd::Json& object);

std::shared_ptr<Model> nestedRecord(const NestedOps& ops, const fnd::Json& object)
{
    auto child = ops.make();
    fillRecord(*child, object);
    return child;
}

// A value whose kind fits none of the field's readings leaves the field as it was.
void readField(Model& record, const Field& field, const fnd::Json& value)
{
    if (value.is_null())
        return;
    void* slot = field.slot(record);
    switch (field.kind) {
    case FieldKind::Text:
        if (auto text = textOf(value))
            at<std::optional<std::string>>(slot) = std::move(*text);
        break;
    case FieldKind::Int32:
        if (auto number = int32Read(value))
            at<std::int32_t>(slot) = *number;
        break;
    case FieldKind::UInt64:
        if (value.is_number_unsigned())
            at<std::uint64_t>(slot) = value.get<std::uint64_t>();
        else if (auto number = int64Of(value))
            at<std::uint64_t>(slot) = *number < 0 ? 0 : static_cast<std::uint64_t>(*number);
        break;
    case FieldKind::Float:
        if (auto number = floatRead(value))
            at<float>(slot) = *number;
        break;
    case FieldKind::Double:
        if (auto number = numberOf(value))
            at<double>(slot) = *number;
        break;
    case FieldKind::Flag:
        if (auto flag = flagRead(value))
            at<bool>(slot) = *flag;
        break;
    case FieldKind::List:
        if (value.is_array())
            at<JsonList>(slot).set(value);
        break;
    case FieldKind::Dict:
        if (value.is_object())
            at<JsonDict>(slot).set(value);
        break;
    case FieldKind::Value:
        at<JsonValue>(slot).set(value);
        break;
    case FieldKind::Record:
        if (value.is_object())
            field.nested->setRecord(slot, nestedRecord(*field.nested, value));
        break;
    case FieldKind::RecordList:
        if (!value.is_array())
            break;
        field.nested->clear(slot);
        for (const auto& element : value) {
            if (element.is_object()) {
                field.nested->append(slot, nestedRecord(*field.nested, element));
            } else if (element.is_array()) {
                // A nested array gives its objects in its place.
                for (const auto& inner : element)
                    if (inner.is_object())
                        field.nested->append(slot, nestedRecord(*field.nested, inner));
            }
        }
        break;
    }
}

void fillRecord(Model& record, const fnd::Json& object)
{
    const FieldTable& table = record.fieldTable();
    for (auto it = object.begin(); it != object.end(); ++it)
        if (const Field* field = table.find(it.key()))
            readField(record, *field, it.value());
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

std::string Model::toJSONString() const
{
    // Texts set by code may hold broken UTF-8; they must not stop the writer.
    return dictionaryOf(*this).dump(-1, ' ', false, fnd::Json::error_handler_t::replace);
}

} // namespace entity
