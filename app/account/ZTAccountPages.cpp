/*
 * Builds the paged sign-in and sign-up screens on a common base that draws the head, the label
 * pairs and the fields and lifts the page clear of the keyboard. Each viewDidLoad lays its page
 * out from top to bottom, every step reading the frame of the one before. The typed text passes
 * the checks of ZTNewLoginViewController or ZTNewSignViewController before a request goes out, and
 * the callbacks hold the page weakly. The sign-up page also owns a ZTCodeCountdown, started with
 * the code request and stopped when that request is refused or fails.
 */
#include "app/account/ZTAccountPages.h"

#include "app/account/AccountModel.h"
#include "app/account/BindedUser.h"
#include "app/account/User.h"
#include "app/account/ZTCodeCountdown.h"
#include "app/account/ZTNewLoginViewController.h"
#include "app/account/ZTNewSignViewController.h"
#include "app/service/client/ZTAccountClient.h"
#include "app/service/request/ZTBaseRequest.h"
#include "app/shell/Storyboards.h"
#include "app/shell/categories/UILabel+ZTAddition.h"
#include "app/shell/kit/HUDView+QX.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace {

constexpr ui::Color kDutyColor = ui::Color::rgb(80, 210, 190);
constexpr ui::Color kPlaceholderColor = ui::Color::rgb(0x66, 0x66, 0x66);
constexpr double kDutyX = 18;
constexpr double kDutyTopRatio = 15.0 / 92.0;
constexpr double kLargeTitle = 72;
constexpr double kSmallTitle = 19;
constexpr double kLatinSize = 25;
constexpr double kChineseSize = 16;
constexpr double kChineseLift = 4;
constexpr double kFieldGap = 10;
constexpr double kFieldHeight = 30;
constexpr double kFieldMinWidth = 20;
constexpr double kButtonX = 16;
constexpr double kForgetGap = 10;
constexpr double kCodeHolderWidth = 70;
constexpr double kCodeHolderHeight = 30;
constexpr double kCodeButtonHeight = 25;
constexpr double kCountingFont = 18;
constexpr double kCountingRadius = 15;

// Undoes what showCodeCounting sets: the title, the round border and the blocked touches. A
// property added there needs its reset here, or it stays on the button after the count.
void showCodeIdle(ui::Button& button)
{
    button.setTitle(std::nullopt, ui::ControlState::Normal);
    button.setImage(ui::Image::named("btn_code"), ui::ControlState::Normal);
    button.layer().cornerRadius = 0;
    button.layer().borderWidth = 0;
    button.setUserInteractionEnabled(true);
}

void showCodeCounting(ui::Button& button, int seconds)
{
    button.setImage(ui::Image(), ui::ControlState::Normal);
    button.setTitle(fnd::format(SignInViewController::kCountingFormat, seconds), ui::ControlState::Normal);
    button.titleLabel()->setFont(ui::Font::systemFont(kCountingFont));
    button.titleLabel()->setTextAlignment(ui::TextAlignment::Center);
    button.layer().cornerRadius = kCountingRadius;
    button.layer().borderWidth = 1;
    button.layer().borderColor = kDutyColor;
    // getCaptcha runs from this button's tap, so blocking touches keeps a second code from being
    // requested while the seconds run.
    button.setUserInteractionEnabled(false);
}

// The white title: its first `large` characters big, the rest small, both
// sizes times `factor`.
ui::AttributedString pagedTitleText(std::string_view title, std::size_t large, double factor)
{
    ui::AttributedString text(std::string(title), {});
    // `large` must not exceed this length, because the rest is an unsigned difference that would
    // wrap round. A title of 12 with `large` 6 gives the ranges {0, 6} and {6, 6}.
    const auto length = text.length();
    text.addForegroundColor({0, length}, ui::Color::white());
    text.addFont({0, large}, ui::Font::fontWithName(ZTAccountPage::kTitleFont, kLargeTitle * factor));
    text.addFont({large, length - large}, ui::Font::fontWithName(ZTAccountPage::kTitleFont, kSmallTitle * factor));
    return text;
}

} // namespace

// ---- shared ----

double ZTAccountPage::scale() { return ui::Screen::main().bounds().width() / kDesignWidth; }

