#pragma once

// The two pages of the paged sign-in and sign-up container: white Latin
// titles over the container's picture, fields filled from the saved
// credentials, image buttons, and a keyboard shift of their own (the
// container turns the keyboard manager off while it shows).

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class ZTCodeCountdown;
namespace ui {
class Button;
class GestureRecognizer;
class ImageView;
class Label;
} // namespace ui

// What both pages share: the holder, the duty label, the title and the
// label pairs, and the shift that keeps the edited field above a 216-point
// keyboard.
class ZTAccountPage : public ui::ViewController, public ui::TextFieldDelegate {
public:
    static constexpr double kDesignWidth = 414;
    static constexpr std::string_view kTitleFont = "Futura LT";
    static constexpr std::string_view kDutyText = "免责声明";
    static constexpr std::string_view kStatementAlertTitle = "责任声明";
    static constexpr std::string_view kStatementButton = "知道了";
    static constexpr double kKeyboardHeight = 216;
    static constexpr double kShiftMargin = 70 + 20;
    static constexpr double kShiftDuration = 0.3;

    // Screen width over the design width.
    static double scale();
    // How far the page moves up for the field: none when it stays clear.
    static double shiftFor(double viewHeight, const ui::Rect& fieldFrame);

    void createDutyStatement();
    virtual void hideKeyboard() = 0;

    // TextFieldDelegate: the keyboard shift.
    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;

    const std::shared_ptr<ui::Label>& dutyLabel() const { return dutyLabel_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }

protected:
    // The holder, the duty label and the title (its first `large` characters at 72).
    void buildHead(std::string_view title, std::size_t large);
    // A Latin label under `above` with its Chinese label after it; returns the Latin one.
    std::shared_ptr<ui::Label> addPair(std::string latin, std::string chinese, double gap, const ui::View& above,
                                       std::shared_ptr<ui::Label>* chineseOut);
    // A white field from 10 right of the label to `inset` inside the holder, bottom on the label's.
    std::shared_ptr<ui::TextField> addField(const ui::Label& label, double inset, std::string identifier);
    std::shared_ptr<ui::Button> addImageButton(std::string_view image, std::string identifier);
    // Extra lift for a field (the sign-up code field); whether its end keeps the page up.
    virtual double extraShift(const ui::TextField&) const { return 0; }
    virtual bool keepsShiftOnEnd(const ui::TextField&) const { return false; }
    void moveView(double y);
    void dutyTapped(ui::GestureRecognizer&);

    std::shared_ptr<ui::ImageView> holder_;
    std::shared_ptr<ui::Label> dutyLabel_;
    std::shared_ptr<ui::Label> titleLabel_;
};

// The sign-in page.
class LoginViewController : public ZTAccountPage {
public:
    static constexpr std::string_view kTitleText = "LOG IN 登入墨维";
    static constexpr std::string_view kAccountPlaceholder = "岱澜账号/绑定手机号";
    static constexpr std::string_view kPasswordPlaceholder = "请输入密码";

    LoginViewController();
    ~LoginViewController() override;
    const char* className() const override { return "LoginViewController"; }

    void viewDidLoad() override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;

    void setUserAccount(std::string account) { userAccount_ = std::move(account); }
    const std::string& userAccount() const { return userAccount_; }
    // The fields from the saved credentials.
    void fillSavedCredentials();
    void goAction();
    void showForgetView();
    void hideKeyboard() override;
    void hidePromptView();

    bool textFieldShouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                         const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    const std::shared_ptr<ui::TextField>& accountTxtField() const { return accountTxtField_; }
    const std::shared_ptr<ui::TextField>& passwordTxtField() const { return passwordTxtField_; }
    const std::shared_ptr<ui::Button>& goSignUpButton() const { return goSignUpButton_; }
    const std::shared_ptr<ui::Button>& goButton() const { return goButton_; }
    const std::shared_ptr<ui::Button>& forgetButton() const { return forgetButton_; }

private:
    void accountTextDidChange();

    std::string userAccount_;
    std::optional<std::string> accountLastInput_;
    std::shared_ptr<ui::TextField> accountTxtField_;
    std::shared_ptr<ui::TextField> passwordTxtField_;
    std::shared_ptr<ui::Button> goSignUpButton_;
    std::shared_ptr<ui::Button> goButton_;
    std::shared_ptr<ui::Button> forgetButton_;
    fnd::Observer textChangeObserver_;
    fnd::Observer networkObserver_;
};

// The sign-up page.
class SignInViewController : public ZTAccountPage {
public:
    static constexpr std::string_view kTitleText = "SIGN UP 注册墨维";
    static constexpr std::string_view kCountingFormat = "%dS";
    static constexpr double kCodeShift = 30;

    SignInViewController();
    ~SignInViewController() override;
    const char* className() const override { return "SignInViewController"; }

    void viewDidLoad() override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;

    // Begins with "1" and is 11 characters long.
    static bool isLegitimatePhoneNumber(std::string_view text);

    void getCaptcha();
    void goAction();
    void signInAction();
    void resetCheckButton();
    void clearTimerButton();
    void clearTextFieldContent();
    void hideKeyboard() override;
    bool isCountingDown() const;

    bool textFieldShouldReturn(ui::TextField& field) override;

    const std::shared_ptr<ui::TextField>& accountTxtField() const { return accountTxtField_; }
    const std::shared_ptr<ui::TextField>& passwordTxtField() const { return passwordTxtField_; }
    const std::shared_ptr<ui::TextField>& captchaTxtField() const { return captchaTxtField_; }
    const std::shared_ptr<ui::Button>& buttonCaptcha() const { return buttonCaptcha_; }
    const std::shared_ptr<ui::Button>& buttonGoLogin() const { return buttonGoLogin_; }
    const std::shared_ptr<ui::Button>& goButton() const { return goButton_; }

protected:
    double extraShift(const ui::TextField& field) const override;
    bool keepsShiftOnEnd(const ui::TextField& field) const override;

private:
    std::shared_ptr<ui::TextField> accountTxtField_;
    std::shared_ptr<ui::TextField> passwordTxtField_;
    std::shared_ptr<ui::TextField> captchaTxtField_;
    std::shared_ptr<ui::Button> buttonCaptcha_;
    std::shared_ptr<ui::Button> buttonGoLogin_;
    std::shared_ptr<ui::Button> goButton_;
    std::unique_ptr<ZTCodeCountdown> timer_;
};
