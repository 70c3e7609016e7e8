/*
 * Pins down how JSON turns into records and back, using small records declared here that cover the
 * kinds of field. A parsed Json tree read by fromDictionary is the reference: its results are
 * first checked against literal values. The second route, entity::make over a parsed JsonDocument,
 * is then held to it by comparing the dumped toDictionary output of both records. After that come
 * values kept unread, writing, copying, refilling and bad text, and finally the conversion of yuan
 * amounts to whole fen. Tests build their own records, but the static field tables, and any key
 * orders learnt from documents, last for the whole process.
 */
#include "app/service/entity/EntityDocument.h"
#include "app/service/entity/Money.h"
#include "app/service/entity/ZTDatasEntity.h"

#include "platform/foundation/JsonDocument.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/JsonUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

using fnd::Json;

namespace {

// Records of every field kind, for the mapper alone.
struct Child : ZTBaseEntity {
    // The struct shows no fields() of its own, so the definition further down relies on this macro
    // to declare it.
    PG_ENTITY(Child)
    std::optional<std::string> name;
    // Plain numbers have no unset state: a Child that received no n is written back with "n": 0,
    // whereas an unset name is left out.
    std::int32_t n = 0;
};

// Carries one member for each way of reading a value, on top of the code, message and total that
// come from the base. Optional texts tell an absent value from an empty one; numbers and flags
// start at zero or false, so absence and zero look alike there.
struct Sample : ZTDatasEntity {
    PG_ENTITY(Sample)
    std::optional<std::string> id;
    std::int32_t count = 0;
    std::uint64_t tag = 0;
    float price = 0;
    double weight = 0;
    bool flag = false;
    entity::JsonList ids;
    entity::JsonDict extra;
    entity::JsonValue audio;
    // Held by shared pointer, so copying a Sample copies the pointer and both copies see the same
    // Child.
    std::shared_ptr<Child> child;
    std::vector<std::shared_ptr<Child>> children;
    // The JSON key is a C++ keyword, so the member needs the trailing underscore and its table
    // entry names the key explicitly.
    std::optional<std::string> default_;
};

const entity::FieldTable& Child::fields()
{
    // Built once, on the first call, and kept until the program ends, so the reference returned
    // stays valid. The base's table is linked by address and must live just as long, which it does
    // if it is also a static.
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(name),
        PG_FIELD(n),
    });
    return table;
}

const entity::FieldTable& Sample::fields()
{
    // The order of entries matters: records are written in this order after the base's fields, and
    // GivingBackLeavesOutWhatHasNoValue checks the resulting key list. A new member needs an entry
    // here as well as its declaration above.
    static const entity::FieldTable table(&ZTDatasEntity::fields(), {
        PG_FIELD(id),
        PG_FIELD(count),
        PG_FIELD(tag),
        PG_FIELD(price),
        PG_FIELD(weight),
        PG_FIELD(flag),
        PG_FIELD(ids),
        PG_FIELD(extra),
        PG_FIELD(audio),
        PG_FIELD(child),
        PG_FIELD(children),
        PG_FIELD_KEY("default", default_),
    });
    return table;
}

// Lists of records holding records and lists of their own: each place of
// a reply is read with what the earlier objects of that place showed.
struct Shelf : ZTBaseEntity {
    // Sample appears both in a list and as a single field, so the same record type, and the Child
    // records in it, is met at different places of one reply.
    PG_ENTITY(Shelf)
    std::vector<std::shared_ptr<Sample>> samples;
    std::shared_ptr<Sample> first;
};

const entity::FieldTable& Shelf::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(samples),
        PG_FIELD(first),
    });
    return table;
}

// Reads through the tree route. The result is null when the text's root is not an object, so a
// caller must check it or pass an object literal.
std::shared_ptr<Sample> sample(const char* json) { return Sample::fromDictionary(Json::parse(json)); }

TEST(Mapper, EnvelopeEdgeCases)
{
    // An empty message that arrives is stored as an empty string, which differs from the nullopt
    // expected below when the key is absent.
    auto full = ZTDatasEntity::fromDictionary(Json::parse(R"({"code": 0, "message": "", "total": 25})"));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->code, 0);
    EXPECT_EQ(full->message, std::optional<std::string>(""));
    EXPECT_EQ(full->total, 25);

    // An empty object is still a dictionary, so it makes a record holding the defaults rather than
    // null.
    auto empty = ZTDatasEntity::fromDictionary(Json::object());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->code, 0);
    EXPECT_EQ(empty->message, std::nullopt);
    EXPECT_EQ(empty->total, 0);

    auto textCode = ZTDatasEntity::fromDictionary(Json::parse(R"({"code": "2"})"));
    EXPECT_EQ(textCode->code, 2);
}

