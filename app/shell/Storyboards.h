#pragma once

#include "app/shell/BaseViewController.h"

#include "platform/ui/StoryboardRegistry.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Label;
}

// The application's storyboard scenes as code: factories by (storyboard,
// identifier) in the platform's registry. A scene whose screen is not built
// yet comes out as a placeholder screen that shows its identifier; building
// the screen means registering its factory (registerScene), which replaces
// the placeholder.
namespace Storyboards {

inline constexpr std::string_view kMain = "Main";
inline constexpr std::string_view kHome = "Home";
inline constexpr std::string_view kNew = "New";
inline constexpr std::string_view kUserCenter = "UserCenter";
inline constexpr std::string_view kConcept = "Concept";
inline constexpr std::string_view kMessage = "Message";

using ScreenFactory = ui::StoryboardRegistry::ScreenFactory;

// A later registration for the same scene replaces the earlier one.
void registerScene(std::string_view storyboard, std::string_view identifier, ScreenFactory factory);
template <class T>
void registerScene(std::string_view storyboard, std::string_view identifier)
{
    registerScene(storyboard, identifier, [] { return std::make_shared<T>(); });
}
// The scene a storyboard starts with ("Main" starts with "RootViewController").
void registerInitialScene(std::string_view storyboard, ScreenFactory factory);

// The registered screen, or a placeholder (logged) for one not built yet.
std::shared_ptr<ui::ViewController> instantiate(std::string_view storyboard, std::string_view identifier);
template <class T>
std::shared_ptr<T> instantiateAs(std::string_view storyboard, std::string_view identifier)
{
    return std::dynamic_pointer_cast<T>(instantiate(storyboard, identifier));
}
std::shared_ptr<ui::ViewController> instantiateInitial(std::string_view storyboard);

bool isPlaceholder(const ui::ViewController& controller);

} // namespace Storyboards

// A screen not built yet: a base screen with its own bar titled with its name
// (and the back button), and the name in the middle.
class PlaceholderScreen : public BaseViewController {
public:
    explicit PlaceholderScreen(std::string name);
    const char* className() const override { return "PlaceholderScreen"; }
    const std::string& screenName() const { return name_; }
    void createUI() override;
    // What the screen was handed, shown after its name ("ZTGoodsInfoVC: g1001 ...").
    void setDetail(std::string detail);
    const std::string& detail() const { return detail_; }

private:
    std::string shownText() const;

    std::string name_;
    std::string detail_;
    std::shared_ptr<ui::Label> label_;
};
