/*
 * Holds the state of an in-process pasteboard and of the edit menu, each a single object made on
 * first call. The pasteboard keeps either text or an image and counts each change. The menu stores
 * no list of actions: it asks the current first responder both when it is shown and again when an
 * action is performed.
 */
#include "platform/ui/Pasteboard.h"

#include "platform/ui/View.h"

namespace ui {

Pasteboard& Pasteboard::general()
{
    static Pasteboard p;
    return p;
}

std::optional<std::string> Pasteboard::string() const
{
    if (strings_.empty())
        return std::nullopt;
    return strings_.front();
}

void Pasteboard::setString(std::string text)
{
    strings_ = {std::move(text)};
    // Text and image displace each other, so a reader never finds an old image beside new text.
    image_ = {};
    ++changeCount_;
}

void Pasteboard::setImage(Image image)
{
    image_ = std::move(image);
    strings_.clear();
    ++changeCount_;
}

void Pasteboard::clear()
{
    strings_.clear();
    image_ = {};
    ++changeCount_;
}

MenuController& MenuController::shared()
{
    static MenuController m;
    return m;
}

void MenuController::setTargetRect(const Rect& rect, const std::shared_ptr<View>& view)
{
    targetRect_ = rect;
    // Held weakly: the menu does not keep the view alive, and targetView() gives null once it is
    // gone.
    targetView_ = view;
}

void MenuController::setMenuVisible(bool visible, bool)
{
    // The menu shows only when the first responder has something to offer.
    visible_ = visible && !visibleActions().empty();
}

std::vector<EditAction> MenuController::visibleActions() const
{
    std::vector<EditAction> out;
    auto r = Responder::firstResponder();
    if (!r)
        return out;
    for (EditAction a : {EditAction::Cut, EditAction::Copy, EditAction::Paste, EditAction::Select,
                         EditAction::SelectAll, EditAction::Delete})
        if (r->canPerformAction(a))
            out.push_back(a);
    return out;
}

bool MenuController::perform(EditAction action)
{
    auto r = Responder::firstResponder();
    if (!visible_ || !r || !r->canPerformAction(action))
        return false;
    // Closed before the action runs, so an action that shows the menu again leaves it open.
    visible_ = false;
    r->performEditAction(action);
    return true;
}

void MenuController::reset()
{
    targetRect_ = {};
    targetView_.reset();
    visible_ = false;
}

const char* editActionTitle(EditAction action)
{
    switch (action) {
    case EditAction::Copy:
        return "拷贝";
    case EditAction::Cut:
        return "剪切";
    case EditAction::Paste:
        return "粘贴";
    case EditAction::Select:
        return "选择";
    case EditAction::SelectAll:
        return "全选";
    case EditAction::Delete:
        return "删除";
    }
    return "";
}

} // namespace ui
