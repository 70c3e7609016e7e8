#include "app/service/entity/EntityContext.h"

namespace entity {
namespace {

BoundMemberIdSource& memberSource()
{
    static BoundMemberIdSource source;
    return source;
}

ScreenScaleSource& scaleSource()
{
    static ScreenScaleSource source;
    return source;
}

} // namespace

void setBoundMemberIdSource(BoundMemberIdSource source) { memberSource() = std::move(source); }

std::optional<std::string> boundMemberId()
{
    const auto& source = memberSource();
    return source ? source() : std::nullopt;
}

void setScreenScaleSource(ScreenScaleSource source) { scaleSource() = std::move(source); }

double screenScale()
{
    const auto& source = scaleSource();
    return source ? source() : 2.0;
}

} // namespace entity
