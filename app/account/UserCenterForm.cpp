/*
 * Builds the views of the account-centre forms and chooses the text those forms show for a service
 * reply. The builders nest: makeCodeBox puts a field from makeField and a button from
 * makeSendCodeButton into a box from makeBox, then hands the parts back so the caller can attach
 * actions. Nothing is kept here between calls. sendCodeLook supplies the two faces a
 * ZTCodeCountdown gives the send-code button, and codeCallbacks ties a reply to the function that
 * ends that countdown early. replyText and codeCallbacks both go through textOf, so they choose
 * their text by the same rules.
 */
#include "app/account/UserCenterForm.h"

#include "app/service/client/ZTUserCenterClient.h"
#include "app/shell/BaseViewController.h"
#include "app/shell/kit/HUDView+QX.h"

#include "platform/foundation/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"

namespace UserCenterForm {

namespace {
constexpr double kFontSize = 15;
constexpr double kButtonFontSize = 14;
constexpr double kFieldPadding = 10;
constexpr double kSendWidth = 100;
constexpr std::string_view kCodePlaceholder = "请输入验证码";
} // namespace

// The result is not rounded: a side of 414 gives 20, 207 gives 10 and 375 gives about 18.1.
double sideMargin(double side) { return 20 * side / kDesignWidth; }

ui::Color contentBackground() { return ui::Color::rgb(248, 248, 248); }

void setBorder(ui::View& box)
{
    box.layer().borderWidth = 1;
    box.layer().borderColor = ui::Color::rgb(221, 221, 221);
    box.layer().cornerRadius = 5;
}

std::shared_ptr<ui::View> makeBox(const ui::Rect& frame, std::string_view identifier)
{
    auto box = ui::View::make(frame);
    box->setBackgroundColor(ui::Color::white());
    setBorder(*box);
    box->setIdentifier(std::string(identifier));
    return box;
}

// The button has a fixed width of 100 and the field takes the rest, so the frame must be wider
// than that: a box 374 wide gets a field of 274 and a button starting at x 274. Both frames are in
// the box's own coordinates and start from 0, whatever origin the box has.
CodeBox makeCodeBox(const ui::Rect& frame, std::string_view boxIdentifier, std::string_view fieldIdentifier,
                    std::string_view buttonIdentifier)
{
    CodeBox made;
    made.box = makeBox(frame, boxIdentifier);
    const double w = frame.width(), h = frame.height();
    made.field = makeField({0, 0, w - kSendWidth, h}, kCodePlaceholder);
    made.field->setKeyboardType(ui::KeyboardType::NumberPad);
    made.field->setTextContentType(ui::TextContentType::OneTimeCode);
    made.field->setIdentifier(std::string(fieldIdentifier));
    made.box->addSubview(made.field);
    made.sendButton = makeSendCodeButton({w - kSendWidth, 0, kSendWidth, h});
    made.sendButton->setIdentifier(std::string(buttonIdentifier));
    made.box->addSubview(made.sendButton);
    return made;
}

std::shared_ptr<ui::TextField> makeField(const ui::Rect& frame, std::string_view placeholder)
{
    auto field = ui::TextField::make(frame);
    field->setFont(ui::Font::systemFont(kFontSize));
    ui::TextAttributes grey;
    grey.foregroundColor = ui::Color::rgb(199, 199, 205);
    grey.font = ui::Font::systemFont(kFontSize);
    field->setAttributedPlaceholder(ui::AttributedString(std::string(placeholder), grey));
    // An empty spacer that keeps the text and placeholder 10 points away from the left edge. The
    // mode below keeps it in place during editing too, so the text does not jump when typing
    // starts.
    field->setLeftView(ui::View::make({0, 0, kFieldPadding, kFieldPadding}));
    field->setLeftViewMode(ui::TextFieldViewMode::Always);
    return field;
}

std::shared_ptr<ui::Label> makeCaption(const ui::Rect& frame, std::string_view text)
{
    auto label = ui::Label::make(frame);
    label->setText(std::string(text));
    label->setFont(ui::Font::systemFont(kFontSize));
    label->setTextColor(ui::Color::black());
    return label;
}

std::shared_ptr<ui::Button> makeSendCodeButton(const ui::Rect& frame)
{
    auto button = ui::Button::make(frame);
    button->setTitle(std::string(kSendCodeTitle), ui::ControlState::Normal);
    button->setTitleColor(ui::Color::rgb(18, 183, 245), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFont(kButtonFontSize));
    return button;
}

// Each face sets the title, font, colour and touch state in full, so either can follow the other
// with nothing left over. A property added to one has to be set in the other as well. The lambdas
// capture nothing, so the returned look can outlive its caller.
ZTCodeCountdown::Look sendCodeLook()
{
    ZTCodeCountdown::Look look;
    look.counting = [](ui::Button& button, int seconds) {
        button.setTitle(fnd::format(kCountingFormat, seconds), ui::ControlState::Normal);
        button.titleLabel()->setFont(ui::Font::systemFont(kButtonFontSize));
        button.setTitleColor(ui::Color::rgb(153, 153, 153), ui::ControlState::Normal);
        button.setUserInteractionEnabled(false);
    };
    look.idle = [](ui::Button& button) {
        button.setTitle(std::string(kSendCodeTitle), ui::ControlState::Normal);
        button.titleLabel()->setFont(ui::Font::systemFont(kButtonFontSize));
        button.setTitleColor(ui::Color::rgb(18, 183, 245), ui::ControlState::Normal);
        button.setUserInteractionEnabled(true);
    };
    return look;
}

void stopKeepingColour(ZTCodeCountdown& countdown, ui::Button& button)
{
    // Read before stop(), because the idle face from sendCodeLook paints the title blue. Stopped
    // in the middle of a count, the button then has the idle title but keeps the grey it had while
    // counting.
    const auto colour = button.titleColor(ui::ControlState::Normal);
    countdown.stop();
    button.setTitleColor(colour, ui::ControlState::Normal);
    button.setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Center);
}

