#pragma once

#include "platform/ui/ViewController.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <optional>
#include <utility>
#include <vector>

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
// views or screens of an interface file by class name; and the table of
// screens made in code, by class name. What is not registered comes out as
// a placeholder that shows its name (and is logged).
class StoryboardRegistry {
public:
    using ScreenFactory = std::function<std::shared_ptr<ViewController>()>;
    using ViewFactory = std::function<std::shared_ptr<View>()>;

    // A screen that can be made by name (developer tools list them).
    struct ScreenEntry {
        enum class Kind { Scene, InterfaceFile, CodeClass };
        Kind kind = Kind::Scene;
        std::string storyboard; // scenes only
        std::string name;       // identifier or class name
    };

    static StoryboardRegistry& shared();

    // A later registration for the same name replaces the earlier one.
    void registerScene(const std::string& storyboard, const std::string& identifier, ScreenFactory factory);
    void registerInitialScene(const std::string& storyboard, ScreenFactory factory);
    void registerNibView(const std::string& className, ViewFactory factory);
    void registerNibScreen(const std::string& className, ScreenFactory factory);
    void registerCodeScreen(const std::string& className, ScreenFactory factory);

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
    // A new screen of a class made in code; null when none is registered.
    std::shared_ptr<ViewController> makeCodeScreen(const std::string& className) const;

    // Every registered screen: scenes by storyboard, interface-file screens,
    // then code-made classes, each in name order.
    std::vector<ScreenEntry> registeredScreens() const;
    // The registered screen called `name`: a scene of `storyboard` (of any
    // storyboard when none is given), else an interface-file screen, else a
    // code-made class. Null when nothing by that name is registered.
    std::shared_ptr<ViewController> makeRegisteredScreen(const std::string& name,
                                                         const std::optional<std::string>& storyboard = {}) const;

    // Drops every registration (tests).
    void reset();

private:
    StoryboardRegistry() = default;
    std::map<std::pair<std::string, std::string>, ScreenFactory> scenes_;
    std::map<std::string, ScreenFactory> initial_;
    std::map<std::string, ViewFactory> nibViews_;
    std::map<std::string, ScreenFactory> nibScreens_;
    std::map<std::string, ScreenFactory> codeScreens_;
};

} // namespace ui
