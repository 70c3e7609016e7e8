#pragma once

#include "platform/ui/Event.h"
#include "platform/ui/Geometry.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class View;
class GestureRecognizer;

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed };
inline constexpr GestureState kGestureRecognized = GestureState::Ended;

class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
    virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, const Touch&) { return true; }
    virtual bool gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer& /*other*/)
    {
        return false;
    }
};

// Turns touches on a view (and its subviews) into a gesture. Discrete
// gestures go Possible -> Ended (recognized) or Failed; continuous ones go
// Began -> Changed... -> Ended or Cancelled. Actions run on every state
// change except to Failed.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    using Action = std::function<void(GestureRecognizer&)>;

    GestureRecognizer() = default;
    explicit GestureRecognizer(Action action);
    virtual ~GestureRecognizer() = default;
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;
    virtual const char* className() const { return "GestureRecognizer"; }

    void addAction(Action action) { actions_.push_back({nullptr, {}, std::move(action)}); }
    // The target is held weakly; adding the same target and method twice does nothing.
    template <class T, class R>
    void addTarget(const std::shared_ptr<T>& target, void (T::*method)(R&))
    {
        std::weak_ptr<T> weak = target;
        addTargetAction(target.get(), methodKey(method), [weak, method](GestureRecognizer& g) {
            if (auto t = weak.lock())
                if (auto* r = dynamic_cast<R*>(&g))
                    ((*t).*method)(*r);
        });
    }
    template <class T, class R>
    void removeTarget(const T* target, void (T::*method)(R&))
    {
        removeTargetAction(target, methodKey(method));
    }
    void removeTarget(const void* target); // every action of the target
    void addTargetAction(const void* target, std::string key, Action action);
    void removeTargetAction(const void* target, const std::string& key);

    GestureState state() const { return state_; }
    std::shared_ptr<View> view() const;
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    void setDelegate(std::weak_ptr<GestureRecognizerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool v) { cancelsTouchesInView_ = v; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // Centroid of the current touches (or of the last ones).
    Point locationInView(const View* view) const;
    Point locationOfTouch(std::size_t index, const View* view) const;
    std::size_t numberOfTouches() const { return touches_.size(); }

    // Called by the window.
    void handleTouches(TouchPhase phase, const TouchSet& touches, const Event& event);
    void attachTouch(const std::shared_ptr<Touch>& touch);
    bool shouldReceiveTouch(const Touch& touch);
    bool canRecognizeSimultaneously(GestureRecognizer& other);
    void detachTouch(const Touch* touch);
    void resetIfFinished();
    bool isActive() const { return state_ == GestureState::Began || state_ == GestureState::Changed; }
    void cancelFromOutside(); // another recognizer won

    // Set by View::addGestureRecognizer.
    void setView(View* view) { view_ = view; }

protected:
    virtual void touchesBegan(const TouchSet&, const Event&) {}
    virtual void touchesMoved(const TouchSet&, const Event&) {}
    virtual void touchesEnded(const TouchSet&, const Event&) {}
    virtual void touchesCancelled(const TouchSet&, const Event&);
    virtual void reset() {}
    // Moves to `state`: leaving Possible asks the delegate and the view
    // first, and stops the other recognizers of the same touches.
    void setState(GestureState state);
    const TouchSet& touches() const { return touches_; }
    Point lastLocation_;

private:
    template <class M>
    static std::string methodKey(M method)
    {
        std::string key(sizeof(M), '\0');
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }
    void fireActions();

    struct Target {
        const void* target;
        std::string key;
        Action action;
    };
    std::vector<Target> actions_;
    GestureState state_ = GestureState::Possible;
    View* view_ = nullptr;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    std::weak_ptr<GestureRecognizerDelegate> delegate_;
    std::string name_;
    TouchSet touches_;
};

class TapGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    const char* className() const override { return "TapGestureRecognizer"; }
    int numberOfTapsRequired = 1;
    int numberOfTouchesRequired = 1;
    static constexpr double kAllowableMovement = 10;

protected:
    void touchesBegan(const TouchSet&, const Event&) override;
    void touchesMoved(const TouchSet&, const Event&) override;
    void touchesEnded(const TouchSet&, const Event&) override;

private:
    Point start_;
};

class LongPressGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    ~LongPressGestureRecognizer() override;
    const char* className() const override { return "LongPressGestureRecognizer"; }
    double minimumPressDuration = 0.5;
    double allowableMovement = 10;
    int numberOfTouchesRequired = 1;

protected:
    void touchesBegan(const TouchSet&, const Event&) override;
    void touchesMoved(const TouchSet&, const Event&) override;
    void touchesEnded(const TouchSet&, const Event&) override;
    void reset() override;

private:
    std::uint64_t timer_ = 0;
    Point start_;
};

namespace SwipeDirection {
inline constexpr unsigned Right = 1 << 0;
inline constexpr unsigned Left = 1 << 1;
inline constexpr unsigned Up = 1 << 2;
inline constexpr unsigned Down = 1 << 3;
} // namespace SwipeDirection

class SwipeGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    const char* className() const override { return "SwipeGestureRecognizer"; }
    unsigned direction = SwipeDirection::Right;
    int numberOfTouchesRequired = 1;
    static constexpr double kMinimumDistance = 30;

protected:
    void touchesBegan(const TouchSet&, const Event&) override;
    void touchesMoved(const TouchSet&, const Event&) override;
    void touchesEnded(const TouchSet&, const Event&) override;

private:
    bool check(Point p);
    Point start_;
};

class PanGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    const char* className() const override { return "PanGestureRecognizer"; }
    int minimumNumberOfTouches = 1;
    int maximumNumberOfTouches = 10;
    static constexpr double kHysteresis = 10;

    // Movement since the pan began, in `view`'s coordinate scale.
    Point translationInView(const View* view) const;
    void setTranslation(Point translation, const View* view);
    // Points per second over the last moves (up to kVelocityWindow seconds of
    // them, at least kVelocitySpan): a finger that rests before lifting has
    // none, and moves in one instant give none.
    Point velocityInView(const View* view) const;
    static constexpr double kVelocityWindow = 0.1;
    static constexpr double kVelocitySpan = 0.008;

protected:
    void touchesBegan(const TouchSet&, const Event&) override;
    void touchesMoved(const TouchSet&, const Event&) override;
    void touchesEnded(const TouchSet&, const Event&) override;
    void reset() override;

private:
    struct Sample {
        double time;
        Point at;
    };
    void track(double time, Point at);

    Point startInWindow_;
    Point offset_;
    Point velocity_;
    Point lastInWindow_;
    // Oldest first: those within the window and the last one before it.
    std::vector<Sample> samples_;
};

} // namespace ui