TEST(Mapper, OnlyDictionariesMakeRecords)
{
    // The root itself must be an object: "[{}]" is refused although its one element would do.
    for (const char* json : {"[]", "[{}]", "\"text\"", "12", "null", "true"})
        EXPECT_EQ(Sample::fromDictionary(Json::parse(json)), nullptr) << json;
    fnd::Error error;
    EXPECT_EQ(Sample::fromDictionary(Json::array(), &error), nullptr);
    EXPECT_EQ(error, entity::notADictionaryError());
    // The error is written on failure only. This one starts with code 5 and must still have it
    // after a successful read.
    fnd::Error untouched{"d", 5, "m"};
    EXPECT_TRUE(Sample::fromDictionary(Json::object(), &untouched));
    EXPECT_EQ(untouched.code, 5);

    // A refused fill must not reset anything: count keeps the 7 it had before the call.
    Sample record;
    record.count = 7;
    EXPECT_FALSE(record.fillFromDictionary(Json::array()));
    EXPECT_EQ(record.count, 7);
}

// One row per reading rule: a field, the value that arrives, what it reads.
struct ReadCase {
    const char* json;
    // The checks use ASSERT macros, which return from the enclosing function, so each lambda must
    // return void, and a failed ASSERT ends that lambda alone.
    std::function<void(const Sample&)> check;
};

