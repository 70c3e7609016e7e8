/*
 * Turns message records into the texts of the rows. Each function accepts missing parts: an absent
 * context, topic, group or grade is passed to the template as none or 0, so callers need not check
 * first.
 */
#include "app/messages/ZTMessageTexts.h"

#include "app/service/entity/ZTContextEntity.h"
#include "app/shell/categories/NSDate+Qen.h"
#include "app/shell/categories/NSString+Qen.h"

#include "platform/foundation/Strings.h"

namespace ZTMessageTexts {

// A missing member or nickname still takes its place as an empty string, so "A", none, "B" gives
// "A、、B". An empty list gives an empty string.
std::string names(const std::vector<std::shared_ptr<ZTAccountEntity>>& users)
{
    std::vector<std::string> nicks;
    nicks.reserve(users.size());
    for (const auto& user : users)
        nicks.push_back(user && user->nick ? *user->nick : std::string());
    return fnd::join(nicks, "、");
}

bool hasTitledTopic(const ZTContextEntity* context)
{
    return context && context->topic && context->topic->title && !context->topic->title->empty();
}

std::string moved(const ZTContextEntity* context)
{
    const auto* topic = context ? context->topic.get() : nullptr;
    // A named none lets the choice below yield an existing object, so group refers to it or to the
    // record's title without a copy.
    const std::optional<std::string> none;
    // The group's name is its title in the group record.
    const auto& group = topic && topic->group ? topic->group->title : none;
    return fnd::format(kMovedTemplate, topic ? topic->title : none, group);
}

std::string liked(const ZTContextEntity* context)
{
    const std::optional<std::string> none;
    if (!context)
        return fnd::format(kLikedTemplate, none, none);
    return fnd::format(kLikedTemplate, names(context->users), context->topic ? context->topic->title : none);
}

std::string levelUp(std::string_view levelTemplate, const ZTContextEntity* context)
{
    const auto* grade = context ? context->grade.get() : nullptr;
    // Without a grade the template gets level 0 and no name.
    return fnd::format(levelTemplate, grade ? grade->level : 0, grade ? grade->name : std::nullopt);
}

// A missing time and one that does not parse both end early with none.
std::optional<std::string> age(const std::optional<std::string>& createTime)
{
    if (!createTime)
        return std::nullopt;
    const auto date = NSStringQen::dateYMDHMSFromString(*createTime);
    if (!date)
        return std::nullopt;
    return NSDateQen::formatRelativeTimeDescribe(NSDateQen::getNowDateFromatAnDate(*date));
}

} // namespace ZTMessageTexts
