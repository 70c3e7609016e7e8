#include "platform/render/Automation.h"

#include "platform/render/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/internal/Painter.h"

#include "platform/foundation/FileIO.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/kit/WebImage.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/ui/Application.h"
#include "platform/ui/MissingImages.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenOpener.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/internal/Transitions.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace render {

namespace {

// Bounds of script numbers: beyond them a step would never end.
constexpr double kMaxScriptSeconds = 3600;
constexpr double kMaxKeyCount = 10000;
constexpr double kMaxScrollPoints = 100000;

std::string lower(std::string_view s) { return fnd::asciiLowercase(s); }
std::string trim(std::string_view s) { return fnd::trimBytes(s, " \t\r"); }

std::optional<double> number(const std::string& s)
{
    if (s.empty())
        return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// What the log shows of a step: what is typed into a secure field or a
// one-time code field is masked.
std::string loggedSource(const ScriptCommand& cmd)
{
    if (cmd.verb != "type")
        return cmd.source;
    const auto responder = ui::Responder::firstResponder();
    auto* field = dynamic_cast<ui::TextField*>(responder.get());
    auto* traits = dynamic_cast<ui::TextInputTraits*>(responder.get());
    if ((field && field->isSecureTextEntry()) ||
        (traits && traits->textContentType() == ui::TextContentType::OneTimeCode))
        return "type ***";
    return cmd.source;
}

std::optional<ui::Point> pointArgument(const std::string& s)
{
    auto comma = s.find(',');
    if (comma == std::string::npos)
        return std::nullopt;
    auto x = number(s.substr(0, comma));
    auto y = number(s.substr(comma + 1));
    if (!x || !y)
        return std::nullopt;
    return ui::Point{*x, *y};
}

// Splits a line into words; "quoted text" is one word (\" and \\ inside).
bool tokenize(std::string_view line, std::vector<std::string>& words, std::vector<bool>& quoted, std::string& error)
{
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        if (i >= line.size())
            break;
        if (line[i] == '"') {
            std::string word;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '\\' && i < line.size()) {
                    char n = line[i++];
                    word += n == 'n' ? '\n' : n;
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    word += c;
                }
            }
            if (!closed) {
                error = "a quoted text is not closed";
                return false;
            }
            words.push_back(std::move(word));
            quoted.push_back(true);
            continue;
        }
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        words.emplace_back(line.substr(start, i - start));
        quoted.push_back(false);
    }
    return true;
}

template <class Pred>
std::shared_ptr<ui::View> frontMost(const std::shared_ptr<ui::View>& v, const Pred& pred)
{
    if (v->isHidden() || v->alpha() < 0.01)
        return nullptr;
    auto subs = v->subviews();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
        if (auto found = frontMost(*it, pred))
            return found;
    return pred(*v) ? v : nullptr;
}

template <class Pred>
std::shared_ptr<ui::View> searchScreen(const Pred& pred)
{
    auto windows = detail::shownWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        (*it)->layoutIfNeeded();
        if (auto found = frontMost(std::static_pointer_cast<ui::View>(*it), pred))
            return found;
    }
    return nullptr;
}

fnd::Json rounded(double v)
{
    double r = std::round(v * 100) / 100;
    if (r == std::floor(r) && std::fabs(r) < 1e15)
        return static_cast<long long>(r);
    return r;
}

