#pragma once

// Records filled from reply dictionaries and given back as dictionaries.
//
// A record is a plain struct deriving (through ZTBaseEntity) from
// entity::Model. It names its class once with PG_ENTITY and lists its fields
// once in a table built on first use; the one mapper below reads and writes
// every record through those tables. Member names equal the JSON keys, so a
// field is listed as PG_FIELD(create_time); a key that cannot be a C++ name
// is listed as PG_FIELD_KEY("default", default_).
//
// Field types and what they hold:
//   std::optional<std::string>         text (none and "" differ)
//   int32_t, uint64_t, float, double   numbers, 0 when absent
//   bool                               a flag, NO when absent
//   entity::JsonList / JsonDict        an array / object kept as received
//   entity::JsonValue                  any JSON value kept as received
//   std::shared_ptr<R>                 a nested record (null when absent)
//   std::vector<std::shared_ptr<R>>    a typed list of records
#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace entity {

class Model;

// A JSON value kept as it arrived: an untyped list, a dictionary, or a value
// of any kind. Copies are deep. A value read from a reply is kept as its
// compact text and read into a tree on first use, which most never need; like
// the records holding them, holders are read on one thread at a time.
class JsonHolder {
public:
    JsonHolder();
    explicit JsonHolder(const fnd::Json& value);
    JsonHolder(const JsonHolder& other);
    JsonHolder(JsonHolder&& other) noexcept;
    JsonHolder& operator=(const JsonHolder& other);
    JsonHolder& operator=(JsonHolder&& other) noexcept;
    ~JsonHolder();

    bool has() const { return value_ != nullptr || !text_.empty(); }
    explicit operator bool() const { return has(); }
    // None when absent.
    const fnd::Json* get() const;
    // JSON null when absent.
    const fnd::Json& value() const;
    void set(const fnd::Json& value);
    // The value as compact JSON text (as fnd::Json writes it), read when first asked for.
    void setText(std::string text);
    void reset();
    // Elements of a list or members of a dictionary; 0 when absent.
    std::size_t size() const;

private:
    mutable std::unique_ptr<fnd::Json> value_;
    mutable std::string text_; // the value not read yet; empty once it is
};

class JsonList : public JsonHolder {
public:
    using JsonHolder::JsonHolder;
    // The elements read as texts (numbers as decimal text); other kinds are skipped.
    std::vector<std::string> texts() const;
};

class JsonDict : public JsonHolder {
public:
    using JsonHolder::JsonHolder;
};

class JsonValue : public JsonHolder {
public:
    using JsonHolder::JsonHolder;
};

enum class FieldKind : std::uint8_t {
    Text, Int32, UInt64, Float, Double, Flag, List, Dict, Value, Record, RecordList
};

// How the mapper makes and reaches nested records without knowing their class.
struct NestedOps {
    std::shared_ptr<Model> (*make)();
    const Model* (*record)(const void* slot);
    void (*setRecord)(void* slot, std::shared_ptr<Model> record);
    std::size_t (*count)(const void* slot);
    const Model* (*element)(const void* slot, std::size_t index);
    void (*clear)(void* slot);
    void (*reserve)(void* slot, std::size_t count);
    void (*append)(void* slot, std::shared_ptr<Model> record);
};

struct Field {
    std::string_view key;
    FieldKind kind;
    void* (*slot)(Model& record); // where the value lives in a record of the table's class
    const NestedOps* nested;      // Record and RecordList only
};

// The fields of one record class: those of its base first, then its own, in
// declaration order. Built once per class.
class FieldTable {
public:
    FieldTable(const FieldTable* base, std::initializer_list<Field> own);
    FieldTable(const FieldTable&) = delete;
    FieldTable& operator=(const FieldTable&) = delete;

    std::span<const Field> fields() const { return fields_; }
    const Field* find(std::string_view key) const;

private:
    std::vector<Field> fields_;
    std::vector<std::uint16_t> buckets_; // index + 1 into fields_, 0 = empty
    std::size_t mask_ = 0;
};

// The base of every mapped record.
class Model {
public:
    Model() = default;
    Model(const Model&) = default;
    Model(Model&&) = default;
    Model& operator=(const Model&) = default;
    Model& operator=(Model&&) = default;
    virtual ~Model();

    static const FieldTable& fields();
    virtual const FieldTable& fieldTable() const;

    // Fills the fields named by the dictionary's keys; false, and nothing
    // changed, when the value is not a dictionary.
    bool fillFromDictionary(const fnd::Json& dictionary);
    // Every field that holds a value, under its key: texts when not empty,
    // numbers and flags always, lists and dictionaries when present, nested
    // records as dictionaries, typed lists when not empty.
    fnd::Json toDictionary() const;
    // The dictionary as compact JSON text.
    std::string toJSONString() const;
};

bool isDictionary(const fnd::Json& value);

// Why no record was made from a value: domain "entity.mapper", code 1.
fnd::Error notADictionaryError();
inline constexpr long kNotADictionary = 1;

