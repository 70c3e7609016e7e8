#pragma once

#include "platform/ui/Geometry.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class View;
}

namespace render {

// Automation scripts: one command a line, for people to read and write.
//
//   # a comment (a line whose first character is #)
//   tap "登录"              a view showing this text (quotes optional: tap 登录)
//   tap #loginButton        a view by its identifier
//   tap 120,300             a point of the screen, in points
//   longpress TARGET [SECONDS]
//   type "13800000000"      typed into the first responder
//   key return | key backspace [COUNT]
//   swipe left|right|up|down [TARGET]
//   scroll up|down|left|right [TARGET] [POINTS]   (down shows what is below;
//                            in the scroll view holding the target, above the keyboard)
//   wait SECONDS            time passes on the run loop's clock
//   waitfor TARGET [SECONDS]  until the target shows (default 10 s)
//   alert "确定"            presses a button of the front-most alert or sheet
//   snapshot FILE [TARGET]  the screen (or one view) as PNG
//   dump [FILE]             the view tree as JSON (to the log without a file)
//   shake
//   open NAME [STORYBOARD]  pushes a registered screen (developer tool)
//
// A target is a quoted or bare text, #identifier, or X,Y. A view counts as
// shown when it and its ancestors are not hidden and not transparent, in the
// windows the screen shows; the front-most match wins. Every step but `wait`
// first lets running animations end. A step that acts (all but wait,
// waitfor, snapshot and dump) ends when what it started has come in: its
// animations, and the requests and picture loads it started, answered,
// decoded and laid out (within settleTimeout). A tap or long press on a
// target that something covers (the keyboard, a view in front) fails,
// naming the cover.

struct ScriptCommand {
    int line = 0;
    std::string verb;              // lower case
    std::vector<std::string> args; // quotes removed
    std::vector<bool> quoted;      // per argument
    std::string source;            // the line as written
};

// Parses a script; a line that cannot be read gives an error naming its line.
struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::optional<std::string> error;
    int errorLine = 0;
};
ParsedScript parseScript(std::string_view text);

struct ScriptResult {
    bool ok = true;
    int line = 0;        // of the failing command
    std::string message; // "line 4: tap "登录": no shown view has the text "登录""
    std::vector<std::filesystem::path> snapshots;
};

struct ScriptOptions {
    // Relative snapshot and dump paths are taken from here (else the working folder).
    std::filesystem::path outputDirectory;
    // Progress lines ("line 3: tap ..."), snapshot paths and dumps without a file.
    std::function<void(const std::string&)> log;
    // Real seconds to pause after each command, so that a person can follow.
    double pause = 0;
    double defaultWaitTimeout = 10;
    // Real seconds a step waits at most for what it started to come in.
    double settleTimeout = 10;
};

class ScriptRunner {
public:
    explicit ScriptRunner(ScriptOptions options = {});
    ScriptResult runFile(const std::filesystem::path& path);
    ScriptResult runText(std::string_view text);
    // One command; false with `error` set when it fails.
    bool run(const ScriptCommand& command, std::string& error, ScriptResult& result);

private:
    bool perform(const ScriptCommand& command, std::string& error, ScriptResult& result);
    std::filesystem::path resolve(const std::string& path) const;
    ScriptOptions options_;
};

// A target as scripts name it.
struct Target {
    enum class Kind { Text, Identifier, Point };
    Kind kind = Kind::Text;
    std::string value;
    ui::Point point;
    std::string describe() const; // "the text "登录"", "#login", "120,300"
};
Target parseTarget(const std::string& argument, bool quoted);

// The front-most shown view for a text or identifier target (null for a point).
std::shared_ptr<ui::View> findTarget(const Target& target);
// The part of the view on the screen, in screen points; none when it is off screen.
std::optional<ui::Rect> screenRectOf(const ui::View& view);
// Where a tap on the view lands: the middle of that part.
std::optional<ui::Point> screenPointOf(const ui::View& view);

// The visible windows' view trees, back to front, as pretty JSON: each view
// has "class", "frame" (x, y, width, height in its superview), "text" (or
// null), "identifier" (or null), "hidden", and "subviews" when it has any.
std::string viewTreeJSON();
std::string viewTreeJSON(const ui::View& root);

} // namespace render
