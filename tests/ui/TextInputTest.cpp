/*
 * Drives text fields and text views through simulated taps, keys, pastes and returns, then checks
 * the text, the keyboard, the first responder and the edit menu. The fixture puts one field in the
 * key window and points both its delegate and a text-change observer at the same log, so one
 * vector shows how questions and notifications interleave. The key and paste calls name no target,
 * so a test first makes a field or view first responder by a tap or a direct call. Beginning to
 * edit writes to the log too, which is why several tests clear it just before the step they
 * measure.
 */
#include "tests/ui/UiTestSupport.h"

#include "platform/ui/Keyboard.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/testing/EventDriver.h"

#include "platform/foundation/NotificationCenter.h"

using namespace ui;
using ui::testing::EventDriver;

namespace {

// Records the order of delegate calls and notifications in one log.
struct Log {
    std::vector<std::string> entries;
};

// Borrows the fixture's log and does not own it. Each callback writes through the pointer, which
// has no default, so it must be set before the field can call the delegate.
struct FieldDelegate : TextFieldDelegate {
    Log* log;
    std::size_t maxLength = 100;
    bool allowEnd = true;
    bool textFieldShouldBeginEditing(TextField&) override { log->entries.push_back("shouldBegin"); return true; }
    void textFieldDidBeginEditing(TextField&) override { log->entries.push_back("didBegin"); }
    bool textFieldShouldEndEditing(TextField&) override { log->entries.push_back("shouldEnd"); return allowEnd; }
    void textFieldDidEndEditing(TextField&) override { log->entries.push_back("didEnd"); }
    bool textFieldShouldChangeCharacters(TextField& f, TextRange range, const std::string& s) override
    {
        // The text is logged as it stands when the question is asked, so an entry still showing
        // the old text proves that the question came before the change.
        log->entries.push_back("shouldChange " + std::to_string(range.location) + "," +
                               std::to_string(range.length) + " '" + s + "' text='" + f.text() + "'");
        // Works out the length after the edit in UTF-16 units, and relies on the range lying
        // inside the current text. With maxLength 3 and text "123", typing "4" gives 3 - 0 + 1 =
        // 4, so the change is refused.
        return utf16Length(f.text()) - range.length + utf16Length(s) <= maxLength;
    }
    bool textFieldShouldReturn(TextField&) override { log->entries.push_back("shouldReturn"); return true; }
};

class Typing : public uitest::Test {
protected:
    void SetUp() override
    {
        // Must come first: the base creates the window that the field is added to below.
        uitest::Test::SetUp();
        field = TextField::make({20, 100, 200, 30});
        field->setPlaceholder("请输入手机号");
        window->addSubview(field);
        delegate = std::make_shared<FieldDelegate>();
        delegate->log = &log;
        field->setDelegate(delegate);
        // An observer with no object receives every field's changes.
        changed = fnd::NotificationCenter::defaultCenter().addObserver(
            std::string(TextField::kTextDidChangeNotification), [this](const fnd::Notification& n) {
                // The cast has to name exactly the type stored in the notification, or it throws.
                // Changes from a field other than the fixture's are marked " other", so they
                // cannot pass for its own.
                auto f = std::any_cast<std::shared_ptr<TextField>>(n.object);
                log.entries.push_back("notified text='" + f->text() + "'" + (n.sender == field.get() ? "" : " other"));
            });
    }
    Log log;
    std::shared_ptr<TextField> field;
    // Kept here so that a test can change maxLength or allowEnd after the field is wired up.
    std::shared_ptr<FieldDelegate> delegate;
    // Members are destroyed in reverse order, so this goes before the field and the log that its
    // callback reads.
    fnd::Observer changed;
};

TEST_F(Typing, EachCharacterAsksThenChangesThenNotifies)
{
    ASSERT_TRUE(EventDriver::tap(field));
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(field->isEditing());
    // The string is delivered one character at a time: "1" is inserted at 0, then "a" at 1, each
    // with a zero-length range and its own notification.
    ASSERT_TRUE(EventDriver::type("1a"));
    EXPECT_EQ(log.entries, (std::vector<std::string>{"shouldBegin", "didBegin", "shouldChange 0,0 '1' text=''",
                                                     "notified text='1'", "shouldChange 1,0 'a' text='1'",
                                                     "notified text='1a'"}));
    log.entries.clear();
    // With the caret after "1a", backspace is asked as replacing one unit at location 1 with an
    // empty string.
    EventDriver::deleteBackward();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"shouldChange 1,1 '' text='1a'", "notified text='1'"}));
    EXPECT_EQ(field->text(), "1");
}

