/*
 * Keeps tables of factories that make screens and views by name, and runs the matching factory on
 * each request. The instantiate and load methods never return null: a missing entry, an empty
 * factory or a null result is logged and replaced by a placeholder showing the name.
 * makeCodeScreen and makeRegisteredScreen return null instead, so callers can tell that nothing
 * was made. Registration has to come before the request, since nothing is looked up again later.
 */
#include "platform/ui/StoryboardRegistry.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace ui {

namespace {
// Builds the placeholder content: a white view with the name centred in grey. View and label both
// stretch in width and height, so the text stays centred when the view is resized.
std::shared_ptr<View> nameView(const std::string& name, const Rect& frame)
{
    auto view = View::make(frame);
    view->setBackgroundColor(Color::white());
    view->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    auto label = Label::make(frame);
    label->setText(name);
    label->setTextAlignment(TextAlignment::Center);
    label->setNumberOfLines(0);
    label->setTextColor(Color::gray());
    label->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    label->setIdentifier("placeholder");
    view->addSubview(label);
    return view;
}
} // namespace

// Starts at the full screen size; the flexible masks let it follow its container afterwards.
void PlaceholderViewController::loadView() { setView(nameView(name_, Screen::main().bounds())); }

StoryboardRegistry& StoryboardRegistry::shared()
{
    // Made on the first call and shared from then on, so code that registers during start-up does
    // not depend on initialisation order.
    static StoryboardRegistry registry;
    return registry;
}

void StoryboardRegistry::registerScene(const std::string& storyboard, const std::string& identifier,
                                       ScreenFactory factory)
{
    // The key is the pair, so two storyboards may use the same identifier without clashing.
    scenes_[{storyboard, identifier}] = std::move(factory);
}

void StoryboardRegistry::registerInitialScene(const std::string& storyboard, ScreenFactory factory)
{
    initial_[storyboard] = std::move(factory);
}

void StoryboardRegistry::registerNibView(const std::string& className, ViewFactory factory)
{
    nibViews_[className] = std::move(factory);
}

void StoryboardRegistry::registerNibScreen(const std::string& className, ScreenFactory factory)
{
    nibScreens_[className] = std::move(factory);
}

void StoryboardRegistry::registerCodeScreen(const std::string& className, ScreenFactory factory)
{
    codeScreens_[className] = std::move(factory);
}

bool StoryboardRegistry::hasScene(const std::string& storyboard, const std::string& identifier) const
{
    // Tells only that an entry exists. An entry with an empty factory counts here, yet instantiate
    // still gives a placeholder for it.
    return scenes_.count({storyboard, identifier}) > 0;
}

bool StoryboardRegistry::hasNibView(const std::string& className) const { return nibViews_.count(className) > 0; }

std::shared_ptr<ViewController> StoryboardRegistry::instantiate(const std::string& storyboard,
                                                                const std::string& identifier) const
{
    // Three things must hold: the entry exists, its factory is callable, and it returns a screen.
    // Failing one of them falls through to the placeholder, so "Login" of "Main" would show
    // "Main/Login". instantiateAs then casts that placeholder, which gives null for an unrelated
    // screen type.
    if (auto it = scenes_.find({storyboard, identifier}); it != scenes_.end() && it->second)
        if (auto screen = it->second())
            return screen;
    fnd::logInfo("screen \"" + identifier + "\" of storyboard \"" + storyboard + "\" is not built yet");
    return std::make_shared<PlaceholderViewController>(storyboard + "/" + identifier);
}

std::shared_ptr<ViewController> StoryboardRegistry::instantiateInitial(const std::string& storyboard) const
{
    // Initial scenes have their own table: registering a scene by identifier does not make it the
    // initial one.
    if (auto it = initial_.find(storyboard); it != initial_.end() && it->second)
        if (auto screen = it->second())
            return screen;
    fnd::logInfo("the first screen of storyboard \"" + storyboard + "\" is not built yet");
    return std::make_shared<PlaceholderViewController>(storyboard);
}

std::shared_ptr<View> StoryboardRegistry::loadNibView(const std::string& className) const
{
    if (auto it = nibViews_.find(className); it != nibViews_.end() && it->second)
        if (auto view = it->second())
            return view;
    fnd::logInfo("interface file \"" + className + "\" is not built yet");
    // The placeholder is a strip as wide as the screen and 44 high, not a full page.
    return nameView(className, {0, 0, Screen::main().bounds().width(), 44});
}

std::shared_ptr<ViewController> StoryboardRegistry::loadNibScreen(const std::string& className) const
{
    // Screens and views of interface files are kept apart, so one class name can be registered in
    // both tables without one replacing the other.
    if (auto it = nibScreens_.find(className); it != nibScreens_.end() && it->second)
        if (auto screen = it->second())
            return screen;
    fnd::logInfo("interface file \"" + className + "\" is not built yet");
    return std::make_shared<PlaceholderViewController>(className);
}

std::shared_ptr<ViewController> StoryboardRegistry::makeCodeScreen(const std::string& className) const
{
    auto it = codeScreens_.find(className);
    return it != codeScreens_.end() && it->second ? it->second() : nullptr;
}

std::vector<StoryboardRegistry::ScreenEntry> StoryboardRegistry::registeredScreens() const
{
    std::vector<ScreenEntry> out;
    // std::map iterates in key order, which gives the sorted result: ("A", "Z") comes before ("B",
    // "C"), as the storyboard is compared first. Initial scenes and interface-file views are not
    // listed.
    for (const auto& [key, factory] : scenes_)
        out.push_back({ScreenEntry::Kind::Scene, key.first, key.second});
    for (const auto& [name, factory] : nibScreens_)
        out.push_back({ScreenEntry::Kind::InterfaceFile, {}, name});
    for (const auto& [name, factory] : codeScreens_)
        out.push_back({ScreenEntry::Kind::CodeClass, {}, name});
    return out;
}

std::shared_ptr<ViewController> StoryboardRegistry::makeRegisteredScreen(
    const std::string& name, const std::optional<std::string>& storyboard) const
{
    // Calling an empty std::function throws, so an empty factory yields null here.
    auto make = [](const ScreenFactory& factory) { return factory ? factory() : nullptr; };
    if (storyboard) {
        // A given storyboard limits the search to its scenes; there is no fall back to the other
        // tables.
        auto it = scenes_.find({*storyboard, name});
        return it == scenes_.end() ? nullptr : make(it->second);
    }
    // The identifier is the second half of the key, so finding it alone takes a scan. If "A" and
    // "B" both have "Home", the one in "A" is made. The first match ends the search even when its
    // factory returns null.
    for (const auto& [key, factory] : scenes_)
        if (key.second == name)
            return make(factory);
    if (auto it = nibScreens_.find(name); it != nibScreens_.end())
        return make(it->second);
    if (auto it = codeScreens_.find(name); it != codeScreens_.end())
        return make(it->second);
    return nullptr;
}

void StoryboardRegistry::reset()
{
    // Screens and views already made are unaffected, as only the factories are dropped.
    codeScreens_.clear();
    scenes_.clear();
    initial_.clear();
    nibViews_.clear();
    nibScreens_.clear();
}

} // namespace ui
