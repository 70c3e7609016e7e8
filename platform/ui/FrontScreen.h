#pragma once

#include "platform/ui/ViewController.h"

#include <memory>
#include <vector>

namespace ui {

// The screen the member sees in the key window: from its root through what
// is presented, the top of navigation stacks and the selected tab.
std::shared_ptr<ViewController> frontViewController();

// The screens presented in the key window, oldest first.
std::vector<std::shared_ptr<ViewController>> presentedViewControllers();

// The newest presented screen of a class (test drivers of the pickers).
template <class T>
std::shared_ptr<T> frontPresented()
{
    auto shown = presentedViewControllers();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if (auto match = std::dynamic_pointer_cast<T>(*it))
            return match;
    return nullptr;
}

} // namespace ui