// The room left between the field's lower edge, with its margin, and the top of the keyboard. A
// negative result is the distance the page has to rise. For a view 600 high, a field ending at 400
// and a keyboard with margin of 250 in all, it is 600 - 650 = -50.
double ZTAccountPage::shiftFor(double viewHeight, const ui::Rect& field)
{
    return viewHeight - (field.y() + field.height() + kKeyboardHeight + kShiftMargin);
}

// Has to run before the other builders: addPair, addField and addImageButton add to holder_, and
// addPair also aligns to dutyLabel_, without testing either for null. The view must have its size
// by then, since the positions are worked out from its bounds.
void ZTAccountPage::buildHead(std::string_view title, std::size_t large)
{
    const double s = scale();
    auto root = view();
    root->setBackgroundColor(ui::Color::clear());
    holder_ = ui::ImageView::make(root->bounds());
    // An image view takes no touches by default, and neither would anything inside it. The page's
    // fields and buttons all sit in holder_, so they depend on this line.
    holder_->setUserInteractionEnabled(true);
    // The 72-point title is wider than a small phone: it stays on its page.
    holder_->setClipsToBounds(true);
    root->addSubview(holder_);

    dutyLabel_ = ZTAddition::createLabelWithText(std::string(kDutyText), kDutyColor, ui::Font::systemFont(17));
    dutyLabel_->sizeToFit();
    auto frame = dutyLabel_->frame();
    // The height is a share of the page: a view 736 high puts the label at 736 * 15 / 92 = 120.
    frame.origin = {kDutyX, root->bounds().height() * kDutyTopRatio};
    dutyLabel_->setFrame(frame);
    // Labels ignore touches by default too; without this the tap recogniser added below would not
    // fire.
    dutyLabel_->setUserInteractionEnabled(true);
    dutyLabel_->setIdentifier("dutyLabel");
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget(sharedAs<ZTAccountPage>(), &ZTAccountPage::dutyTapped);
    dutyLabel_->addGestureRecognizer(tap);
    holder_->addSubview(dutyLabel_);

    titleLabel_ = ui::Label::make();
    titleLabel_->setAttributedText(pagedTitleText(title, large, 1));
    titleLabel_->sizeToFit();
    // A title running past the page's right edge with this font shrinks, both
    // of its sizes by one factor, until it keeps the page's margin there too.
    const double room = root->bounds().width() - 2 * kDutyX;
    double factor = 1;
    // Text width need not follow the font size exactly, so the title is measured again after each
    // change. With 378 points of room and a title 420 wide, the factor becomes 0.9 and the sizes
    // 64.8 and 17.1. The factor is multiplied up because pagedTitleText starts from the full sizes
    // each time. Three tries bound the loop; what still sticks out is clipped by holder_.
    for (int tries = 0; tries < 3 && titleLabel_->frame().width() > room; ++tries) {
        factor *= room / titleLabel_->frame().width();
        titleLabel_->setAttributedText(pagedTitleText(title, large, factor));
        titleLabel_->sizeToFit();
    }
    frame = titleLabel_->frame();
    // Placed after the last sizeToFit, so that the pairs below start from the title's final
    // height.
    frame.origin = {kDutyX, dutyLabel_->frame().maxY() + 40 * s};
    titleLabel_->setFrame(frame);
    holder_->addSubview(titleLabel_);
}

// Returns the Latin label, which the next pair or a button is placed under, and gives the Chinese
// one through `chineseOut`, which addField starts from. `chineseOut` is written without a check
// and must not be null. `above` decides only the y; the x is that of dutyLabel_, so the pairs
// share one left edge. `gap` is in design points and is scaled here.
std::shared_ptr<ui::Label> ZTAccountPage::addPair(std::string latin, std::string chinese, double gap,
                                                  const ui::View& above, std::shared_ptr<ui::Label>* chineseOut)
{
    auto label = ZTAddition::createLabelWithText(std::move(latin), ui::Color::white(), ui::Font::fontWithName(kTitleFont, kLatinSize));
    label->sizeToFit();
    auto frame = label->frame();
    frame.origin = {dutyLabel_->frame().x(), above.frame().maxY() + gap * scale()};
    label->setFrame(frame);
    holder_->addSubview(label);

    auto second = ZTAddition::createLabelWithText(std::move(chinese), ui::Color::white(), ui::Font::systemFont(kChineseSize));
    second->sizeToFit();
    auto secondFrame = second->frame();
    // Starts where the Latin label ends; the space at the end of texts such as "ACCOUNT "
    // separates the two. Small text has less depth under its baseline than large text, so with
    // equal bottoms it would sit too low, and the 4-point lift brings the baselines closer.
    secondFrame.origin = {frame.maxX(), frame.maxY() - kChineseLift - secondFrame.height()};
    second->setFrame(secondFrame);
    holder_->addSubview(second);
    *chineseOut = second;
    return label;
}