// A record of class T made from a dictionary; none when the value is not one.
template <class T>
std::shared_ptr<T> make(const fnd::Json& dictionary)
{
    static_assert(std::is_base_of_v<Model, T>);
    if (!isDictionary(dictionary))
        return nullptr;
    auto record = std::make_shared<T>();
    record->fillFromDictionary(dictionary);
    return record;
}

// As above; when no record is made and `error` is given, it receives the reason.
template <class T>
std::shared_ptr<T> make(const fnd::Json& dictionary, fnd::Error* error)
{
    auto record = make<T>(dictionary);
    if (!record && error)
        *error = notADictionaryError();
    return record;
}

// A single JSON value read as the record fields read it, for code that reads
// reply dictionaries directly. Null and unfit kinds read as none / 0 / NO.
std::optional<std::string> textOf(const fnd::Json& value);
std::int32_t int32Of(const fnd::Json& value);
double doubleOf(const fnd::Json& value);
bool flagOf(const fnd::Json& value);

namespace detail {

template <class C, class V> C ownerOf(V C::*);
template <class C, class V> V valueOf(V C::*);

template <class V> struct KindOf;
template <> struct KindOf<std::optional<std::string>> { static constexpr FieldKind value = FieldKind::Text; };
template <> struct KindOf<std::int32_t> { static constexpr FieldKind value = FieldKind::Int32; };
template <> struct KindOf<std::uint64_t> { static constexpr FieldKind value = FieldKind::UInt64; };
template <> struct KindOf<float> { static constexpr FieldKind value = FieldKind::Float; };
template <> struct KindOf<double> { static constexpr FieldKind value = FieldKind::Double; };
template <> struct KindOf<bool> { static constexpr FieldKind value = FieldKind::Flag; };
template <> struct KindOf<JsonList> { static constexpr FieldKind value = FieldKind::List; };
template <> struct KindOf<JsonDict> { static constexpr FieldKind value = FieldKind::Dict; };
template <> struct KindOf<JsonValue> { static constexpr FieldKind value = FieldKind::Value; };
template <class R> struct KindOf<std::shared_ptr<R>> {
    static constexpr FieldKind value = FieldKind::Record;
    using Nested = R;
};
template <class R> struct KindOf<std::vector<std::shared_ptr<R>>> {
    static constexpr FieldKind value = FieldKind::RecordList;
    using Nested = R;
};

template <class R>
struct NestedFor {
    using One = std::shared_ptr<R>;
    using Many = std::vector<std::shared_ptr<R>>;
    static std::shared_ptr<Model> make() { return std::make_shared<R>(); }
    static const Model* record(const void* slot) { return static_cast<const One*>(slot)->get(); }
    static void setRecord(void* slot, std::shared_ptr<Model> record)
    {
        *static_cast<One*>(slot) = std::static_pointer_cast<R>(std::move(record));
    }
    static std::size_t count(const void* slot) { return static_cast<const Many*>(slot)->size(); }
    static const Model* element(const void* slot, std::size_t index)
    {
        return (*static_cast<const Many*>(slot))[index].get();
    }
    static void clear(void* slot) { static_cast<Many*>(slot)->clear(); }
    static void reserve(void* slot, std::size_t count) { static_cast<Many*>(slot)->reserve(count); }
    static void append(void* slot, std::shared_ptr<Model> record)
    {
        static_cast<Many*>(slot)->push_back(std::static_pointer_cast<R>(std::move(record)));
    }
    static constexpr NestedOps ops{&make, &record, &setRecord, &count, &element, &clear, &reserve, &append};
};

template <auto Member>
void* slotOf(Model& record)
{
    using Owner = decltype(ownerOf(Member));
    return &(static_cast<Owner&>(record).*Member);
}

} // namespace detail

// One table entry for a member pointer; the kind follows from the member's type.
template <auto Member>
Field field(std::string_view key)
{
    using Value = decltype(detail::valueOf(Member));
    using Kind = detail::KindOf<Value>;
    const NestedOps* nested = nullptr;
    if constexpr (Kind::value == FieldKind::Record || Kind::value == FieldKind::RecordList) {
        static_assert(std::is_base_of_v<Model, typename Kind::Nested>);
        nested = &detail::NestedFor<typename Kind::Nested>::ops;
    }
    return Field{key, Kind::value, &detail::slotOf<Member>, nested};
}

} // namespace entity

// Declares a record class's table and maker; put first in the class body.
#define PG_ENTITY(Class)                                                           \
public:                                                                            \
    using Self = Class;                                                            \
    static const ::entity::FieldTable& fields();                                   \
    const ::entity::FieldTable& fieldTable() const override { return fields(); }   \
    static std::shared_ptr<Class> fromDictionary(const ::fnd::Json& dictionary)    \
    {                                                                              \
        return ::entity::make<Class>(dictionary);                                  \
    }                                                                              \
    static std::shared_ptr<Class> fromDictionary(const ::fnd::Json& dictionary,    \
                                                 ::fnd::Error* error)              \
    {                                                                              \
        return ::entity::make<Class>(dictionary, error);                           \
    }

// One field of the table, under the member's own name as JSON key.
#define PG_FIELD(member) ::entity::field<&Self::member>(#member)
// One field whose JSON key differs from the member's name.
#define PG_FIELD_KEY(key, member) ::entity::field<&Self::member>(key)
