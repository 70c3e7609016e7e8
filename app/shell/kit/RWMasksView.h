#pragma once

// The clear full-screen mask pop-ups show themselves on. One instance serves
// as the handle an owner keeps; the handle makes a second one, the mask
// itself, at its first show and keeps it for later shows.

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

#include <memory>
#include <typeinfo>

class RWMasksView : public ui::View {
public:
    // A new handle.
    static std::shared_ptr<RWMasksView> masksview();
    const char* className() const override { return "RWMasksView"; }

    // Puts the mask (made the first time, screen-sized and clear) on the
    // application's first window, gives it a new one-tap recognizer and adds
    // `contentView` on top of what the mask already holds.
    void masksviewWithContentView(const std::shared_ptr<ui::View>& contentView);
    void setContentView(const std::shared_ptr<ui::View>& contentView);

    // The receiver of taps on the mask, not kept alive. Set it before the method.
    template <class T>
    void setObject(const std::shared_ptr<T>& object)
    {
        object_ = object;
        objectType_ = &typeid(T);
    }
    // Makes `method` of the object the action of the current recognizer;
    // nothing when no object of that type was set or there is no recognizer.
    template <class T>
    void setTapGestureMethod(void (T::*method)(ui::TapGestureRecognizer&))
    {
        auto object = object_.lock();
        if (!object || !tapGesture_ || *objectType_ != typeid(T))
            return;
        tapGesture_->addTarget(std::static_pointer_cast<T>(object), method);
    }
    void setMasksBackgroundColor(const ui::Color& color);
    // Takes the mask with everything on it off its window; the handle keeps it.
    void removemasksview();

    const std::shared_ptr<RWMasksView>& mask() const { return masksview_; }
    const std::shared_ptr<ui::TapGestureRecognizer>& tapGesture() const { return tapGesture_; }
    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }

private:
    std::shared_ptr<RWMasksView> masksview_;
    std::shared_ptr<ui::TapGestureRecognizer> tapGesture_;
    std::shared_ptr<ui::View> contentView_;
    std::weak_ptr<void> object_;
    const std::type_info* objectType_ = &typeid(void);
};
