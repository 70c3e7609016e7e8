#pragma once

// The signed-in member's community record (the "binded_user" object of the
// last bind reply), kept for the whole process in gBindedUser. Absent until a
// bind succeeds; emptied at the start of every sign-in and at sign-out, so a
// previous member's id never gates anything for the next one. Main thread only.

#include "platform/foundation/Json.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct ZTAccountEntity;

class BindedUser {
public:
    constexpr BindedUser() = default;
    ~BindedUser();
    BindedUser(const BindedUser&) = delete;
    BindedUser& operator=(const BindedUser&) = delete;

    bool isPresent() const { return static_cast<bool>(value_); }
    // The dictionary, or null when absent.
    const fnd::Json* dictionary() const { return value_.get(); }
    // Replaced as a whole (a value that is no dictionary gives an empty one).
    void replace(const fnd::Json& dictionary);
    // Absent again.
    void clear();
    // Edits one entry in place; nothing when absent.
    void setValue(std::string_view key, const fnd::Json& value);
    // After an edit answered with code 0: the entry takes the edited field
    // from the reply's "user" record, or `sent` (when given) if it has none.
    void adoptEdit(const fnd::Json* reply, std::string_view key, const fnd::Json* sent);

    // A single entry read as the records read a text field; none when absent.
    std::optional<std::string> text(std::string_view key) const;
    // An entry read as the records read a yes/no field; no when absent.
    bool flag(std::string_view key) const;
    // The member's id as text.
    std::optional<std::string> memberId() const { return text("id"); }
    // The whole dictionary as a member record; null when absent.
    std::shared_ptr<ZTAccountEntity> entity() const;

private:
    const fnd::Json* member(std::string_view key) const;
    std::unique_ptr<fnd::Json> value_;
};

// The one record of the process.
extern BindedUser gBindedUser;