// Pretty JSON with short arrays of numbers (frames) kept on one line.
void writePretty(const fnd::Json& j, std::string& out, int depth)
{
    const std::string pad(static_cast<std::size_t>(depth) * 2, ' ');
    const std::string inner(static_cast<std::size_t>(depth + 1) * 2, ' ');
    if (j.is_object() && !j.empty()) {
        out += "{\n";
        std::size_t i = 0;
        for (auto it = j.begin(); it != j.end(); ++it, ++i) {
            out += inner + fnd::Json(it.key()).dump() + ": ";
            writePretty(it.value(), out, depth + 1);
            out += i + 1 < j.size() ? ",\n" : "\n";
        }
        out += pad + "}";
        return;
    }
    if (j.is_array() && !j.empty()) {
        bool flat = std::all_of(j.begin(), j.end(), [](const fnd::Json& e) { return e.is_number(); });
        if (flat) {
            out += "[";
            for (std::size_t i = 0; i < j.size(); ++i)
                out += (i ? ", " : "") + j[i].dump();
            out += "]";
            return;
        }
        out += "[\n";
        for (std::size_t i = 0; i < j.size(); ++i) {
            out += inner;
            writePretty(j[i], out, depth + 1);
            out += i + 1 < j.size() ? ",\n" : "\n";
        }
        out += pad + "]";
        return;
    }
    out += j.dump(-1, ' ', false, fnd::Json::error_handler_t::replace);
}

std::string pretty(const fnd::Json& j)
{
    std::string out;
    writePretty(j, out, 0);
    return out;
}

fnd::Json describeView(const ui::View& v)
{
    fnd::Json node = fnd::Json::object();
    node["class"] = v.className();
    ui::Rect f = v.frame();
    node["frame"] = fnd::Json::array({rounded(f.x()), rounded(f.y()), rounded(f.width()), rounded(f.height())});
    auto text = v.visibleText();
    node["text"] = text ? fnd::Json(*text) : fnd::Json(nullptr);
    node["identifier"] = v.identifier().empty() ? fnd::Json(nullptr) : fnd::Json(v.identifier());
    node["hidden"] = v.isHidden();
    if (!v.subviews().empty()) {
        fnd::Json subs = fnd::Json::array();
        for (const auto& s : v.subviews())
            subs.push_back(describeView(*s));
        node["subviews"] = std::move(subs);
    }
    return node;
}

// Waits until `done`, letting time pass on the run loop's clock. On the
// manual clock time moves in small steps while network replies get a moment
// of real time between them.
bool waitUntil(const std::function<bool()>& done, double seconds)
{
    auto& loop = fnd::RunLoop::main();
    loop.runUntilSettled();
    if (done())
        return true;
    if (!loop.isManual())
        return loop.waitUntil(done, seconds); // what shows changes only by this thread's work
    const double step = 0.05;
    const double end = loop.now() + seconds;
    while (loop.now() < end) {
        if (loop.runUntil(done, 0.01))
            return true;
        loop.advance(std::min(step, end - loop.now()));
        if (done())
            return true;
    }
    return done();
}

void pauseForPeople(double seconds)
{
    if (seconds <= 0)
        return;
    auto& loop = fnd::RunLoop::main();
    if (loop.isManual())
        return;
    loop.waitUntil([] { return false; }, seconds);
}

// Lets running animations, screen transitions and lists gliding or springing
// back end, so that every step starts from a screen at rest whatever the clock.
void letAnimationsEnd()
{
    constexpr double kLimit = 10;
    auto& loop = fnd::RunLoop::main();
    auto running = [] {
        return ui::View::runningAnimationsEnd() || ui::detail::transitionsInFlight() || ui::ScrollView::anyDecelerating();
    };
    loop.runUntilSettled();
    if (!running())
        return;
    if (!loop.isManual()) {
        // Movements end by the clock, not by an event: wake when the last is due to end.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(static_cast<int>(kLimit));
        while (running() && std::chrono::steady_clock::now() < limit) {
            const auto end = ui::View::runningAnimationsEnd();
            const double left = std::chrono::duration<double>(limit - std::chrono::steady_clock::now()).count();
            loop.waitUntil([&] { return !running(); }, end ? std::min(std::max(*end - loop.now(), 1e-3), left) : left);
        }
        return;
    }
    const double limit = loop.now() + kLimit;
    while (running() && loop.now() < limit) {
        auto end = ui::View::runningAnimationsEnd();
        loop.advance(end ? std::max(*end - loop.now(), 1e-3) : 0.05);
        loop.runUntilSettled();
    }
}

