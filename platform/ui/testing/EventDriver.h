#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui::testing {

// Synthetic touches and typing for tests, delivered like real ones (hit-test,
// gesture recognizers, responder chain). Points are in window coordinates
// unless a view is given; the window is the key window unless given.
class EventDriver {
public:
    // Taps the view's centre. False (and nothing is sent) when the view is
    // not in a visible window or another view would receive the touch there.
    static bool tap(const std::shared_ptr<View>& view, int taps = 1);
    static void tapAt(Point pointInWindow, std::shared_ptr<Window> window = nullptr, int taps = 1);
    // Presses, lets `duration` seconds pass on the run loop's clock, lifts.
    static bool longPress(const std::shared_ptr<View>& view, double duration = 0.6);
    static void longPressAt(Point pointInWindow, double duration = 0.6, std::shared_ptr<Window> window = nullptr);
    // A moving touch from `from` to `to` in `steps` moves over `duration` seconds.
    static void drag(Point fromInWindow, Point toInWindow, int steps = 10, double duration = 0.3,
                     std::shared_ptr<Window> window = nullptr);
    // The same, in `view`'s coordinates.
    static void drag(const std::shared_ptr<View>& view, Point from, Point to, int steps = 10, double duration = 0.3);
    // A quick drag across the view's middle (direction: SwipeDirection flags).
    static void swipe(const std::shared_ptr<View>& view, unsigned direction, double distance = 100);

    // Typing into the first responder, one character at a time, then what it
    // started runs (runUntilSettled). False when no text input is first responder.
    static bool type(std::string_view text);
    // The whole text at once (a paste).
    static bool paste(std::string_view text);
    static bool deleteBackward(int count = 1);
    static bool pressReturn();

    // The same, delivered only: what they start is left to the run loop (the
    // window's keys, which must not pump it).
    static bool deliverTyping(std::string_view text);
    static bool deliverPaste(std::string_view text);
    static bool deliverDeleteBackward(int count = 1);
    static bool deliverReturn();

    // Lookup over the visible windows, front to back (or under `root`),
    // skipping hidden views.
    static std::shared_ptr<View> findByText(std::string_view text, const std::shared_ptr<View>& root = nullptr);
    static std::vector<std::shared_ptr<View>> findAllByText(std::string_view text,
                                                            const std::shared_ptr<View>& root = nullptr);
    static std::shared_ptr<View> findByIdentifier(std::string_view id, const std::shared_ptr<View>& root = nullptr);
    static std::shared_ptr<View> findByTag(int tag, const std::shared_ptr<View>& root = nullptr);
    template <class T>
    static std::shared_ptr<T> findByIdentifierAs(std::string_view id, const std::shared_ptr<View>& root = nullptr)
    {
        return std::dynamic_pointer_cast<T>(findByIdentifier(id, root));
    }
    // Taps the first visible view showing `text` (or its nearest touchable ancestor).
    static bool tapText(std::string_view text);
    static bool tapIdentifier(std::string_view id);

    // True when the view and all its ancestors are shown and it is in a visible window.
    static bool isVisible(const View& view);
};

} // namespace ui::testing
