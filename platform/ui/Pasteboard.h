#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Responder.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class View;

// The general pasteboard (in-process).
class Pasteboard {
public:
    static Pasteboard& general();
    std::optional<std::string> string() const;
    void setString(std::string text);
    const std::vector<std::string>& strings() const { return strings_; }
    bool hasStrings() const { return !strings_.empty(); }
    Image image() const { return image_; }
    void setImage(Image image);
    void clear();
    int changeCount() const { return changeCount_; }

private:
    std::vector<std::string> strings_;
    Image image_;
    int changeCount_ = 0;
};

// The edit menu: shown at a rectangle of a view with the actions the first
// responder can perform.
class MenuController {
public:
    static MenuController& shared();
    void setTargetRect(const Rect& rect, const std::shared_ptr<View>& view);
    Rect targetRect() const { return targetRect_; }
    std::shared_ptr<View> targetView() const { return targetView_.lock(); }
    void setMenuVisible(bool visible, bool animated = false);
    bool isMenuVisible() const { return visible_; }
    // In menu order; empty when no first responder can act.
    std::vector<EditAction> visibleActions() const;
    // Sends the action to the first responder and closes the menu. False when it cannot.
    bool perform(EditAction action);
    void reset();

private:
    Rect targetRect_;
    std::weak_ptr<View> targetView_;
    bool visible_ = false;
};

const char* editActionTitle(EditAction action); // "拷贝", ...

} // namespace ui