// A scripted gesture's moves come at the times the script gives them, and
// the glide or spring they start runs on that time to its end: on the system
// clock time holds for them, so where a flick lands is the script's, not how
// late a busy machine delivered its moves or ran its frames.
void onScriptTime(const std::function<void()>& gesture)
{
    auto& loop = fnd::RunLoop::main();
    loop.holdTime();
    gesture();
    letAnimationsEnd();
    loop.releaseTime();
}

// What is on its way: requests, and pictures being read, downloaded or decoded.
std::size_t workOnItsWay() { return net::runningTaskCount() + kit::ImageManager::shared().runningDownloads(); }

// A step that acts settles on what it started: its animations and screen
// transitions end, and the requests and picture loads it started (and those
// their answers start) arrive, are handled and laid out, however long that
// takes on a busy machine, so the next step looks at the same screen at any
// load. Bounded, so that a request that never ends cannot hold a script;
// false when the bound came first.
bool settle(double limitSeconds)
{
    using steady = std::chrono::steady_clock;
    auto& loop = fnd::RunLoop::main();
    const auto limit = steady::now() + std::chrono::duration_cast<steady::duration>(std::chrono::duration<double>(limitSeconds));
    bool settled = true;
    auto layOut = [] {
        for (const auto& window : detail::shownWindows())
            window->layoutIfNeeded();
    };
    for (;;) {
        letAnimationsEnd();
        // Laying out can ask for pictures (cells filled as they come in view).
        layOut();
        if (workOnItsWay() == 0)
            break;
        const double left = std::chrono::duration<double>(limit - steady::now()).count();
        if (left <= 0) {
            settled = false;
            break;
        }
        // Answers come as socket events, decodes as posts: either wakes the wait.
        loop.waitUntil([] { return workOnItsWay() == 0; }, left);
    }
    return settled;
}

// Whether what a command does, or the time it lets pass, can start work
// that the next step must see in: a screen shown by a timer while a script
// waits asks for its replies and pictures as a tap's would.
bool acts(const std::string& verb)
{
    return verb != "snapshot" && verb != "dump";
}

// Whether `a` is painted in front of `b` (later window, or later in the
// first superview they share).
bool inFront(const ui::View& a, const ui::View& b)
{
    auto chain = [](const ui::View& v) {
        std::vector<const ui::View*> up;
        for (const ui::View* x = &v; x; x = x->superviewPointer())
            up.push_back(x);
        std::reverse(up.begin(), up.end());
        return up;
    };
    auto ca = chain(a), cb = chain(b);
    if (ca.front() != cb.front()) {
        auto windows = detail::shownWindows();
        auto at = [&](const ui::View* root) {
            return std::find_if(windows.begin(), windows.end(), [&](const auto& w) { return w.get() == root; });
        };
        return at(ca.front()) > at(cb.front());
    }
    std::size_t i = 1;
    while (i < ca.size() && i < cb.size() && ca[i] == cb[i])
        ++i;
    if (i >= ca.size() || i >= cb.size())
        return false; // one holds the other
    const auto& siblings = ca[i - 1]->subviews();
    auto index = [&](const ui::View* v) {
        return std::find_if(siblings.begin(), siblings.end(), [&](const auto& s) { return s.get() == v; });
    };
    return index(ca[i]) > index(cb[i]);
}

std::string describeForScript(const ui::View& v)
{
    std::string out = v.className();
    if (!v.identifier().empty())
        out += " #" + v.identifier();
    if (auto text = v.visibleText(); text && !text->empty())
        out += " \"" + *text + "\"";
    return out;
}