// `label` must already have its final frame, since the field is placed to the right of it. `inset`
// is the margin kept at the holder's right edge.
std::shared_ptr<ui::TextField> ZTAccountPage::addField(const ui::Label& label, double inset, std::string identifier)
{
    const auto anchor = label.frame();
    const double x = anchor.maxX() + kFieldGap;
    // In a holder 320 wide with inset 20, a label ending at 150 gives x 160 and a width of 140. A
    // label ending at 300 would give 320 - 20 - 310 = -10, and the minimum makes that 20.
    const double width = std::max(kFieldMinWidth, holder_->bounds().width() - inset - x);
    // The field's bottom meets the label's bottom, and the content is aligned to the bottom as
    // well, so typed text lies on the label's line although the field is taller.
    auto field = ui::TextField::make({x, anchor.maxY() - kFieldHeight, width, kFieldHeight});
    field->setTextColor(ui::Color::white());
    field->setFont(ui::Font::systemFont(kChineseSize));
    field->setContentVerticalAlignment(ui::ContentVerticalAlignment::Bottom);
    field->setReturnKeyType(ui::ReturnKeyType::Done);
    // The page is the delegate of each field made here. The keyboard shift, the Return key and the
    // sign-in page's record of the last account text all depend on it.
    field->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(sharedAs<ZTAccountPage>()));
    field->setIdentifier(std::move(identifier));
    holder_->addSubview(field);
    return field;
}

// The button gets its size from the image and stays at the origin, so the caller has to place it
// and attach its action.
std::shared_ptr<ui::Button> ZTAccountPage::addImageButton(std::string_view image, std::string identifier)
{
    auto button = ui::Button::make();
    button->setImage(ui::Image::named(image), ui::ControlState::Normal);
    button->sizeToFit();
    button->setIdentifier(std::move(identifier));
    holder_->addSubview(button);
    return button;
}

void ZTAccountPage::dutyTapped(ui::GestureRecognizer&) { createDutyStatement(); }

void ZTAccountPage::createDutyStatement()
{
    ui::AlertView::make(std::string(kStatementAlertTitle), ZTNewSignViewController::statementText(), {},
                        std::string(kStatementButton), {})
        ->show();
}

// `y` is the position to go to, not a distance, so repeated calls do not add up and 0 is the
// resting place. Only y is changed, which leaves the x given by the paged container alone. The
// block holds the root view itself and not the page.
void ZTAccountPage::moveView(double y)
{
    auto root = view();
    ui::View::animate(kShiftDuration, [root, y] {
        auto frame = root->frame();
        frame.origin.y = y;
        root->setFrame(frame);
    });
}

// The field's frame is in the coordinates of holder_, which covers the root view, so it can be
// compared with the view's height directly. With a shift of -50 and an extra of 20 the page goes
// to y -70. A field that is not covered leaves the page where it stands.
void ZTAccountPage::textFieldDidBeginEditing(ui::TextField& field)
{
    const double d = shiftFor(view()->frame().height(), field.frame());
    if (d <= 0)
        moveView(d - extraShift(field));
}

void ZTAccountPage::textFieldDidEndEditing(ui::TextField& field)
{
    // A page already at rest needs no animation. keepsShiftOnEnd lets a page stay raised after a
    // given field, as sign-up does for its password.
    if (view()->frame().y() < 0 && !keepsShiftOnEnd(field))
        moveView(0);
}

// ---- sign-in ----

LoginViewController::LoginViewController() = default;
LoginViewController::~LoginViewController() = default;

