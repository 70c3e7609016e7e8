#pragma once

// Header-only: include it only from test folders that link pg_foundation.

#include "platform/foundation/NotificationCenter.h"

#include <any>
#include <functional>
#include <string>
#include <vector>

namespace pgtest {

// Posts of the watched names, in order, with a text object when there is one
// ("payComplete(success)"). Observers registered earlier are told first, so
// a post made inside their delivery is logged before the one being delivered.
class NotificationLog {
public:
    explicit NotificationLog(std::vector<std::string> names)
    {
        for (auto& name : names)
            observers_.push_back(fnd::NotificationCenter::defaultCenter().addObserver(
                name, [this](const fnd::Notification& n) {
                    std::string entry = n.name;
                    if (auto text = std::any_cast<std::string>(&n.object))
                        entry += "(" + *text + ")";
                    entries.push_back(entry);
                    if (onPost)
                        onPost(n);
                }));
    }
    std::vector<std::string> entries;
    std::function<void(const fnd::Notification&)> onPost;

private:
    std::vector<fnd::Observer> observers_;
};

} // namespace pgtest