// What a tap at `p` meant for `target` would land on instead: the keyboard
// or a view in front of the target.
std::optional<std::string> coveringOf(const ui::View& target, ui::Point p)
{
    if (Input::landsOnKeyboard(p))
        return std::string("the keyboard");
    auto hit = Input::viewAt(p);
    if (!hit || hit->isDescendantOf(&target) || target.isDescendantOf(hit.get()) || !inFront(*hit, target))
        return std::nullopt;
    return describeForScript(*hit);
}

const char* usageOf(const std::string& verb)
{
    static const std::map<std::string, const char*> usage = {
        {"tap", "tap TARGET"},
        {"longpress", "longpress TARGET [SECONDS]"},
        {"type", "type TEXT"},
        {"key", "key return|backspace [COUNT]"},
        {"swipe", "swipe left|right|up|down [TARGET]"},
        {"scroll", "scroll up|down|left|right [TARGET] [POINTS]"},
        {"wait", "wait SECONDS"},
        {"waitfor", "waitfor TARGET [SECONDS]"},
        {"alert", "alert BUTTON"},
        {"snapshot", "snapshot FILE [TARGET]"},
        {"dump", "dump [FILE]"},
        {"shake", "shake"},
        {"open", "open NAME [STORYBOARD] [KEY=VALUE...]"},
    };
    auto it = usage.find(verb);
    return it == usage.end() ? nullptr : it->second;
}

} // namespace

// ---- parsing ---------------------------------------------------------------------

ParsedScript parseScript(std::string_view text)
{
    ParsedScript out;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t nl = text.find('\n', pos);
        std::string_view raw = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#')
            continue;
        ScriptCommand cmd;
        cmd.line = lineNo;
        cmd.source = line;
        std::vector<std::string> words;
        std::vector<bool> quoted;
        std::string error;
        if (!tokenize(line, words, quoted, error)) {
            out.error = "line " + std::to_string(lineNo) + ": " + error;
            out.errorLine = lineNo;
            return out;
        }
        cmd.verb = lower(words.front());
        if (!usageOf(cmd.verb)) {
            out.error = "line " + std::to_string(lineNo) + ": unknown command \"" + words.front() + "\"";
            out.errorLine = lineNo;
            return out;
        }
        // For tap, type and alert an unquoted text runs to the end of the
        // line: `tap 立即 登录` needs no quotes.
        const bool restIsText = (cmd.verb == "tap" || cmd.verb == "type" || cmd.verb == "alert") && words.size() > 2 &&
                                !quoted[1];
        if (restIsText) {
            std::string rest = trim(std::string_view(line).substr(words.front().size()));
            cmd.args = {rest};
            cmd.quoted = {false};
        } else {
            cmd.args.assign(words.begin() + 1, words.end());
            cmd.quoted.assign(quoted.begin() + 1, quoted.end());
        }
        out.commands.push_back(std::move(cmd));
    }
    return out;
}

// ---- targets ---------------------------------------------------------------------

Target parseTarget(const std::string& arg, bool quoted)
{
    Target t;
    if (!quoted && arg.size() > 1 && arg[0] == '#') {
        t.kind = Target::Kind::Identifier;
        t.value = arg.substr(1);
        return t;
    }
    if (!quoted)
        if (auto p = pointArgument(arg)) {
            t.kind = Target::Kind::Point;
            t.point = *p;
            t.value = arg;
            return t;
        }
    t.kind = Target::Kind::Text;
    t.value = arg;
    return t;
}

std::string Target::describe() const
{
    switch (kind) {
    case Kind::Text:
        return "the text \"" + value + "\"";
    case Kind::Identifier:
        return "the identifier #" + value;
    case Kind::Point:
        return "the point " + value;
    }
    return value;
}

