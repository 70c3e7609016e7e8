// Automation scripts run against a small sign-in form on the manual clock.
// Snapshots and dumps only go to plain file names in the fuzzer's own home.

#include "fuzz/FuzzSupport.h"

#include "platform/foundation/RunLoop.h"
#include "platform/render/Automation.h"
#include "platform/render/Input.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace {

bool writesOnlyInside(const render::ScriptCommand& command)
{
    if (command.verb != "snapshot" && command.verb != "dump")
        return true;
    return std::all_of(command.args.begin(), command.args.end(), [](const std::string& arg) {
        return arg.find('/') == std::string::npos && arg.find('\\') == std::string::npos && !arg.starts_with(".");
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The fuzzer calls this function many times in one process, so the home and the shared UI
    // state outlive a single input.
    const auto& home = fuzz::prepare(fuzz::Clock::Manual);
    auto window = ui::Window::make();
    auto phone = ui::TextField::make({20, 100, 335, 40});
    phone->setIdentifier("phone");
    window->addSubview(phone);
    auto password = ui::TextField::make({20, 150, 335, 40});
    password->setIdentifier("password");
    password->setSecureTextEntry(true);
    window->addSubview(password);
    auto button = ui::Button::make(ui::ButtonType::System);
    button->setFrame({20, 200, 335, 44});
    button->setTitle("登录", ui::ControlState::Normal);
    window->addSubview(button);
    auto scroll = ui::ScrollView::make({0, 260, 375, 300});
    // The content is 2000 high in a frame of 300, which leaves 1700 to scroll through.
    scroll->setContentSize({375, 2000});
    auto label = ui::Label::make({20, 20, 300, 30});
    label->setText("欢迎");
    scroll->addSubview(label);
    window->addSubview(scroll);
    window->makeKeyAndVisible();

    const auto parsed = render::parseScript(fuzz::text(data, size));
    render::ScriptOptions options;
    // The plain names that writesOnlyInside lets through are meant to land below this folder.
    options.outputDirectory = home / "out";
    render::ScriptRunner runner(options);
    render::ScriptResult result;
    // The first command that is refused or fails ends the script, because later ones would act on
    // a form in an unplanned state.
    for (const auto& command : parsed.commands) {
        std::string error;
        // The name check stands first, so a refused command is never run: "dump a/b" and "snapshot
        // .x" stop here, "dump a.txt" goes on.
        if (!writesOnlyInside(command) || !runner.run(command, error, result))
            break;
    }
    // The window reference is let go before the shared state is reset, and the run loop comes last
    // to deal with work the script or the teardown left behind.
    window.reset();
    ui::resetForTesting();
    render::Input::reset();
    fnd::RunLoop::main().runUntilSettled();
    return 0;
}
