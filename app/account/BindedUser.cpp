/*
 * Keeps one optional JSON object and reads its fields through the entity helpers, so that they
 * convert as the records' fields do. The entity layer gets the member's id through a registered
 * function, which reads the current record on each call.
 */
#include "app/account/BindedUser.h"

#include "app/service/entity/EntityContext.h"
#include "app/service/entity/ZTAccountEntity.h"
#include "platform/foundation/JsonFull.h"

// Constant initialisation has this object ready before dynamic initialisers run, so
// connectedAtStart and those in other files can rely on it.
constinit BindedUser gBindedUser;

namespace {

// Records ask the session for the signed-in member's id through this
// source; set again on every change so that it is in place whenever a member
// is bound.
void connectRecords()
{
    entity::setBoundMemberIdSource([] { return gBindedUser.memberId(); });
}

const bool connectedAtStart = (connectRecords(), true);

} // namespace

BindedUser::~BindedUser() = default;

void BindedUser::replace(const fnd::Json& dictionary)
{
    connectRecords();
    // The new copy is complete before the old object is released, so the argument may be the
    // current dictionary itself.
    value_ = std::make_unique<fnd::Json>(dictionary.is_object() ? dictionary : fnd::Json::object());
}

void BindedUser::clear()
{
    connectRecords();
    value_.reset();
}

void BindedUser::setValue(std::string_view key, const fnd::Json& value)
{
    // Adds the key when the record lacks it.
    if (value_)
        (*value_)[std::string(key)] = value;
}

// The server's value wins: a reply with "B" under user stores "B" even when "A" was sent. With
// neither, the entry stays unchanged.
void BindedUser::adoptEdit(const fnd::Json* reply, std::string_view key, const fnd::Json* sent)
{
    const std::string name(key);
    if (reply && reply->is_object()) {
        auto user = reply->find("user");
        if (user != reply->end() && user->is_object() && user->contains(name)) {
            setValue(key, (*user)[name]);
            return;
        }
    }
    if (sent)
        setValue(key, *sent);
}

const fnd::Json* BindedUser::member(std::string_view key) const
{
    if (!value_)
        return nullptr;
    auto it = value_->find(key);
    return it == value_->end() ? nullptr : &*it;
}

std::optional<std::string> BindedUser::text(std::string_view key) const
{
    const auto* value = member(key);
    return value ? entity::textOf(*value) : std::nullopt;
}

bool BindedUser::flag(std::string_view key) const
{
    const auto* value = member(key);
    return value && entity::flagOf(*value);
}

std::shared_ptr<ZTAccountEntity> BindedUser::entity() const
{
    if (!value_)
        return nullptr;
    return ZTAccountEntity::fromDictionary(*value_);
}