TEST_F(Typing, RefusedChangesLeaveTextAndPostNothing)
{
    delegate->maxLength = 3;
    field->becomeFirstResponder();
    // The first three keys fit. "4" and "5" would each make four units, so both are refused and
    // only three notifications are logged.
    EventDriver::type("12345");
    EXPECT_EQ(field->text(), "123");
    EXPECT_EQ(std::count_if(log.entries.begin(), log.entries.end(),
                            [](const std::string& e) { return e.rfind("notified", 0) == 0; }),
              3);
    // A paste arrives whole and is refused whole.
    field->setText("");
    log.entries.clear();
    EventDriver::paste("12345");
    EXPECT_EQ(field->text(), "");
    // The one entry is the question; a refused change has no notification after it.
    EXPECT_EQ(log.entries.size(), 1u);
}

TEST_F(Typing, RangesAreUtf16AndEmojiDeleteWhole)
{
    delegate->maxLength = 100;
    field->becomeFirstResponder();
    EventDriver::type("a😀");
    // "a" is one unit and the emoji is a surrogate pair, so the caret stands at 1 + 2 = 3.
    EXPECT_EQ(field->selectedRange(), (TextRange{3, 0}));
    log.entries.clear();
    EventDriver::deleteBackward();
    EXPECT_EQ(field->text(), "a");
    // The range covers both halves of the pair. Removing a single unit would leave half a
    // character behind.
    EXPECT_EQ(log.entries.front(), "shouldChange 1,2 '' text='a😀'");
}

TEST_F(Typing, SettingTextFromCodeNeitherAsksNorNotifies)
{
    field->setText("138");
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(field->visibleText(), "138");
    field->setText("");
    // An empty field reports its placeholder as the visible text, though text() itself stays
    // empty.
    EXPECT_EQ(field->visibleText(), "请输入手机号");
    field->setSecureTextEntry(true);
    field->setText("abc");
    EXPECT_EQ(field->displayedText(), "\u2022\u2022\u2022");
}

TEST_F(Typing, EndEditingAsksTheDelegateUnlessForced)
{
    field->becomeFirstResponder();
    delegate->allowEnd = false;
    log.entries.clear();
    // The refusal makes the unforced call return false and leaves the field editing. The forced
    // call skips the question, so the log holds a single "shouldEnd" from the first call and
    // "didEnd" from the second.
    EXPECT_FALSE(window->endEditing(false));
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(window->endEditing(true));
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(log.entries, (std::vector<std::string>{"shouldEnd", "didEnd"}));
}

TEST_F(Typing, ReturnAsksTheDelegateAndEndOnExitResigns)
{
    field->becomeFirstResponder();
    int exits = 0;
    field->addAction([&](Control&) { ++exits; }, ControlEvent::EditingDidEndOnExit);
    log.entries.clear();
    // The delegate allows the return, after which the registered action fires once and the field
    // gives up first responder. Only the first log entry is checked, because ending the edit logs
    // more.
    EventDriver::pressReturn();
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(log.entries.front(), "shouldReturn");
}

TEST_F(Typing, KeyboardShowsAndHidesWithNotifications)
{
    std::vector<std::string> seen;
    // Declared after seen, so the observers are destroyed before the vector their callbacks write
    // to.
    std::vector<fnd::Observer> obs;
    for (auto name : {Keyboard::kWillShowNotification, Keyboard::kDidShowNotification, Keyboard::kWillHideNotification,
                      Keyboard::kDidHideNotification, Keyboard::kWillChangeFrameNotification,
                      Keyboard::kDidChangeFrameNotification})
        obs.push_back(fnd::NotificationCenter::defaultCenter().addObserver(
            std::string(name), [&seen, name](const fnd::Notification& n) {
                auto info = std::any_cast<KeyboardInfo>(n.userInfo);
                // Keeps only the top edge of the end frame. A keyboard 216 high that is showing
                // starts at 451, and a hidden one starts at 667, which is 451 + 216.
                seen.push_back(std::string(name) + " " + std::to_string(static_cast<int>(info.frameEnd.y())));
                EXPECT_DOUBLE_EQ(info.duration, 0.25);
                EXPECT_DOUBLE_EQ(info.frameEnd.height(), 216);
            }));
    field->becomeFirstResponder();
    EXPECT_TRUE(Keyboard::shared().isVisible());
    EXPECT_EQ(seen, (std::vector<std::string>{"UIKeyboardWillChangeFrameNotification 451",
                                              "UIKeyboardWillShowNotification 451"}));
    // The "did" pair waits for the 0.25 second animation, while isVisible is already true when it
    // starts. Two "will" and two "did" entries make four.
    advance(0.25);
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen.back(), "UIKeyboardDidShowNotification 451");

    // Moving to another field keeps the keyboard up (no hide in between).
    auto other = TextField::make({20, 200, 200, 30});
    window->addSubview(other);
    seen.clear();
    other->becomeFirstResponder();
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](auto& s) { return s.find("Hide") != std::string::npos; }), 0);

    seen.clear();
    other->resignFirstResponder();
    // Visibility drops as soon as the field resigns; the "did hide" notification still waits for
    // the animation.
    EXPECT_FALSE(Keyboard::shared().isVisible());
    EXPECT_EQ(seen.back(), "UIKeyboardWillHideNotification 667");
    advance(0.25);
    EXPECT_EQ(seen.back(), "UIKeyboardDidHideNotification 667");
}

