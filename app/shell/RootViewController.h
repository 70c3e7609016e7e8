#pragma once

#include "app/shell/BaseViewController.h"

#include <string_view>

// The screen at the bottom of the one navigation stack. It shows nothing of
// its own: it hosts the shared sign-in screen (asked of the screen registry
// by name), which pushes the side-menu container above it after a sign-in.
// It is never popped.
class RootViewController : public BaseViewController {
public:
    static constexpr std::string_view kStoryboardIdentifier = "RootViewController";

    const char* className() const override { return "RootViewController"; }

    // The base load, then the sign-in screen as a child.
    void viewDidLoad() override;
    // Child adoption, then the child's view on this view, then the child told it moved here.
    void addChildViewController(std::shared_ptr<ui::ViewController> child) override;
};
