/*
 * Builds a single text field whose title, placeholder, button and checks depend on an integer
 * type, and sends the text as a profile edit. A press of the bar button runs the check for the
 * type, and a refusal ends in a toast; otherwise the request goes out with one field filled. On
 * success the bound member takes the edit first, and the screen, if it still exists, pops itself.
 * The type has to be set before createUI, which reads it once for the texts.
 */
#include "app/account/ZTTextFiledEditInfoViewController.h"

#include "app/account/BindedUser.h"
#include "app/account/ZTNewLoginViewController.h"
#include "app/service/client/ZTUserClient.h"
#include "app/shell/kit/Tools.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"

#include <algorithm>
#include <array>

namespace {

struct Texts {
    std::string_view title;
    std::string_view placeholder;
    std::string_view button;
};

// Indexed by the type value, so the rows must stay in the order of the Type enum: 0 e-mail, 1
// nickname, 2 signature.
constexpr std::array<Texts, 3> kTexts{{
    {"account-emailcon-title", "account-emailcon-placeholder", "account-emailcon-submit"},
    {"account-info-nick", "account-nick-placeholder", "account-changepass-finish"},
    {"account-info-intro", "account-intro-placeholder", "account-changepass-finish"},
}};

std::string localized(std::string_view key) { return fnd::Bundle::main().localizedString(key); }

} // namespace

ZTTextFiledEditInfoViewController::ZTTextFiledEditInfoViewController() = default;
ZTTextFiledEditInfoViewController::~ZTTextFiledEditInfoViewController() = default;

void ZTTextFiledEditInfoViewController::createUI()
{
    const auto bounds = ui::Screen::main().bounds();
    // Scales with the shorter side, so rotation keeps the width: 375 x 667 gives 375 * 320 / 375 =
    // 320 points at x = 27.5, and 667 x 375 gives 320 points at x = 173.5.
    const double width = std::min(bounds.width(), bounds.height()) * 320 / 375;
    // Below the screen's own bar: base screens keep the stack's bar hidden.
    textField_ = ui::TextField::make({(bounds.width() - width) / 2, kBarHeight + 10, width, 40});
    textField_->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    textField_->setFont(ui::Font::systemFont(14));
    textField_->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    textField_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleBottomMargin);
    textField_->setIdentifier("editInfoField");
    view()->addSubview(textField_);
    setTextField();
}

void ZTTextFiledEditInfoViewController::setTextField()
{
    // The type is a plain int that a caller may set freely; one outside 0 to 2 leaves the screen
    // without title, placeholder and send button.
    if (textFieldType_ < 0 || textFieldType_ >= static_cast<int>(kTexts.size()))
        return;
    const auto& texts = kTexts[static_cast<std::size_t>(textFieldType_)];
    const std::string title = localized(texts.title);
    setTitle(title);
    showNavigationBar(title);
    textField_->setPlaceholder(localized(texts.placeholder));
    // The bar button keeps this handler, so a strong reference here would let the screen hold
    // itself alive through its own bar.
    std::weak_ptr<ZTTextFiledEditInfoViewController> weak = sharedAs<ZTTextFiledEditInfoViewController>();
    navigationbar()->setRightItem(
        ui::BarButtonItem::withTitle(localized(texts.button), ui::BarButtonItemStyle::Plain, [weak](ui::BarButtonItem&) {
            if (auto self = weak.lock())
                self->commitBtnClick();
        }));
}

std::optional<std::string_view> ZTTextFiledEditInfoViewController::checkText(int type, const std::string& text)
{
    switch (type) {
    case kEmail:
        if (text.empty())
            return kEmptyEmailText;
        return std::nullopt;
    case kNick: {
        if (text.empty())
            return kEmptyNickText;
        // Counted in UTF-16 units, not in visible characters: an emoji outside the basic plane
        // counts as two, so two of them make 4 and pass the minimum of 3.
        const auto length = fnd::utf16Length(text);
        if (length < kMinNickLength || length > kMaxNickLength)
            return kNickLengthText;
        // The pattern must match from start to end, so one blank anywhere refuses the nickname. "a
        // b" has 3 units, passes the length test and is stopped here.
        if (!Tools::isContainsWithString(text, kNoBlankPattern))
            return kNickBlankText;
        return std::nullopt;
    }
    // A signature has no rule, so an empty one is sent as well.
    default:
        return std::nullopt;
    }
}

void ZTTextFiledEditInfoViewController::commitBtnClick()
{
    // textField_ is null until createUI has run, so the view is loaded before the field is read.
    loadViewIfNeeded();
    const std::string text = textField_->text();
    if (auto refusal = checkText(textFieldType_, text)) {
        Tools::showToastWithMessage(*refusal);
        return;
    }
    switch (textFieldType_) {
    case kEmail:
        send("email", text, kEmailDoneText);
        break;
    case kNick:
        send("nick", text, kNickDoneText);
        break;
    case kIntro:
        send("intro", text, kIntroDoneText);
        break;
    default:
        break;
    }
}

void ZTTextFiledEditInfoViewController::send(std::string_view key, const std::string& text, std::string_view doneText)
{
    // One of the three is filled and the others stay nullopt, which keeps an untouched field apart
    // from one sent as empty text.
    std::optional<std::string> email, nick, intro;
    if (key == "email")
        email = text;
    else if (key == "nick")
        nick = text;
    else
        intro = text;
    std::weak_ptr<ZTTextFiledEditInfoViewController> weak = sharedAs<ZTTextFiledEditInfoViewController>();
    // The key is copied into a string for the reply, while doneText stays a view: it must point at
    // storage that outlives the request, as the static constants passed by commitBtnClick do.
    ZTUserClient::requestForChangeUserInfo(
        std::nullopt, email, nick, intro, std::nullopt,
        [weak, key = std::string(key), text, doneText](net::JsonValue reply) {
            const fnd::Json sent(text);
            gBindedUser.adoptEdit(reply.get(), key, &sent);
            // Runs whether or not the editor is still shown; just the pop and the toast below
            // depend on it. The e-mail and the signature post nothing.
            if (key == "nick")
                fnd::NotificationCenter::defaultCenter().post(
                    ZTNewLoginViewController::kLoginStatusChangedNotification);
            if (auto self = weak.lock())
                self->showMessage(doneText);
        },
        // A refusal was toasted by the client; a transport failure shows nothing.
        [](const fnd::Error&) {});
}

void ZTTextFiledEditInfoViewController::showMessage(std::string_view message)
{
    if (auto nav = navigationController())
        nav->popViewController(true);
    Tools::showToastWithMessage(message);
}
