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
    return source ? source() : std::nullopt;
}

} // namespace entity
