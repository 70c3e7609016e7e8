#include "app/shell/views/UIButton+ButtonIndexPath.h"

#include <map>
#include <memory>

namespace ButtonIndexPath {

namespace {

struct Values {
    std::weak_ptr<const ui::Responder> button; // tells a live button from a new one at the same address
    std::optional<ui::IndexPath> indexPath;
    bool isResponse = false;
};

std::map<const ui::Button*, Values>& table()
{
    static std::map<const ui::Button*, Values> values;
    return values;
}

// The entry of a live button; entries of buttons that are gone are dropped.
Values* find(const ui::Button& button)
{
    auto& t = table();
    for (auto it = t.begin(); it != t.end();)
        it = it->second.button.expired() ? t.erase(it) : std::next(it);
    auto it = t.find(&button);
    return it == t.end() ? nullptr : &it->second;
}

Values& entry(ui::Button& button)
{
    if (auto* v = find(button))
        return *v;
    Values& v = table()[&button];
    v.button = button.weak_from_this();
    return v;
}

} // namespace

void setIndexPath(ui::Button& button, const std::optional<ui::IndexPath>& indexPath)
{
    entry(button).indexPath = indexPath;
}

std::optional<ui::IndexPath> indexPath(const ui::Button& button)
{
    auto* v = find(button);
    return v ? v->indexPath : std::nullopt;
}

void setIsResponse(ui::Button& button, bool isResponse) { entry(button).isResponse = isResponse; }

bool isResponse(const ui::Button& button)
{
    auto* v = find(button);
    return v && v->isResponse;
}

} // namespace ButtonIndexPath
