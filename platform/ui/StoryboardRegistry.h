#pragma once

#include "platform/ui/ViewController.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace ui {

class Label;
class View;

// A stand-in screen for one that is not built yet: it shows its name.
class PlaceholderViewController : public ViewController {
public:
    explicit PlaceholderViewController(std::string name) : name_(std::move(name)) {}
    const char* className() const override { return "PlaceholderViewController"; }
    const std::string& screenName() const { return name_; }
    void loadView() override;

private:
    std::string name_;
};

// Storyboards and interface files as code: factories for the scenes of a
// storyboard by (storyboard, identifier), a storyboard's initial scene, and
// views or screens of an interface file by class name. What is not
// registered comes out as a placeholder that shows its name (and is logged).
class StoryboardRegistry {
public:
    using ScreenFactory = std::function<std::shared_ptr<ViewController>()>;
    using ViewFactory = std::function<std::shared_ptr<View>()>;

    static StoryboardRegistry& shared();

    // A later registration for the same name replaces the earlier one.
    void registerScene(const std::string& storyboard, const std::string& identifier, ScreenFactory factory);
    void registerInitialScene(const std::string& storyboard, ScreenFactory factory);
    void registerNibView(const std::string& className, ViewFactory factory);
    void registerNibScreen(const std::string& className, ScreenFactory factory);

    bool hasScene(const std::string& storyboard, const std::string& identifier) const;
    bool hasNibView(const std::string& className) const;

    std::shared_ptr<ViewController> instantiate(const std::string& storyboard, const std::string& identifier) const;
    template <class T>
    std::shared_ptr<T> instantiateAs(const std::string& storyboard, const std::string& identifier) const
    {
        return std::dynamic_pointer_cast<T>(instantiate(storyboard, identifier));
    }
    std::shared_ptr<ViewController> instantiateInitial(const std::string& storyboard) const;
    // A view of the interface file; a labelled placeholder view when unknown.
    std::shared_ptr<View> loadNibView(const std::string& className) const;
    template <class T>
    std::shared_ptr<T> loadNibViewAs(const std::string& className) const
    {
        return std::dynamic_pointer_cast<T>(loadNibView(className));
    }
    std::shared_ptr<ViewController> loadNibScreen(const std::string& className) const;

    // Drops every registration (tests).
    void reset();

private:
    StoryboardRegistry() = default;
    std::map<std::pair<std::string, std::string>, ScreenFactory> scenes_;
    std::map<std::string, ScreenFactory> initial_;
    std::map<std::string, ViewFactory> nibViews_;
    std::map<std::string, ScreenFactory> nibScreens_;
};

} // namespace ui