// The pairs come before the fields and the fields before the saved values, because each needs what
// the step before has made. The buttons hang below the password pair, so a change of title or gap
// moves everything under it.
void LoginViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    const double s = scale();
    buildHead(kTitleText, 6);
    std::shared_ptr<ui::Label> accountChinese;
    std::shared_ptr<ui::Label> passwordChinese;
    auto account = addPair("ACCOUNT ", "账号", 35, *titleLabel_, &accountChinese);
    auto password = addPair("PASSWORD ", "密码", 12, *account, &passwordChinese);

    const auto placeholderFont = ui::Font::systemFont(16);
    accountTxtField_ = addField(*accountChinese, kFieldGap, "loginAccountField");
    accountTxtField_->setKeyboardType(ui::KeyboardType::ASCIICapable);
    ui::AttributedString accountHint(std::string(kAccountPlaceholder), {});
    accountHint.addForegroundColor({0, accountHint.length()}, kPlaceholderColor);
    accountHint.addFont({0, accountHint.length()}, placeholderFont);
    accountTxtField_->setAttributedPlaceholder(std::move(accountHint));

    passwordTxtField_ = addField(*passwordChinese, kFieldGap, "loginPasswordField");
    passwordTxtField_->setSecureTextEntry(true);
    ui::AttributedString passwordHint(std::string(kPasswordPlaceholder), {});
    passwordHint.addForegroundColor({0, passwordHint.length()}, kPlaceholderColor);
    passwordHint.addFont({0, passwordHint.length()}, placeholderFont);
    passwordTxtField_->setAttributedPlaceholder(std::move(passwordHint));
    // Called only now that both fields exist: the method tests the account field alone before it
    // writes to both.
    fillSavedCredentials();

    auto self = sharedAs<LoginViewController>();
    goSignUpButton_ = addImageButton("btn_signin", "goSignUpButton");
    auto frame = goSignUpButton_->frame();
    frame.origin = {kButtonX, password->frame().maxY() + 43 * s};
    goSignUpButton_->setFrame(frame);

    goButton_ = addImageButton("btn_go", "goButton");
    auto goFrame = goButton_->frame();
    // Lined up with the middle of the sign-up button, so the two stay level even when their images
    // differ in height.
    goFrame.origin = {holder_->bounds().width() - kButtonX - goFrame.width(), frame.midY() - goFrame.height() / 2};
    goButton_->setFrame(goFrame);
    goButton_->addTarget(self, &LoginViewController::goAction, ui::ControlEvent::TouchUpInside);

    forgetButton_ = addImageButton("forget_password", "forgetButton");
    forgetButton_->setBackgroundColor(ui::Color::clear());
    forgetButton_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    auto forgetFrame = forgetButton_->frame();
    forgetFrame.origin = {goFrame.midX() - forgetFrame.width() / 2, goFrame.maxY() + kForgetGap};
    forgetButton_->setFrame(forgetFrame);
    forgetButton_->addTarget(self, &LoginViewController::showForgetView, ui::ControlEvent::TouchUpInside);

    std::weak_ptr<LoginViewController> weak = self;
    auto& center = fnd::NotificationCenter::defaultCenter();
    networkObserver_ = center.addObserver(std::string(ZTBaseRequest::kNetworkIsAvailableNotification),
                                          [weak](const fnd::Notification&) {
                                              if (auto me = weak.lock())
                                                  me->hidePromptView();
                                          });
    // Subscribed by name alone, so a change in a field other than the account field also gets
    // here. accountTextDidChange looks at the account field whichever field has changed.
    textChangeObserver_ = center.addObserver(std::string(ui::TextField::kTextDidChangeNotification),
                                             [weak](const fnd::Notification&) {
                                                 if (auto me = weak.lock())
                                                     me->accountTextDidChange();
                                             });
}

// A missing saved value becomes an empty text, so whatever stood in the fields is replaced in
// either case.
void LoginViewController::fillSavedCredentials()
{
    if (!accountTxtField_)
        return;
    accountTxtField_->setText(ZTSavedCredentials::userName().value_or(""));
    passwordTxtField_->setText(ZTSavedCredentials::password().value_or(""));
}

// Works together with textFieldShouldChangeCharacters, which stores the account text just before
// an edit. If "ab" is stored and the next character is not acceptable, the edit first goes
// through, the check here fails, and "ab" is put back. With nothing stored yet the field is
// emptied.
void LoginViewController::accountTextDidChange()
{
    if (!accountTxtField_ || ZTNewLoginViewController::isAcceptableAccountInput(accountTxtField_->text()))
        return;
    QX::showSuccess(ZTNewLoginViewController::kIllegalAccountText);
    accountTxtField_->setText(accountLastInput_.value_or(""));
}