std::optional<ui::Rect> screenRectOf(const ui::View& view)
{
    auto window = view.window();
    if (!window)
        return std::nullopt;
    // Only the part inside every ancestor that clips: a row scrolled past its
    // list's edge is not there to be tapped.
    ui::Rect inWindow = view.convertRect(view.bounds(), nullptr);
    for (const ui::View* a = view.superviewPointer(); a; a = a->superviewPointer())
        if (a->clipsToBounds())
            inWindow = inWindow.intersection(a->convertRect(a->bounds(), nullptr));
    if (inWindow.isEmpty())
        return std::nullopt;
    ui::Point a = window->pointToSuperview(inWindow.origin);
    ui::Point b = window->pointToSuperview({inWindow.maxX(), inWindow.maxY()});
    ui::Rect onScreen = ui::Rect{a.x, a.y, b.x - a.x, b.y - a.y}.standardized();
    ui::Rect visible = onScreen.intersection(ui::Screen::main().bounds());
    if (visible.isEmpty())
        return std::nullopt;
    return visible;
}

std::optional<ui::Point> screenPointOf(const ui::View& view)
{
    auto rect = screenRectOf(view);
    if (!rect)
        return std::nullopt;
    return rect->center();
}

std::shared_ptr<ui::View> findTarget(const Target& target)
{
    auto matches = [&](const ui::View& v) {
        switch (target.kind) {
        case Target::Kind::Text: {
            auto text = v.visibleText();
            return text && *text == target.value;
        }
        case Target::Kind::Identifier:
            return v.identifier() == target.value;
        case Target::Kind::Point:
            return false;
        }
        return false;
    };
    if (target.kind == Target::Kind::Point)
        return nullptr;
    // The front-most one a finger reaches (on the screen, nothing in front of
    // its middle); else the front-most one on the screen; else anywhere.
    auto reachable = [](const ui::View& v) {
        const auto p = screenPointOf(v);
        return p && !coveringOf(v, *p);
    };
    if (auto free = searchScreen([&](const ui::View& v) { return matches(v) && reachable(v); }))
        return free;
    if (auto shown = searchScreen([&](const ui::View& v) { return matches(v) && screenRectOf(v).has_value(); }))
        return shown;
    return searchScreen(matches);
}

// ---- the view tree ---------------------------------------------------------------

std::string viewTreeJSON(const ui::View& root) { return pretty(describeView(root)); }

std::string viewTreeJSON()
{
    fnd::Json windows = fnd::Json::array();
    for (const auto& w : ui::Application::shared().windows()) {
        w->layoutIfNeeded();
        windows.push_back(describeView(*w));
    }
    return pretty(windows);
}

// ---- running ---------------------------------------------------------------------

ScriptRunner::ScriptRunner(ScriptOptions options) : options_(std::move(options)) {}

std::filesystem::path ScriptRunner::resolve(const std::string& path) const
{
    std::filesystem::path p(path);
    if (p.is_absolute() || options_.outputDirectory.empty())
        return p;
    return options_.outputDirectory / p;
}

ScriptResult ScriptRunner::runFile(const std::filesystem::path& path)
{
    auto text = fnd::readFile(path);
    if (!text) {
        ScriptResult r;
        r.ok = false;
        r.message = "cannot read the script " + path.string();
        return r;
    }
    return runText(*text);
}

ScriptResult ScriptRunner::runText(std::string_view text)
{
    ScriptResult result;
    auto parsed = parseScript(text);
    if (parsed.error) {
        result.ok = false;
        result.message = *parsed.error;
        result.line = parsed.errorLine;
        return result;
    }
    for (const auto& cmd : parsed.commands) {
        const std::string shown = loggedSource(cmd);
        if (options_.log)
            options_.log("line " + std::to_string(cmd.line) + ": " + shown);
        std::string error;
        if (!run(cmd, error, result)) {
            result.ok = false;
            result.line = cmd.line;
            result.message = "line " + std::to_string(cmd.line) + ": " + shown + ": " + error;
            return result;
        }
        pauseForPeople(options_.pause);
    }
    // A script that passed still fails when a screen it showed lacked a picture.
    if (auto missing = ui::missingImageNames(); !missing.empty()) {
        result.ok = false;
        result.line = parsed.commands.empty() ? 0 : parsed.commands.back().line;
        result.message = "image not found: " + fnd::join(missing, ", ");
    }
    return result;
}

