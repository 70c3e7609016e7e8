#pragma once

#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <string_view>

// Screens that are made in code with a plain init, looked up by class name,
// so that a screen opened before it is built shows as a placeholder with its
// name (a base screen with a back button). Building the screen means
// registering its factory, which replaces the placeholder. The factories go
// to the platform registry's table of code-made screens, where the
// developer opener finds them too.
namespace CodeScreens {

using Factory = std::function<std::shared_ptr<ui::ViewController>()>;

// A later registration for the same class replaces the earlier one.
void registerClass(std::string_view className, Factory factory);
template <class T>
void registerClass(std::string_view className)
{
    registerClass(className, [] { return std::make_shared<T>(); });
}

// A new screen of the class, or a placeholder (logged) for one not built yet.
std::shared_ptr<ui::ViewController> make(std::string_view className);

// Whether the screen is of the class, or is the placeholder standing in for
// it, so a test of a screen's class holds before and after the screen is built.
bool isScreenOfClass(const ui::ViewController* screen, std::string_view className);

} // namespace CodeScreens