TEST(Mapper, ValuesAreReadByTheFieldsKind)
{
    // Each row is read into a fresh Sample, so rows cannot affect one another. Values out of range
    // are clamped, not wrapped: 1e12 gives the int32 maximum, and -4 in the unsigned tag gives 0.
    // A value of an unsuitable kind leaves the default, as [3] does for count. The flag text "
    // +00t" is true because the space, the sign and the zeros are passed over and t then decides.
    const ReadCase cases[] = {
        // Texts: strings unchanged, numbers as decimal text, flags as 1 or 0.
        {R"({"id": 10086})", [](const Sample& s) { EXPECT_EQ(s.id, "10086"); }},
        {R"({"id": 1.5})", [](const Sample& s) { EXPECT_EQ(s.id, "1.5"); }},
        {R"({"id": 12.0})", [](const Sample& s) { EXPECT_EQ(s.id, "12"); }},
        {R"({"id": true})", [](const Sample& s) { EXPECT_EQ(s.id, "1"); }},
        {R"({"id": -7})", [](const Sample& s) { EXPECT_EQ(s.id, "-7"); }},
        {R"({"id": ""})", [](const Sample& s) { EXPECT_EQ(s.id, ""); }},
        {R"({"id": null})", [](const Sample& s) { EXPECT_EQ(s.id, std::nullopt); }},
        {R"({"id": {"a": 1}})", [](const Sample& s) { EXPECT_EQ(s.id, std::nullopt); }},
        {R"({"id": [1]})", [](const Sample& s) { EXPECT_EQ(s.id, std::nullopt); }},
        // Integers: fractions cut toward zero, texts read from their start.
        {R"({"count": 3.9})", [](const Sample& s) { EXPECT_EQ(s.count, 3); }},
        {R"({"count": -3.9})", [](const Sample& s) { EXPECT_EQ(s.count, -3); }},
        {R"({"count": " 42abc"})", [](const Sample& s) { EXPECT_EQ(s.count, 42); }},
        {R"({"count": "abc"})", [](const Sample& s) { EXPECT_EQ(s.count, 0); }},
        {R"({"count": "7.8"})", [](const Sample& s) { EXPECT_EQ(s.count, 7); }},
        {R"({"count": true})", [](const Sample& s) { EXPECT_EQ(s.count, 1); }},
        {R"({"count": 1e12})", [](const Sample& s) { EXPECT_EQ(s.count, std::numeric_limits<int32_t>::max()); }},
        {R"({"count": -5000000000})", [](const Sample& s) { EXPECT_EQ(s.count, std::numeric_limits<int32_t>::min()); }},
        {R"({"count": [3]})", [](const Sample& s) { EXPECT_EQ(s.count, 0); }},
        {R"({"tag": 18446744073709551615})", [](const Sample& s) { EXPECT_EQ(s.tag, std::numeric_limits<uint64_t>::max()); }},
        {R"({"tag": -4})", [](const Sample& s) { EXPECT_EQ(s.tag, 0u); }},
        {R"({"tag": "12"})", [](const Sample& s) { EXPECT_EQ(s.tag, 12u); }},
        // Floats and doubles.
        {R"({"price": 19.9})", [](const Sample& s) { EXPECT_EQ(s.price, 19.9f); }},
        {R"({"price": "19.9"})", [](const Sample& s) { EXPECT_EQ(s.price, 19.9f); }},
        {R"({"price": " -2.5e1x"})", [](const Sample& s) { EXPECT_EQ(s.price, -25.0f); }},
        {R"({"weight": 3})", [](const Sample& s) { EXPECT_EQ(s.weight, 3.0); }},
        {R"({"weight": "0.1"})", [](const Sample& s) { EXPECT_EQ(s.weight, 0.1); }},
        // Flags: JSON flags, numbers (non-zero is yes), texts by their first character.
        {R"({"flag": true})", [](const Sample& s) { EXPECT_TRUE(s.flag); }},
        {R"({"flag": 2})", [](const Sample& s) { EXPECT_TRUE(s.flag); }},
        {R"({"flag": 0.5})", [](const Sample& s) { EXPECT_TRUE(s.flag); }},
        {R"({"flag": 0})", [](const Sample& s) { EXPECT_FALSE(s.flag); }},
        {R"({"flag": "YES"})", [](const Sample& s) { EXPECT_TRUE(s.flag); }},
        {R"({"flag": " +00t"})", [](const Sample& s) { EXPECT_TRUE(s.flag); }},
        {R"({"flag": "no"})", [](const Sample& s) { EXPECT_FALSE(s.flag); }},
        {R"({"flag": "0"})", [](const Sample& s) { EXPECT_FALSE(s.flag); }},
        // Untyped lists, dictionaries and raw values as received.
        {R"({"ids": [1, "2", {"a": null}]})", [](const Sample& s) {
             // The list is kept whole, mixed kinds and the null inside the object included.
             EXPECT_EQ(s.ids.value(), Json::parse(R"([1, "2", {"a": null}])"));
             // texts() turns the number 1 into "1" and leaves out the object, so three elements
             // give two texts.
             EXPECT_EQ(s.ids.texts(), (std::vector<std::string>{"1", "2"}));
         }},
        {R"({"ids": []})", [](const Sample& s) { EXPECT_TRUE(s.ids.has()); EXPECT_EQ(s.ids.size(), 0u); }},
        {R"({"ids": ""})", [](const Sample& s) { EXPECT_FALSE(s.ids.has()); }},
        {R"({"extra": {"b": [1]}})", [](const Sample& s) { EXPECT_EQ(s.extra.value()["b"][0], 1); }},
        {R"({"extra": [1]})", [](const Sample& s) { EXPECT_FALSE(s.extra.has()); }},
        {R"({"audio": "x"})", [](const Sample& s) { EXPECT_EQ(s.audio.value(), "x"); }},
        {R"({"audio": null})", [](const Sample& s) { EXPECT_FALSE(s.audio.has()); }},
        // Nested records and typed lists.
        {R"({"child": {"name": "a", "n": "3"}})", [](const Sample& s) {
             // The nested record follows the same reading rules, so the text "3" becomes the
             // number 3. The pointer is asserted first because the next lines dereference it.
             ASSERT_TRUE(s.child);
             EXPECT_EQ(s.child->name, "a");
             EXPECT_EQ(s.child->n, 3);
         }},
        {R"({"child": "a", "count": 4})", [](const Sample& s) { EXPECT_FALSE(s.child); EXPECT_EQ(s.count, 4); }},
        {R"({"child": null, "count": 4})", [](const Sample& s) { EXPECT_FALSE(s.child); EXPECT_EQ(s.count, 4); }},
        {R"({"children": [{"n": 1}, {"n": 2}, {"n": 3}, "four"]})", [](const Sample& s) {
             // The text "four" is not an object and makes no record, so four elements give three
             // children, with no null entry in the vector.
             ASSERT_EQ(s.children.size(), 3u);
             EXPECT_EQ(s.children[2]->n, 3);
         }},
        {R"({"children": [{"n": 1}, [{"n": 2}, 5, [{"n": 9}], {"n": 3}], {"n": 4}]})", [](const Sample& s) {
             // A list inside the list is spliced in where it stands, one level deep. Here {"n": 2}
             // and {"n": 3} land between 1 and 4, while the 5 and the deeper [{"n": 9}] are
             // dropped, leaving 1, 2, 3, 4.
             ASSERT_EQ(s.children.size(), 4u);
             EXPECT_EQ(s.children[1]->n, 2);
             EXPECT_EQ(s.children[2]->n, 3);
             EXPECT_EQ(s.children[3]->n, 4);
         }},
        {R"({"children": {"n": 1}})", [](const Sample& s) { EXPECT_TRUE(s.children.empty()); }},
        // Keys are exact: other spellings and unknown keys are ignored.
        {R"({"Code": 5, "ID": "x", "unknown": 1})", [](const Sample& s) {
             // "Code" does not reach code, nor "ID" id, so both keep their defaults.
             EXPECT_EQ(s.code, 0);
             EXPECT_EQ(s.id, std::nullopt);
         }},
        {R"({"default": "d"})", [](const Sample& s) { EXPECT_EQ(s.default_, "d"); }},
        {R"({"default_": "d"})", [](const Sample& s) { EXPECT_EQ(s.default_, std::nullopt); }},
    };
    for (const auto& c : cases) {
        // Adds the row's JSON to any failure message, since the lambdas' own line numbers do not
        // show which text was being read.
        SCOPED_TRACE(c.json);
        auto record = sample(c.json);
        ASSERT_TRUE(record);
        c.check(*record);
    }
}