bool ScriptRunner::run(const ScriptCommand& cmd, std::string& error, ScriptResult& result)
{
    if (!perform(cmd, error, result))
        return false;
    if (acts(cmd.verb) && !settle(options_.settleTimeout) && options_.log) {
        std::ostringstream waited;
        waited << options_.settleTimeout;
        options_.log("line " + std::to_string(cmd.line) + ": still " + std::to_string(workOnItsWay()) +
                     " requests or pictures on their way after " + waited.str() + " s; going on");
    }
    return true;
}

bool ScriptRunner::perform(const ScriptCommand& cmd, std::string& error, ScriptResult& result)
{
    const auto& args = cmd.args;
    auto arg = [&](std::size_t i) -> const std::string& { return args[i]; };
    std::string rangeError;
    auto bad = [&]() {
        error = rangeError.empty() ? std::string("expected: ") + usageOf(cmd.verb) : rangeError;
        return false;
    };
    // The number in argument i, or `fallback` when there is none; none (a
    // usage error) when it is not a number from `min` to `max`.
    auto numberArg = [&](std::size_t i, double fallback, double min,
                         double max = kMaxScriptSeconds) -> std::optional<double> {
        if (i >= args.size())
            return fallback;
        auto n = number(arg(i));
        if (n && (*n < min || *n > max)) {
            std::ostringstream range;
            range << arg(i) << " is out of range (" << min << " to " << max << ")";
            rangeError = range.str();
        }
        if (!n || *n < min || *n > max)
            return std::nullopt;
        return n;
    };
    // The shown view a target names, or says there is none.
    auto viewFor = [&](const Target& t) {
        auto view = findTarget(t);
        if (!view)
            error = "no shown view has " + t.describe();
        return view;
    };
    // Resolves a target to a screen point, or says why it cannot; a finger
    // put there must reach the target.
    auto pointFor = [&](const Target& t) -> std::optional<ui::Point> {
        if (t.kind == Target::Kind::Point)
            return t.point;
        auto view = viewFor(t);
        if (!view)
            return std::nullopt;
        auto p = screenPointOf(*view);
        if (!p) {
            error = "the view with " + t.describe() + " is off the screen";
            return std::nullopt;
        }
        if (auto cover = coveringOf(*view, *p)) {
            error = "the view with " + t.describe() + " is covered by " + *cover;
            return std::nullopt;
        }
        return p;
    };
    auto& loop = fnd::RunLoop::main();
    const std::string& verb = cmd.verb;
    if (verb != "wait")
        letAnimationsEnd();

    if (verb == "tap") {
        if (args.size() != 1)
            return bad();
        auto p = pointFor(parseTarget(arg(0), cmd.quoted[0]));
        if (!p)
            return false;
        Input::tap(*p);
        return true;
    }
    if (verb == "longpress") {
        if (args.empty() || args.size() > 2)
            return bad();
        auto seconds = numberArg(1, 0.8, 0);
        if (!seconds)
            return bad();
        auto p = pointFor(parseTarget(arg(0), cmd.quoted[0]));
        if (!p)
            return false;
        Input::longPress(*p, *seconds);
        return true;
    }
    if (verb == "type") {
        if (args.size() != 1)
            return bad();
        if (!Input::type(arg(0))) {
            error = "no text field or text view is being edited (tap one first)";
            return false;
        }
        return true;
    }
    if (verb == "key") {
        if (args.empty() || args.size() > 2)
            return bad();
        std::string key = lower(arg(0));
        auto n = numberArg(1, 1, 1, kMaxKeyCount);
        if (!n)
            return bad();
        const int count = static_cast<int>(*n);
        bool ok = false;
        if (key == "return" || key == "enter") {
            ok = true;
            for (int i = 0; i < count && ok; ++i) {
                ok = Input::pressReturn();
                loop.runUntilSettled(); // each press acts on what the last one left
            }
        } else if (key == "backspace" || key == "delete") {
            ok = Input::deleteBackward(count);
        } else {
            return bad();
        }
        if (!ok)
            error = "no text field or text view is being edited";
        return ok;
    }
    if (verb == "swipe" || verb == "scroll") {
        if (args.empty() || args.size() > 3)
            return bad();
        std::string dir = lower(arg(0));
        ui::Point unit;
        if (dir == "left")
            unit = {-1, 0};
        else if (dir == "right")
            unit = {1, 0};
        else if (dir == "up")
            unit = {0, -1};
        else if (dir == "down")
            unit = {0, 1};
        else
            return bad();
        // The area the finger moves in: the target (for scrolling, the scroll
        // view holding it), or the screen below the status bar, never under
        // the keyboard.
        ui::Rect area = ui::Screen::main().bounds().inset({ui::Screen::kStatusBarHeight, 0, 0, 0});
        bool distanceGiven = false;
        double distance = verb == "swipe" ? 120 : 200;
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (verb == "scroll" && i == args.size() - 1 && !cmd.quoted[i] && number(arg(i))) {
                auto points = numberArg(i, distance, 0, kMaxScrollPoints);
                if (!points)
                    return bad();
                distance = *points;
                distanceGiven = true;
                continue;
            }
            Target t = parseTarget(arg(i), cmd.quoted[i]);
            if (t.kind == Target::Kind::Point) {
                area = {t.point.x - distance / 2, t.point.y - distance / 2, distance, distance};
                continue;
            }
            auto view = viewFor(t);
            if (!view)
                return false;
            if (verb == "scroll")
                for (ui::View* v = view.get(); v; v = v->superviewPointer())
                    if (auto* sv = dynamic_cast<ui::ScrollView*>(v)) {
                        view = sv->sharedAs<ui::View>();
                        break;
                    }
            auto rect = screenRectOf(*view);
            if (!rect) {
                error = "the view with " + t.describe() + " is off the screen";
                return false;
            }
            area = *rect;
        }
        if (auto& keyboard = ui::Keyboard::shared(); keyboard.isVisible() && keyboard.frame().y() < area.maxY())
            area.size.height = std::max(0.0, keyboard.frame().y() - area.y());
        const double extent = unit.x != 0 ? area.width() : area.height();
        if (extent < 10) {
            error = "no room to move a finger there";
            return false;
        }
        const ui::Point centre = area.center();
        if (verb == "swipe") {
            // A quick flick across the middle of the area.
            double d = std::min(distance, extent * 0.9);
            ui::Point from{centre.x - unit.x * d / 2, centre.y - unit.y * d / 2};
            ui::Point to{centre.x + unit.x * d / 2, centre.y + unit.y * d / 2};
            onScriptTime([&] { Input::drag(from, to, 0.1, 5); });
            return true;
        }
        // Scrolling down brings up what is below: the finger moves up, slowly,
        // and rests before lifting so the content does not fling on. A long
        // scroll is several strokes.
        double left = distanceGiven ? distance : std::min(distance, extent * 0.8);
        while (left > 0.5) {
            double d = std::min(left, extent * 0.8);
            left -= d;
            ui::Point from{centre.x + unit.x * d / 2, centre.y + unit.y * d / 2};
            ui::Point to{centre.x - unit.x * d / 2, centre.y - unit.y * d / 2};
            int id = Input::newTouchId();
            Input::touch(id, ui::TouchPhase::Began, from);
            const int steps = 12;
            for (int i = 1; i <= steps; ++i) {
                loop.advance(0.5 / steps);
                double f = static_cast<double>(i) / steps;
                Input::touch(id, ui::TouchPhase::Moved, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
            }
            loop.advance(0.1);
            Input::touch(id, ui::TouchPhase::Moved, to);
            Input::touch(id, ui::TouchPhase::Ended, to);
            loop.runUntilSettled();
        }
        return true;
    }
    if (verb == "wait") {
        if (args.size() != 1)
            return bad();
        auto s = numberArg(0, 0, 0);
        if (!s)
            return bad();
        loop.advance(*s);
        return true;
    }
    if (verb == "waitfor") {
        if (args.empty() || args.size() > 2)
            return bad();
        auto given = numberArg(1, options_.defaultWaitTimeout, 0);
        if (!given)
            return bad();
        const double timeout = *given;
        Target t = parseTarget(arg(0), cmd.quoted[0]);
        if (t.kind == Target::Kind::Point)
            return bad();
        if (!waitUntil([&] { return findTarget(t) != nullptr; }, timeout)) {
            std::ostringstream waited;
            waited << timeout;
            error = "no shown view has " + t.describe() + " after " + waited.str() + " s";
            return false;
        }
        return true;
    }
    if (verb == "alert") {
        if (args.size() != 1)
            return bad();
        // The front-most window at alert level holds the alert or sheet.
        auto windows = detail::shownWindows();
        std::shared_ptr<ui::Window> alertWindow;
        for (auto it = windows.rbegin(); it != windows.rend() && !alertWindow; ++it)
            if ((*it)->windowLevel() >= ui::WindowLevel::Alert)
                alertWindow = *it;
        if (!alertWindow) {
            error = "no alert or action sheet is showing";
            return false;
        }
        alertWindow->layoutIfNeeded();
        auto button = frontMost(std::static_pointer_cast<ui::View>(alertWindow), [&](const ui::View& v) {
            auto text = v.visibleText();
            return text && *text == arg(0);
        });
        std::optional<ui::Point> p = button ? screenPointOf(*button) : std::nullopt;
        if (!p) {
            error = "the alert has no button \"" + arg(0) + "\"";
            return false;
        }
        Input::tap(*p);
        return true;
    }
    if (verb == "snapshot") {
        if (args.empty() || args.size() > 2)
            return bad();
        auto path = resolve(arg(0));
        std::string why;
        bool ok = false;
        if (args.size() == 2) {
            auto view = viewFor(parseTarget(arg(1), cmd.quoted[1]));
            if (!view)
                return false;
            ok = snapshotView(*view, path, &why);
        } else {
            ok = snapshotScreen(path, &why);
        }
        if (!ok) {
            error = why;
            return false;
        }
        result.snapshots.push_back(path);
        if (options_.log)
            options_.log("snapshot: " + path.string());
        return true;
    }
    if (verb == "dump") {
        if (args.size() > 1)
            return bad();
        std::string json = viewTreeJSON();
        if (args.empty()) {
            if (options_.log)
                options_.log(json);
            return true;
        }
        auto path = resolve(arg(0));
        std::error_code ec;
        if (path.has_parent_path())
            std::filesystem::create_directories(path.parent_path(), ec);
        if (!fnd::writeFileAtomically(path, json + "\n")) {
            error = "cannot write " + path.string();
            return false;
        }
        if (options_.log)
            options_.log("view tree: " + path.string());
        return true;
    }
    if (verb == "open") {
        if (args.empty())
            return bad();
        std::optional<std::string> storyboard;
        std::vector<std::pair<std::string, std::string>> values;
        for (std::size_t i = 1; i < args.size(); ++i) {
            const auto eq = arg(i).find('=');
            if (eq != std::string::npos && eq > 0)
                values.emplace_back(arg(i).substr(0, eq), arg(i).substr(eq + 1));
            else if (i == 1)
                storyboard = arg(i);
            else
                return bad();
        }
        return ui::openRegisteredScreen(arg(0), storyboard, &error, values);
    }
    if (verb == "shake") {
        if (!args.empty())
            return bad();
        ui::Application::shared().sendMotion(ui::MotionType::Shake);
        return true;
    }
    error = "unknown command";
    return false;
}

} // namespace render
