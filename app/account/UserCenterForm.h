#pragma once

// The look shared by the account centre's forms (password change and reset,
// phone binding and unbinding): the side margin, the bordered field boxes,
// the fields with their grey placeholders, the send-code button and the blue
// confirm button made in code.

#include "app/account/ZTCodeCountdown.h"
#include "app/service/client/ZTUserCenterClient.h"

#include "platform/ui/Geometry.h"

#include <memory>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>
#include <string_view>

namespace ui {
class Button;
struct Color;
class Label;
class TextField;
class View;
} // namespace ui

namespace UserCenterForm {

inline constexpr std::string_view kConfirmTitle = "确认";
inline constexpr std::string_view kSendCodeTitle = "发送验证码";
// The send-code button while it counts down.
inline constexpr std::string_view kCountingFormat = "重新发送%dS";
inline constexpr double kDesignWidth = 414;
inline constexpr double kFieldHeight = 44;
// The confirm button sits this far below the last field box.
inline constexpr double kConfirmGap = 44;
// The form's top bar: a back button and the title, under the status bar.
inline constexpr double kHeaderTop = 20;
inline constexpr double kHeaderHeight = 44;
inline constexpr double kContentTop = kHeaderTop + kHeaderHeight;

// 20 points on a 414-point side, in proportion.
double sideMargin(double side);
ui::Color contentBackground();

// A 1-point RGB 221 border with corner radius 5.
void setBorder(ui::View& box);
// A white bordered box for a field.
std::shared_ptr<ui::View> makeBox(const ui::Rect& frame, std::string_view identifier);
// A box holding the code field (a number pad) and the send-code button at its right end.
struct CodeBox {
    std::shared_ptr<ui::View> box;
    std::shared_ptr<ui::TextField> field;
    std::shared_ptr<ui::Button> sendButton;
};
CodeBox makeCodeBox(const ui::Rect& frame, std::string_view boxIdentifier, std::string_view fieldIdentifier,
                    std::string_view buttonIdentifier);
// A field of system font 15 whose placeholder is grey (RGB 199,199,205).
std::shared_ptr<ui::TextField> makeField(const ui::Rect& frame, std::string_view placeholder);
// A left-aligned caption of system font 15.
std::shared_ptr<ui::Label> makeCaption(const ui::Rect& frame, std::string_view text);
// "发送验证码", system font 14, RGB 18,183,245.
std::shared_ptr<ui::Button> makeSendCodeButton(const ui::Rect& frame);
// The send-code button's countdown: "重新发送nS" in grey, taking no touches,
// then "发送验证码" in blue, taking touches again.
ZTCodeCountdown::Look sendCodeLook();
// Stops the countdown early as the phone screens do: "发送验证码" again,
// centred and taking touches, in the colour the last tick left.
void stopKeepingColour(ZTCodeCountdown& countdown, ui::Button& button);

// What a reply of the account-centre calls shows: the text of its status
// (the reply's "errinfo" for an empty one), "errinfo" for a status the map
// does not know, `other` for the rest ("errinfo" again when it is empty).
// Where "errinfo" is shown but empty, the form's `failed` text shows instead.
struct StatusText {
    ZTRequestStats status;
    std::string_view text;
};
std::string replyText(const fnd::Json* reply, std::initializer_list<StatusText> known, std::string_view other,
                      std::string_view failed);

// The callbacks of a phone screen's code request: the reply's text as
// replyText gives it (`failed` for an empty "errinfo"), or `failed` for a
// transport failure; `stopEarly` runs for every answer but status 2.
struct CodeCallbacks {
    ZTUserCenterClient::Reply success;
    ZTUserCenterClient::Failure failure;
};
CodeCallbacks codeCallbacks(std::vector<StatusText> known, std::string_view other, std::string_view failed,
                            std::function<void()> stopEarly);

// "确认", system font 14, white on RGB 78,203,243, radius 5, clipped.
std::shared_ptr<ui::Button> makeConfirmButton(const ui::Rect& frame);
// The back button and the centred title at the top of `root`; the back
// button is returned for its action.
std::shared_ptr<ui::Button> addHeader(ui::View& root, std::string_view title,
                                      std::shared_ptr<ui::Label>* titleLabel = nullptr);

} // namespace UserCenterForm