bool LoginViewController::textFieldShouldChangeCharacters(ui::TextField&, ui::TextRange, const std::string&)
{
    // Takes the account text whichever field is being edited. During a password edit that is
    // simply the current account, so the stored value stays the one to return to.
    accountLastInput_ = accountTxtField_ ? accountTxtField_->text() : std::string();
    return true;
}

void LoginViewController::goAction()
{
    hideKeyboard();
    // Copies, so that the request and its callback work with what was submitted even if the fields
    // are edited in the meantime.
    const std::string account = accountTxtField_->text();
    const std::string password = passwordTxtField_->text();
    // Returns the message of a failed check, or nothing when all is well; no request is sent while
    // there is a message.
    if (auto failure = ZTNewLoginViewController::firstFailedCheck(account, password)) {
        QX::showSuccess(*failure);
        return;
    }
    std::weak_ptr<LoginViewController> weak = sharedAs<LoginViewController>();
    // The account is captured by value because a successful sign-in is recorded and announced even
    // when the page has gone. Clearing the password and moving on to another screen are the parts
    // that need the page.
    AccountModel::loginByPhoneNumber(account, password, sharedAs<LoginViewController>(), [weak, account](bool signedIn) {
        if (!signedIn) {
            fnd::logDebug("登陆失败");
            return;
        }
        // Written before the notification is posted, so its receivers already find the new
        // account.
        User::defauleUser()->userLoginAccount = account;
        auto self = weak.lock();
        if (self)
            self->passwordTxtField_->setText("");
        fnd::NotificationCenter::defaultCenter().post(ZTNewLoginViewController::kLoginStatusChangedNotification);
        auto nav = self ? self->navigationController() : nullptr;
        if (!nav)
            return;
        // A member without a nickname is sent on to the screen for setting one; the others go back
        // to where they came from.
        if (gBindedUser.flag("is_setnick"))
            nav->popViewController(true);
        else
            ZTNewLoginViewController::pushNickScreen(*nav);
    });
}

void LoginViewController::showForgetView()
{
    if (auto nav = navigationController())
        nav->pushViewController(Storyboards::instantiate(Storyboards::kUserCenter,
                                                         ZTNewLoginViewController::kForgetStoryboardIdentifier),
                                true);
}

// The null test lets this be called before viewDidLoad has made the fields.
void LoginViewController::hideKeyboard()
{
    for (const auto& field : {accountTxtField_, passwordTxtField_})
        if (field && field->canResignFirstResponder())
            field->resignFirstResponder();
}

void LoginViewController::hidePromptView() { QX::hideHUDForView(view()); }

void LoginViewController::touchesBegan(const ui::TouchSet&, const ui::Event&)
{
    hideKeyboard();
    view()->endEditing(true);
}

// Return in the account field only closes the keyboard; in the password field, the last one, it
// also submits. The fields are told apart by address.
bool LoginViewController::textFieldShouldReturn(ui::TextField& field)
{
    field.resignFirstResponder();
    if (&field == passwordTxtField_.get())
        goAction();
    return true;
}

// ---- sign-up ----

SignInViewController::SignInViewController() = default;
SignInViewController::~SignInViewController() = default;