TEST_F(Typing, DestroyingTheEditingFieldHidesTheKeyboard)
{
    auto lone = TextField::make({0, 0, 100, 30});
    lone->becomeFirstResponder();
    ASSERT_TRUE(Keyboard::shared().isVisible());
    // The field was never put in a window, so no superview holds it. The checks below need
    // destruction alone to clear both the keyboard and the first responder.
    lone.reset();
    EXPECT_FALSE(Keyboard::shared().isVisible());
    EXPECT_EQ(Responder::firstResponder(), nullptr);
}

TEST_F(Typing, RemovingTheFieldFromTheWindowEndsEditing)
{
    field->becomeFirstResponder();
    // The fixture still owns the field, so it is leaving the window, not being destroyed, that
    // ends the edit.
    field->removeFromSuperview();
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(Keyboard::shared().isVisible());
}

struct ViewDelegate : TextViewDelegate {
    std::vector<std::string> log;
    bool textViewShouldChangeText(TextView& tv, TextRange, const std::string& text) override
    {
        log.push_back("should '" + text + "'");
        // Treats return as a "done" key: it resigns from inside the callback, then refuses the
        // newline so that it never enters the text. The question is already logged by then.
        if (text == "\n") {
            tv.resignFirstResponder();
            return false;
        }
        return true;
    }
    void textViewDidChange(TextView& tv) override { log.push_back("did '" + tv.text() + "'"); }
};

TEST_F(Typing, TextViewNewlineCanEndEditingAndContentGrows)
{
    auto tv = TextView::make({0, 0, 200, 100});
    window->addSubview(tv);
    auto d = std::make_shared<ViewDelegate>();
    tv->setDelegate(d);
    ASSERT_TRUE(EventDriver::tap(tv));
    // Baseline taken while the view is still empty, for the growth check at the end.
    double oneLine = tv->contentSize().height;
    EventDriver::type("好");
    EventDriver::pressReturn();
    // The newline has a "should" but no "did", because the delegate refused it.
    EXPECT_EQ(d->log, (std::vector<std::string>{"should '好'", "did '好'", "should '\n'"}));
    EXPECT_FALSE(tv->isFirstResponder());
    EXPECT_EQ(tv->text(), "好");
    tv->setText("很长的一段评论内容，会在文本视图里折成好几行，每行都增加内容的高度。再多写一些字让它更长。");
    EXPECT_GT(tv->contentSize().height, oneLine + tv->font().lineHeight());
}

TEST_F(Typing, CopyMenuPutsTheSelectionOnThePasteboard)
{
    auto tv = TextView::make({0, 0, 200, 100});
    tv->setEditable(false);
    tv->setText("复制这段");
    window->addSubview(tv);
    tv->becomeFirstResponder();
    EXPECT_FALSE(Keyboard::shared().isVisible()); // read-only text has no keyboard
    // Each of these characters is one UTF-16 unit, so the range takes the first two of the four.
    tv->setSelectedRange({0, 2});
    MenuController::shared().setTargetRect({0, 0, 200, 20}, tv);
    MenuController::shared().setMenuVisible(true, true);
    ASSERT_TRUE(MenuController::shared().isMenuVisible());
    auto actions = MenuController::shared().visibleActions();
    EXPECT_NE(std::find(actions.begin(), actions.end(), EditAction::Copy), actions.end());
    EXPECT_EQ(std::find(actions.begin(), actions.end(), EditAction::Paste), actions.end());
    // Performing the action both fills the pasteboard and closes the menu.
    EXPECT_TRUE(MenuController::shared().perform(EditAction::Copy));
    EXPECT_EQ(Pasteboard::general().string(), "复制");
    EXPECT_FALSE(MenuController::shared().isMenuVisible());
}

} // namespace
