#pragma once

#include "platform/ui/View.h"

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace ui {

using ControlEvents = unsigned;
namespace ControlEvent {
inline constexpr ControlEvents TouchDown = 1u << 0;
inline constexpr ControlEvents TouchDownRepeat = 1u << 1;
inline constexpr ControlEvents TouchDragInside = 1u << 2;
inline constexpr ControlEvents TouchDragOutside = 1u << 3;
inline constexpr ControlEvents TouchDragEnter = 1u << 4;
inline constexpr ControlEvents TouchDragExit = 1u << 5;
inline constexpr ControlEvents TouchUpInside = 1u << 6;
inline constexpr ControlEvents TouchUpOutside = 1u << 7;
inline constexpr ControlEvents TouchCancel = 1u << 8;
inline constexpr ControlEvents ValueChanged = 1u << 12;
inline constexpr ControlEvents PrimaryActionTriggered = 1u << 13;
inline constexpr ControlEvents EditingDidBegin = 1u << 16;
inline constexpr ControlEvents EditingChanged = 1u << 17;
inline constexpr ControlEvents EditingDidEnd = 1u << 18;
inline constexpr ControlEvents EditingDidEndOnExit = 1u << 19;
inline constexpr ControlEvents AllTouchEvents = 0x00000FFFu;
inline constexpr ControlEvents AllEditingEvents = 0x000F0000u;
inline constexpr ControlEvents AllEvents = 0xFFFFFFFFu;
} // namespace ControlEvent

using ControlStates = unsigned;
namespace ControlState {
inline constexpr ControlStates Normal = 0;
inline constexpr ControlStates Highlighted = 1u << 0;
inline constexpr ControlStates Disabled = 1u << 1;
inline constexpr ControlStates Selected = 1u << 2;
} // namespace ControlState

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

// A view that turns touches into events and sends actions to targets.
// Rules: adding a (target, action, event) that is already there does nothing;
// actions run in the order they were added; a disabled control takes no touches.
class Control : public View {
public:
    using View::View;
    using Handler = std::function<void(Control& sender)>;
    const char* className() const override { return "Control"; }

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    ControlStates state() const;
    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }

    ContentHorizontalAlignment contentHorizontalAlignment() const { return hAlign_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment a);
    ContentVerticalAlignment contentVerticalAlignment() const { return vAlign_; }
    void setContentVerticalAlignment(ContentVerticalAlignment a);

    // Target held weakly; the method takes the sender (as S) or nothing.
    template <class T, class S>
    void addTarget(const std::shared_ptr<T>& target, void (T::*method)(S&), ControlEvents events)
    {
        static_assert(std::is_base_of_v<Control, std::remove_cv_t<S>>, "an action takes the control that sends it");
        std::weak_ptr<T> weak = target;
        addTarget(target.get(), methodKey(method), [weak, method](Control& c) {
            if (auto t = weak.lock())
                if (auto* s = dynamic_cast<S*>(&c))
                    ((*t).*method)(*s);
        }, events);
    }
    template <class T>
    void addTarget(const std::shared_ptr<T>& target, void (T::*method)(), ControlEvents events)
    {
        std::weak_ptr<T> weak = target;
        addTarget(target.get(), methodKey(method), [weak, method](Control&) {
            if (auto t = weak.lock())
                ((*t).*method)();
        }, events);
    }
    // An unowned target: for a view that owns this control (it dies first),
    // usable from a constructor. The target must outlive the control or remove itself.
    template <class T, class S>
    void addTarget(T* owner, void (T::*method)(S&), ControlEvents events)
    {
        static_assert(std::is_base_of_v<Control, std::remove_cv_t<S>>, "an action takes the control that sends it");
        addTarget(owner, methodKey(method), [owner, method](Control& c) {
            if (auto* s = dynamic_cast<S*>(&c))
                (owner->*method)(*s);
        }, events);
    }
    template <class T>
    void addTarget(T* owner, void (T::*method)(), ControlEvents events)
    {
        addTarget(owner, methodKey(method), [owner, method](Control&) { (owner->*method)(); }, events);
    }
    // The general form: `action` names the action for de-duplication and removal.
    void addTarget(const void* target, std::string action, Handler handler, ControlEvents events);
    // An action with no target identity: never de-duplicated; removed only with all targets.
    void addAction(Handler handler, ControlEvents events);

    template <class T, class M>
    void removeTarget(const T* target, M method, ControlEvents events)
    {
        removeTargetAction(target, methodKey(method), events);
    }
    // target null: every target; action none: every action of the target.
    void removeTarget(std::nullptr_t, std::nullopt_t, ControlEvents events) { removeTargetAction(nullptr, std::nullopt, events); }
    void removeTargetAction(const void* target, std::optional<std::string> action, ControlEvents events);
    void removeAllTargets() { entries_.clear(); }

    void sendActions(ControlEvents events);
    std::size_t actionCount(ControlEvents events) const;
    ControlEvents allControlEvents() const;
    bool hasTarget(const void* target, ControlEvents events) const;

    // Tracking hooks, as touches arrive.
    virtual bool beginTracking(const Touch& touch, const Event& event);
    virtual bool continueTracking(const Touch& touch, const Event& event);
    virtual void endTracking(const Touch* touch, const Event* event);
    virtual void cancelTracking(const Event* event);

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

    bool acceptsTouches() const override { return isUserInteractionEnabled() && enabled_; }

    template <class M>
    static std::string methodKey(M method)
    {
        std::string key(sizeof(M), '\0');
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

protected:
    // Buttons, switches and page dots keep a single tap for themselves.
    static bool isSingleTap(const GestureRecognizer& recognizer);
    // Called when enabled, selected or highlighted changes.
    virtual void stateDidChange() {}

private:
    struct Entry {
        const void* target;
        std::string action;
        bool anonymous;
        ControlEvents events;
        std::shared_ptr<Handler> handler;
    };
    bool isInsideForTracking(const Touch& touch) const;

    std::vector<Entry> entries_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
    ContentHorizontalAlignment hAlign_ = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment vAlign_ = ContentVerticalAlignment::Center;
};

} // namespace ui
