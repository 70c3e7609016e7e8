#pragma once

// The simulator's developer list of registered screens (F3): not part of
// the product, painted over the phone by the simulator window only.

#include "platform/ui/Geometry.h"
#include "platform/ui/StoryboardRegistry.h"

#include <string>
#include <vector>

class QPainter;
class QKeyEvent;

namespace render::detail {

class ScreenList {
public:
    bool isShown() const { return shown_; }
    // Shows the list afresh (every registered screen), or hides it.
    void toggle();
    void paint(QPainter& painter, const ui::Rect& screen) const;
    // Typing filters, arrows choose, Return opens, Escape closes.
    void key(QKeyEvent& event);
    // A click on a row opens it; outside the panel closes the list.
    void click(ui::Point point, const ui::Rect& screen);
    void scroll(int rows);

private:
    std::vector<ui::StoryboardRegistry::ScreenEntry> matches() const;
    void open(const ui::StoryboardRegistry::ScreenEntry& entry);
    ui::Rect panel(const ui::Rect& screen) const;
    int visibleRows(const ui::Rect& screen) const;
    void keepSelectionShown(int rows);

    bool shown_ = false;
    std::vector<ui::StoryboardRegistry::ScreenEntry> entries_;
    std::string filter_;
    int selected_ = 0;
    int top_ = 0;
    mutable int rowsShown_ = 10; // as last painted
};

} // namespace render::detail