// Replies are mapped from the reader's document without building a tree; each
// text must give the record the tree gives.
TEST(Mapper, ParsedDocumentsMapAsTheirTrees)
{
    // The texts reuse the awkward values of the table above and put several in one object. In the
    // row with repeated keys inside child, the last n is "x", which reads as 0, so taking the
    // first n instead would show up as 1.
    const char* texts[] = {
        R"({"total": 3, "code": 1, "message": "好", "id": "a1", "count": -4, "tag": 12345678901,
            "price": 19.9, "weight": 0.125, "flag": true, "ids": ["x", 2, -3, 1.0, 1e-7, null],
            "extra": {"k": {"z": null}, "f": -0.0, "g": 123456789.123, "s": "\u00e9\n\"/"},
            "audio": [1, {"u": "v"}], "child": {"name": "c", "n": 2},
            "children": [{"name": "d", "n": 1}, [{"n": 5}, 6, [{"n": 7}]], "x"], "default": "yes"})",
        R"({"id": 1.5, "count": 3.9, "tag": 18446744073709551615, "price": "19.9", "weight": "0.1",
            "flag": " +00t", "audio": 12.0})",
        R"({"id": 12.0, "count": 1e12, "tag": -4, "price": " -2.5e1x", "flag": 0.5, "audio": "x"})",
        R"({"id": true, "count": -5000000000, "tag": "12", "flag": "no", "audio": false})",
        R"({"id": null, "count": "7.8", "child": "a", "children": {"n": 1}, "ids": "", "extra": [1]})",
        R"({"Code": 5, "ID": "x", "unknown": {"id": "no"}, "default_": "d"})",
        // Repeated keys: the tree keeps the last value in the first place.
        R"({"id": "a", "count": 1, "id": null})",
        R"({"child": {"n": 1, "name": "c", "n": "x"}, "children": [{"n": 1, "n": 2}, {"n": 3}]})",
        R"({"ids": [1], "ids": {"a": 1}, "extra": {"a": 1, "a": 2}})",
        // Objects of one list with their keys in other orders, unknown or missing.
        R"({"children": [{"name": "a", "n": 1}, {"n": 2, "name": "b"}, {"name": "c", "x": 1, "n": 3},
            {"nope": "d", "n": 4}, {"name": "e"}, {"n": 5, "name": "f", "n": 6}, {"name": "g", "n": 7}]})",
        // Integers beyond 64 bits: the tree reader's document.
        R"({"tag": 123456789012345678901234567890, "id": 100000000000000000000})",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // The document is parsed from its own string while the tree is parsed from the literal, so
        // the two routes share no text.
        std::string body = text;
        std::shared_ptr<const fnd::JsonDocument> document;
        ASSERT_TRUE(fnd::parseJsonDocument(body, document));
        auto fromDocument = entity::make<Sample>(*document);
        auto fromTree = Sample::fromDictionary(Json::parse(text));
        ASSERT_TRUE(fromDocument);
        // Comparing dumps compares the written text, so a difference in number form, such as 12
        // against 12.0, counts as a failure as well as a difference in value.
        EXPECT_EQ(fromDocument->toDictionary().dump(), fromTree->toDictionary().dump());
    }
    // Both texts are valid JSON and must parse; it is make that refuses them, because the root is
    // not an object.
    for (const char* text : {"[]", "[{}]"}) {
        std::string body = text;
        std::shared_ptr<const fnd::JsonDocument> document;
        ASSERT_TRUE(fnd::parseJsonDocument(body, document));
        EXPECT_EQ(entity::make<Sample>(*document), nullptr) << text;
    }
}

