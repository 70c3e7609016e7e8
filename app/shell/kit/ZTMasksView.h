#pragma once

// The two full-screen views pop-ups lay under themselves: `ZTMasksView`
// under the user-centre panel, `ZTMaskView` under the nickname pop-up. One
// instance each for the whole process, screen-sized, with no colour of their own.

#include "platform/ui/View.h"

#include <memory>

namespace detail {

template <class Derived>
class SharedMaskView : public ui::View {
public:
    static std::shared_ptr<Derived> shareMasksView()
    {
        static const std::shared_ptr<Derived> shared = [] {
            auto view = std::make_shared<Derived>();
            view->setFrame(screenBounds());
            return view;
        }();
        return shared;
    }

    // When it lies on the key window: takes it off and gives it the screen's
    // bounds again, ready to go under the next pop-up.
    void takeOffKeyWindow()
    {
        if (isOnKeyWindow()) {
            removeFromSuperview();
            setFrame(screenBounds());
        }
    }

private:
    static ui::Rect screenBounds();
    bool isOnKeyWindow() const;
};

} // namespace detail

class ZTMasksView : public detail::SharedMaskView<ZTMasksView> {
public:
    const char* className() const override { return "ZTMasksView"; }
};

class ZTMaskView : public detail::SharedMaskView<ZTMaskView> {
public:
    const char* className() const override { return "ZTMaskView"; }
};
