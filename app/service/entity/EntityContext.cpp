/*
 * Keeps one process-wide callback that yields the bound member's id, and compares such ids.
 */
#include "app/service/entity/EntityContext.h"

namespace entity {
namespace {

BoundMemberIdSource& memberSource()
{
    static BoundMemberIdSource source;
    return source;
}

} // namespace

void setBoundMemberIdSource(BoundMemberIdSource source) { memberSource() = std::move(source); }

std::optional<std::string> boundMemberId()
{
    const auto& source = memberSource();
    // Calling an empty std::function throws, so an unset source counts as nobody bound.
    return source ? source() : std::nullopt;
}

bool sameMember(const std::optional<std::string>& a, const std::optional<std::string>& b)
{
    return a && b && !a->empty() && *a == *b;
}

} // namespace entity