TEST(Mapper, NestedPlacesOfADocumentMapAsTheirTrees)
{
    // The first text swaps name and n between neighbouring elements, adds an unknown key, repeats
    // one and slips in a null child and a bare 5. An order remembered from one element is
    // therefore often wrong for the next, and the reader has to notice it.
    const char* texts[] = {
        // The records under one field of a list's elements, their keys in other orders from one to the next.
        R"({"samples": [{"id": "a", "child": {"name": "c1", "n": 1}, "children": [{"name": "x", "n": 1}]},
            {"child": {"n": 2, "name": "c2"}, "id": "b", "children": [{"n": 2, "name": "y"}, {"name": "z"}]},
            {"id": "c", "child": {"nope": 1, "n": 3}, "children": [{"n": 3, "n": 4, "name": "w"}]},
            {"child": {"name": "c4"}, "count": 4, "children": []}, {"child": null}, 5, {}],
            "first": {"child": {"n": 9, "name": "f"}, "children": [{"n": 8}]}})",
        // The same keys under other fields: each field's records keep their own order.
        R"({"first": {"child": {"name": "a", "n": 1}, "children": [{"n": 2, "name": "b"}]},
            "samples": [{"children": [{"name": "c", "n": 3}], "child": {"n": 4, "name": "d"}},
                        {"children": [{"n": 5, "name": "e"}], "child": {"name": "f", "n": 6}}]})",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        std::string body = text;
        std::shared_ptr<const fnd::JsonDocument> document;
        ASSERT_TRUE(fnd::parseJsonDocument(body, document));
        auto fromDocument = entity::make<Shelf>(*document);
        auto fromTree = Shelf::fromDictionary(Json::parse(text));
        ASSERT_TRUE(fromDocument);
        // Without this check the dumps would also agree if both routes had dropped the whole list.
        ASSERT_FALSE(fromDocument->samples.empty());
        EXPECT_EQ(fromDocument->toDictionary().dump(), fromTree->toDictionary().dump());
    }
}

// Replies of one kind are read with the key orders the earlier ones showed;
// a reply with other keys in those places, unknown keys included, must still
// read as its tree, after the reply that taught the order is gone.
TEST(Mapper, KeyOrdersLearntFromEarlierRepliesDoNotMisreadTheNext)
{
    // The sequence is part of the test. The first text shows the order id, count and name, n; the
    // second reverses it; the third puts unknown keys such as "nope" and "idx" in those places;
    // and the last returns to the first order.
    const char* texts[] = {
        R"({"id": "a", "count": 1, "children": [{"name": "x", "n": 1}, {"name": "y", "n": 2}]})",
        R"({"count": 2, "id": "b", "children": [{"n": 3, "name": "z"}, {"zz": 1, "n": 4}]})",
        R"({"nope": "c", "idx": 3, "children": [{"zz": "w", "name": 5}, {"n": 6}]})",
        R"({"id": "d", "count": 4, "children": [{"zz": "v", "n": 7}, {"name": "u", "n": 8}]})",
        R"({"id": "e", "id": "f", "children": [{"n": 9, "n": 10}]})",
        R"({"id": "g", "count": 5, "children": [{"name": "t", "n": 11}]})",
    };
    // The second round reads the first text again after all the others, so each text is also read
    // with whatever the complete set has taught.
    for (int round = 0; round < 2; ++round) {
        for (const char* text : texts) {
            SCOPED_TRACE(text);
            // Declared outside the block so that the record outlives the text and the local
            // document handle, both of which are gone when it is compared below.
            std::shared_ptr<Sample> fromDocument;
            {
                std::string body = text;
                std::shared_ptr<const fnd::JsonDocument> document;
                ASSERT_TRUE(fnd::parseJsonDocument(body, document));
                fromDocument = entity::make<Sample>(*document);
            }
            auto fromTree = Sample::fromDictionary(Json::parse(text));
            ASSERT_TRUE(fromDocument);
            EXPECT_EQ(fromDocument->toDictionary().dump(), fromTree->toDictionary().dump());
        }
    }
}