// The same order as on the sign-in page, with a third pair for the code. The countdown comes last
// because it is given the finished button.
void SignInViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    const double s = scale();
    constexpr double kInset = 20;
    buildHead(kTitleText, 7);
    std::shared_ptr<ui::Label> phoneChinese;
    std::shared_ptr<ui::Label> passwordChinese;
    std::shared_ptr<ui::Label> codeChinese;
    auto phone = addPair("ACCOUNT ", "手机号", 35, *titleLabel_, &phoneChinese);
    auto password = addPair("PASSWORD ", "密码", 12, *phone, &passwordChinese);
    auto code = addPair("CAPTCHA ", "验证码", 12, *password, &codeChinese);

    accountTxtField_ = addField(*phoneChinese, kInset, "signPhoneField");
    accountTxtField_->setKeyboardType(ui::KeyboardType::NumberPad);
    passwordTxtField_ = addField(*passwordChinese, kInset, "signPasswordField");
    passwordTxtField_->setSecureTextEntry(true);
    captchaTxtField_ = addField(*codeChinese, kInset, "signCaptchaField");
    captchaTxtField_->setKeyboardType(ui::KeyboardType::NumberPad);
    captchaTxtField_->setTextContentType(ui::TextContentType::OneTimeCode);

    auto self = sharedAs<SignInViewController>();
    // The holder is as high as the field, and the button, 25 high, starts at y 5 within it. Its
    // lower edge so meets the field's, where the text lies.
    auto codeHolder = ui::View::make({0, 0, kCodeHolderWidth, kCodeHolderHeight});
    buttonCaptcha_ = ui::Button::make(
        {0, kCodeHolderHeight - kCodeButtonHeight, kCodeHolderWidth, kCodeButtonHeight});
    buttonCaptcha_->imageView()->setContentMode(ui::ContentMode::ScaleAspectFill);
    buttonCaptcha_->setIdentifier("buttonCaptcha");
    // Gives the button its first face directly, as the countdown does not exist yet.
    showCodeIdle(*buttonCaptcha_);
    buttonCaptcha_->addTarget(self, &SignInViewController::getCaptcha, ui::ControlEvent::TouchUpInside);
    codeHolder->addSubview(buttonCaptcha_);
    captchaTxtField_->setRightView(codeHolder);
    captchaTxtField_->setRightViewMode(ui::TextFieldViewMode::Always);

    buttonGoLogin_ = addImageButton("btn_login", "buttonGoLogin");
    auto frame = buttonGoLogin_->frame();
    frame.origin = {kButtonX, code->frame().maxY() + 43 * s};
    buttonGoLogin_->setFrame(frame);

    goButton_ = addImageButton("btn_go", "goButton");
    auto goFrame = goButton_->frame();
    goFrame.origin = {holder_->bounds().width() - kButtonX - goFrame.width(), frame.midY() - goFrame.height() / 2};
    goButton_->setFrame(goFrame);
    goButton_->addTarget(self, &SignInViewController::goAction, ui::ControlEvent::TouchUpInside);

    // The page owns the countdown, so the countdown gets the page only weakly; a strong pointer
    // would keep both alive for good. The order inside Look is the counting face first, then the
    // idle one.
    timer_ = std::make_unique<ZTCodeCountdown>(std::weak_ptr<const void>(self), buttonCaptcha_,
                                               ZTCodeCountdown::Look{showCodeCounting, showCodeIdle});
}

// The length is tested first, which keeps front() from being called on an empty text. Only the
// length and the first byte are looked at: eleven characters starting with 1 pass, and the same
// number starting with 2 does not. A full-width 1 in first place fails, because its first byte is
// not '1'.
bool SignInViewController::isLegitimatePhoneNumber(std::string_view text)
{
    // Eleven characters, not bytes: a full-width digit is one.
    return fnd::utf16Length(text) == 11 && text.front() == '1';
}

void SignInViewController::getCaptcha()
{
    const std::string phone = accountTxtField_->text();
    if (phone.empty()) {
        QX::showSuccess(ZTNewSignViewController::kEmptyPhoneText);
        return;
    }
    if (!isLegitimatePhoneNumber(phone)) {
        QX::showSuccess(ZTNewSignViewController::kBadPhoneText);
        return;
    }
    // Started before the request is sent, so the button is blocked while the answer is awaited.
    // Each outcome other than success has to stop the count again, or the member would wait it out
    // without having been sent a code.
    resetCheckButton();
    std::weak_ptr<SignInViewController> weak = sharedAs<SignInViewController>();
    ZTAccountClient::sendSMSByPhoneNumber(
        phone,
        [weak](net::JsonValue reply) {
            auto self = weak.lock();
            if (!self)
                return;
            // Success returns and leaves the count running; the other cases break and reach
            // clearTimerButton below. A new case has to choose between the two.
            switch (ZTAccountClient::requestStats(reply)) {
            case ZTRequestStatsSuccess:
                // The countdown started with the request keeps running.
                QX::showSuccess(ZTNewSignViewController::kCodeSentText);
                return;
            case ZTRequestStatsAccountExists:
                QX::showSuccess(ZTNewSignViewController::kUserExistsText);
                break;
            case ZTRequestStatsUnknown:
                // A status the map does not know: the service's own words.
                QX::showSuccess(ZTReplyErrinfo(reply.get(), ZTNewSignViewController::kCodeFailedText));
                break;
            default:
                QX::showSuccess(ZTNewSignViewController::kCodeFailedText);
                break;
            }
            self->clearTimerButton();
        },
        [weak](const fnd::Error& error) {
            auto self = weak.lock();
            if (!self)
                return;
            self->clearTimerButton();
            QX::showSuccess(ZTNewSignViewController::kCodeRequestFailedText);
            fnd::logDebug("sign-up code request: " + error.message);
        });
}

