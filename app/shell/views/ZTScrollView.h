#pragma once

#include "platform/ui/ScrollView.h"

// A scroll view that lets the navigation stack's edge swipe run together
// with its own pan while its first page shows (horizontal offset 0).
class ZTScrollView : public ui::ScrollView {
public:
    using ui::ScrollView::ScrollView;
    const char* className() const override { return "ZTScrollView"; }

    // Yes only for a recognizer of a navigation stack's container view that
    // is just starting (not yet past its beginning), with the content at its left edge.
    bool panShouldRecognizeSimultaneously(ui::GestureRecognizer& other) override;
};