TEST(Mapper, ParsedDocumentMemberMapsAsTheTreesMember)
{
    // When "post" is repeated the last one decides, even if it is null: an earlier good object is
    // not used as a fallback. The key must match in full, so "posts" finds nothing, and a list at
    // the root is not searched.
    const struct {
        const char* text;
        const char* id; // none when no record is made
    } cases[] = {
        {R"({"code": 0, "post": {"id": "p1"}})", "p1"},
        {R"({"post": {"id": "p1"}, "post": {"id": "p2"}})", "p2"},
        {R"({"post": {"id": "p1"}, "post": null})", nullptr},
        {R"({"post": 5})", nullptr},
        {R"({"posts": {"id": "p1"}})", nullptr},
        {R"([{"post": {"id": "p1"}}])", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string body = c.text;
        std::shared_ptr<const fnd::JsonDocument> document;
        ASSERT_TRUE(fnd::parseJsonDocument(body, document));
        // With a member name, make builds the record from the object under that key of the root
        // instead of from the root itself.
        auto record = entity::make<Sample>(*document, "post");
        // A null id marks a row that must give no record. Leaving the loop body here also keeps
        // the comparison below from receiving a null text.
        if (!c.id) {
            EXPECT_EQ(record, nullptr);
            continue;
        }
        ASSERT_TRUE(record);
        EXPECT_EQ(record->id, c.id);
    }
}

// Lists and dictionaries of a reply are kept unread until asked for; they
// read back to the tree's values, kinds of number included, copies too.
TEST(Mapper, KeptValuesOfADocumentReadAsTheTrees)
{
    // The list has ten elements: an escaped text, numbers at the edges of their kinds, a flag, a
    // null and an object with a repeated key, whose last value must win as it does in the tree.
    const char* text = R"({"ids": ["a\u0001\"\\é", -0.0, 1e300, 2.5e-8, 18446744073709551615, -1, 3, true, null,
        {"k": [], "k": {"z": 1}}], "extra": {}, "audio": "x"})";
    std::string body = text;
    std::shared_ptr<const fnd::JsonDocument> document;
    ASSERT_TRUE(fnd::parseJsonDocument(body, document));
    auto record = entity::make<Sample>(*document);
    const Json tree = Json::parse(text);
    ASSERT_TRUE(record);
    // Copied before anything has asked for the lists, so the copy has to be able to read the kept
    // values by itself.
    const Sample copy = *record;
    EXPECT_TRUE(record->ids.has());
    EXPECT_EQ(record->ids.size(), 10u);
    // An empty dictionary that arrived counts as present with size 0, which differs from one that
    // never came.
    EXPECT_TRUE(record->extra.has());
    EXPECT_EQ(record->extra.size(), 0u);
    // A braced list needs a single element type, hence the cast of the first pointer to const
    // Sample*.
    for (const Sample* r : {static_cast<const Sample*>(record.get()), &copy}) {
        ASSERT_TRUE(r->ids.get());
        EXPECT_EQ(r->ids.value().dump(), tree["ids"].dump());
        // A signed and an unsigned 3 are written alike, so equal dumps do not prove equal kinds;
        // the types are compared element by element.
        for (std::size_t i = 0; i < tree["ids"].size(); ++i)
            EXPECT_EQ(r->ids.value()[i].type(), tree["ids"][i].type()) << i;
        EXPECT_EQ(r->extra.value(), Json::object());
        EXPECT_EQ(r->audio.value(), "x");
    }
    // After reset, get() returns null rather than an empty list, so the field reads as absent
    // again.
    record->ids.reset();
    EXPECT_FALSE(record->ids.has());
    EXPECT_EQ(record->ids.get(), nullptr);
}