// The three texts are copied before the check, so what was checked is what gets registered.
void SignInViewController::goAction()
{
    hideKeyboard();
    const std::string phone = accountTxtField_->text();
    const std::string password = passwordTxtField_->text();
    const std::string code = captchaTxtField_->text();
    if (auto failure = ZTNewSignViewController::firstFailedCheck(phone, password, code)) {
        QX::showSuccess(*failure);
        return;
    }
    std::weak_ptr<SignInViewController> weak = sharedAs<SignInViewController>();
    // The order of arguments differs from the check above: here the code comes before the
    // password. All three are strings, so the compiler would not notice a swap.
    ZTNewSignViewController::registerPhone(phone, code, password, [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        QX::show(ZTNewSignViewController::kRegisteredText, std::nullopt, self->view());
        // The confirmation stays readable for a moment before the sign-in begins. The page is
        // handed over weakly, so waiting for the delay does not keep a closed page alive.
        fnd::RunLoop::main().after(ZTNewSignViewController::kLoginDelay, weak,
                                   [](SignInViewController& page) { page.signInAction(); });
    });
}

// Reads the phone and the password from the fields again, after the delay. They must therefore
// still be filled at this point, which is why the fields are emptied in a callback from here and
// not once registration succeeds.
void SignInViewController::signInAction()
{
    std::weak_ptr<SignInViewController> weak = sharedAs<SignInViewController>();
    ZTNewSignViewController::signInRegistered(
        accountTxtField_->text(), passwordTxtField_->text(),
        [weak] {
            if (auto self = weak.lock())
                self->clearTextFieldContent();
        },
        // The page lives in the paged container: its stack is the container's.
        [weak] { ZTNewSignViewController::leaveAfterSignIn(weak.lock()); });
}

void SignInViewController::resetCheckButton()
{
    if (timer_)
        timer_->start();
}

// Does nothing before viewDidLoad has made the countdown, like resetCheckButton.
void SignInViewController::clearTimerButton()
{
    if (timer_)
        timer_->stop();
}

// False as well when there is no countdown yet.
bool SignInViewController::isCountingDown() const { return timer_ && timer_->isRunning(); }

void SignInViewController::clearTextFieldContent()
{
    // The count belongs to the phone number being cleared, so it ends with it and the emptied form
    // can ask for a code at once.
    clearTimerButton();
    for (const auto& field : {passwordTxtField_, captchaTxtField_, accountTxtField_})
        if (field)
            field->setText("");
}

void SignInViewController::hideKeyboard()
{
    for (const auto& field : {accountTxtField_, passwordTxtField_, captchaTxtField_})
        if (field && field->canResignFirstResponder())
            field->resignFirstResponder();
}

void SignInViewController::touchesBegan(const ui::TouchSet&, const ui::Event&)
{
    for (const auto& field : {accountTxtField_, passwordTxtField_})
        if (field && field->canResignFirstResponder())
            field->resignFirstResponder();
}

// The code field is the last of the form, so Return submits from there; in the other two it only
// closes the keyboard.
bool SignInViewController::textFieldShouldReturn(ui::TextField& field)
{
    field.resignFirstResponder();
    if (&field == captchaTxtField_.get())
        goAction();
    return true;
}

// Counts only when the code field is covered by the keyboard, because textFieldDidBeginEditing
// subtracts it inside that test.
double SignInViewController::extraShift(const ui::TextField& field) const
{
    return &field == captchaTxtField_.get() ? kCodeShift : 0;
}

// The code field lies below the password. Going from one to the other, the page can rise further
// from where it is instead of dropping to 0 first.
bool SignInViewController::keepsShiftOnEnd(const ui::TextField& field) const
{
    return &field == passwordTxtField_.get();
}