namespace {

// A template because replyText passes a braced list and codeCallbacks a stored vector. The unknown
// status is dealt with before the table is searched, so an entry for ZTRequestStatsUnknown in
// `known` has no effect.
template <class Range>
std::string textOf(const fnd::Json* reply, const Range& known, std::string_view other, std::string_view failed)
{
    const auto status = ZTUserCenterClient::requestStats(reply);
    if (status == ZTRequestStatsUnknown)
        return ZTReplyErrinfo(reply, failed);
    // The first match wins, so a later entry with the same status is ignored. A match with an
    // empty text does not go on to `other`; it shows the reply's own words.
    for (const auto& entry : known)
        if (entry.status == status)
            return entry.text.empty() ? ZTReplyErrinfo(reply, failed) : std::string(entry.text);
    return other.empty() ? ZTReplyErrinfo(reply, failed) : std::string(other);
}

} // namespace

std::string replyText(const fnd::Json* reply, std::initializer_list<StatusText> known, std::string_view other,
                      std::string_view failed)
{
    return textOf(reply, known, other, failed);
}

// The table is moved into the success callback, but its entries, `other` and `failed` are string
// views: the characters behind them must live until the request has answered, as string literals
// do. `stopEarly` is copied into both callbacks and called without a check, so it must not be
// empty.
CodeCallbacks codeCallbacks(std::vector<StatusText> known, std::string_view other, std::string_view failed,
                            std::function<void()> stopEarly)
{
    CodeCallbacks callbacks;
    callbacks.success = [known = std::move(known), other, failed, stopEarly](net::JsonValue reply) {
        QX::showSuccess(textOf(reply.get(), known, other, failed));
        // Decided by the status and not by the text shown, so a table entry can change the wording
        // of an answer without changing whether the countdown goes on.
        if (ZTUserCenterClient::requestStats(reply) != ZTRequestStatsSuccess)
            stopEarly();
    };
    callbacks.failure = [failed, stopEarly](const fnd::Error&) {
        QX::showSuccess(failed);
        stopEarly();
    };
    return callbacks;
}

std::shared_ptr<ui::Button> makeConfirmButton(const ui::Rect& frame)
{
    auto button = ui::Button::make(frame);
    button->setTitle(std::string(kConfirmTitle), ui::ControlState::Normal);
    button->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFont(kButtonFontSize));
    button->setBackgroundColor(ui::Color::rgb(78, 203, 243));
    button->layer().cornerRadius = 5;
    button->setClipsToBounds(true);
    button->setIdentifier("sureButton");
    return button;
}

// The width is read from `root` at the time of the call, so `root` must already have its size. The
// title is inset by the back button's width on both sides, which centres it on the page and not on
// the space beside the button: on a 414-point root it runs from x 44 to 370.
std::shared_ptr<ui::Button> addHeader(ui::View& root, std::string_view title, std::shared_ptr<ui::Label>* titleLabel)
{
    const double w = root.bounds().width();
    auto back = ui::Button::make(ui::Rect{0, kHeaderTop, kHeaderHeight, kHeaderHeight});
    back->setImage(ui::Image::named(BaseViewController::kBackImage), ui::ControlState::Normal);
    back->setIdentifier("backButton");
    root.addSubview(back);

    auto label = ui::Label::make({kHeaderHeight, kHeaderTop, w - 2 * kHeaderHeight, kHeaderHeight});
    label->setText(std::string(title));
    label->setFont(ui::Font::systemFont(BaseViewController::kTitleFontSize));
    label->setTextColor(ui::Color::black());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setIdentifier("titleLabel");
    root.addSubview(label);
    if (titleLabel)
        *titleLabel = label;
    return back;
}

} // namespace UserCenterForm