// Kept lists of plain values (sizes, ids) are written the short way; each
// reads back to the tree's value, at the short way's limits and past them.
TEST(Mapper, KeptListsReadBackAsSent)
{
    const std::string longText(240, 'x');
    std::string manyNumbers = "[";
    // Builds forty numbers from 0 down to -48148113. The comma comes before each element but the
    // first, so none trails, and the products stay well within int.
    for (int i = 0; i < 40; ++i)
        manyNumbers += (i ? "," : "") + std::to_string(-1234567 * i);
    manyNumbers += "]";
    // Neighbouring lengths 251 and 252 are both here so that a step between them is tested on
    // either side. The list with -9223372036854775808 and 18446744073709551615 needs the lowest
    // signed and the highest unsigned 64-bit value together, which no single 64-bit integer type
    // can hold.
    const std::string lists[] = {
        "[100, 100]",
        R"(["img_t01", "img_t02"])",
        "[]",
        "[-9223372036854775808, 18446744073709551615, 0]",
        R"(["é中", "", " "])",
        R"(["a\"b", 1])",
        R"(["tab\there"])",
        "[1, 2.5]",
        "[1, [2]]",
        "[true, null]",
        "[\"" + longText + "\"]",
        "[\"" + std::string(251, 'y') + "\"]",
        "[\"" + std::string(252, 'y') + "\"]",
        manyNumbers,
    };
    for (const std::string& list : lists) {
        SCOPED_TRACE(list);
        std::string body = R"({"ids": )" + list + "}";
        std::shared_ptr<const fnd::JsonDocument> document;
        ASSERT_TRUE(fnd::parseJsonDocument(body, document));
        auto record = entity::make<Sample>(*document);
        ASSERT_TRUE(record);
        // This must hold for "[]" too: a list that arrived empty is still a list, not a missing
        // one.
        ASSERT_TRUE(record->ids.get());
        EXPECT_EQ(record->ids.value().dump(), Json::parse(list).dump());
    }
}

TEST(Mapper, GivingBackLeavesOutWhatHasNoValue)
{
    // message is set to an empty text on purpose: for writing, that counts as having no value,
    // just like the untouched id, ids and children.
    Sample record;
    record.message = "";
    record.child = std::make_shared<Child>();
    record.child->name = "c";
    const Json out = record.toDictionary();
    EXPECT_FALSE(out.contains("message"));
    EXPECT_FALSE(out.contains("id"));
    EXPECT_FALSE(out.contains("ids"));
    EXPECT_FALSE(out.contains("children"));
    EXPECT_EQ(out["child"], Json::parse(R"({"name": "c", "n": 0})"));
    // Numbers and flags are always written.
    EXPECT_EQ(out["code"], 0);
    EXPECT_EQ(out["flag"], false);
    EXPECT_EQ(out["price"], 0.0);
    // Base fields first, then the record's own, in declaration order.
    std::vector<std::string> keys;
    // The iteration order is what is being tested, so Json has to keep keys as inserted; sorted
    // keys would start with "child" instead of "total".
    for (auto it = out.begin(); it != out.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"total", "code", "count", "tag", "price", "weight", "flag", "child"}));
}

TEST(Mapper, RoundTripKeepsEveryValue)
{
    // All the texts here are non-empty, because an empty one would be left out on writing and the
    // comparison by key below would fail.
    const Json in = Json::parse(R"({
        "total": 3, "code": 1, "message": "好", "id": "a1", "count": -4, "tag": 12345678901,
        "price": 19.9, "weight": 0.125, "flag": true, "ids": ["x", 2], "extra": {"k": {"z": null}},
        "audio": [1, {"u": "v"}], "child": {"name": "c", "n": 2},
        "children": [{"name": "d", "n": 1}, {"n": 5}], "default": "yes"
    })");
    auto first = Sample::fromDictionary(in);
    const Json out = first->toDictionary();
    // Every value comes back under its key (the Child without a name loses nothing).
    for (auto it = in.begin(); it != in.end(); ++it)
        EXPECT_EQ(out.at(it.key()), it.value()) << it.key();
    EXPECT_EQ(out["children"][1], Json::parse(R"({"n": 5})"));
    // Money floats come back with their short decimal form.
    EXPECT_EQ(first->toJSONString().find("19.899"), std::string::npos);

    // The second trip goes through real text rather than a tree, so the writer and the parser are
    // covered as well.
    auto second = Sample::fromDictionary(Json::parse(first->toJSONString()));
    EXPECT_EQ(second->toDictionary(), out);
}

TEST(Mapper, RecordsAreSharedAndCopied)
{
    auto record = sample(R"({"child": {"n": 1}, "ids": [1]})");
    Sample copy = *record;
    // The copy has its own ids, so setting [2] here leaves the original at [1].
    copy.ids.set(Json::array({2}));
    copy.child->n = 9; // nested records are shared, as screens expect
    EXPECT_EQ(record->ids.value(), Json::array({1}));
    EXPECT_EQ(record->child->n, 9);
    // The polymorphic table writes the whole record through a base reference.
    const entity::Model& base = *record;
    EXPECT_TRUE(base.toDictionary().contains("child"));
}

TEST(Mapper, FillingAgainReplacesWhatArrives)
{
    auto record = sample(R"({"children": [{"n": 1}, {"n": 2}], "count": 3})");
    // A list that arrives replaces the old one instead of being added to it, so two children
    // become one. count is not in this JSON and keeps its 3.
    record->fillFromDictionary(Json::parse(R"({"children": [{"n": 7}]})"));
    ASSERT_EQ(record->children.size(), 1u);
    EXPECT_EQ(record->children[0]->n, 7);
    EXPECT_EQ(record->count, 3);
}

TEST(Mapper, BrokenTextDoesNotStopTheWriter)
{
    Sample record;
    // The byte 0xff cannot occur in UTF-8. The literal is split because b is a hex digit and would
    // otherwise be taken into the escape.
    record.id = std::string("a\xff" "b");
    EXPECT_NO_THROW(record.toJSONString());
}

TEST(Mapper, SingleValueReaders)
{
    // The free readers follow the same rules as the fields: null gives no text and a false flag,
    // and an object read as a number gives 0.
    EXPECT_EQ(entity::textOf(Json(10086)), "10086");
    EXPECT_EQ(entity::textOf(Json()), std::nullopt);
    EXPECT_EQ(entity::int32Of(Json("2")), 2);
    EXPECT_EQ(entity::int32Of(Json::object()), 0);
    EXPECT_EQ(entity::doubleOf(Json("1.5")), 1.5);
    EXPECT_TRUE(entity::flagOf(Json("y")));
    EXPECT_FALSE(entity::flagOf(Json()));
}

TEST(Money, FenFromYuan)
{
    // 19.9f is really about 19.8999996, so cutting 1989.99996 would give 1989; the amount has to
    // be rounded.
    EXPECT_EQ(entity::toFen(19.9f), 1990);
    // Once in fen the sum is exact, 10 + 20 = 30, which float sums of yuan cannot promise.
    EXPECT_EQ(entity::toFen(0.1f) + entity::toFen(0.2f), entity::toFen(0.3f));
    // Half a fen rounds away from zero on both sides, giving 1 and -1.
    EXPECT_EQ(entity::toFen(0.005), 1);
    EXPECT_EQ(entity::toFen(-0.005), -1);
    EXPECT_EQ(entity::toFen(std::nan("")), 0);
    EXPECT_EQ(entity::fenText(1990), "19.90");
    EXPECT_EQ(entity::fenText(5), "0.05");
    // The whole part is 0 and cannot carry the sign, so the minus must be written separately.
    EXPECT_EQ(entity::fenText(-5), "-0.05");
    EXPECT_EQ(entity::fenText(0), "0.00");
}

TEST(Money, WholeYuanRoundsHalvesAwayFromZero)
{
    // 250 fen is 2.5 yuan and gives 3, while 249 gives 2. -49 rounds to zero and must show no
    // minus sign. The int64 minimum has no positive counterpart, so neither negating it nor
    // subtracting 50 before dividing would fit the type.
    const std::vector<std::pair<std::int64_t, const char*>> cases{
        {500, "5"}, {250, "3"}, {249, "2"}, {49, "0"}, {-49, "0"}, {-250, "-3"}, {0, "0"},
        {std::numeric_limits<std::int64_t>::min(), "-92233720368547758"},
    };
    for (const auto& [fen, text] : cases)
        EXPECT_EQ(entity::wholeYuanText(fen), text) << fen;
}

} // namespace
