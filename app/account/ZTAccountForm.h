#pragma once

// The look shared by the sign-in and sign-up forms: light blue ground, white
// rounded fields with a caption above their left end, a filled blue button
// and small right-aligned text buttons.

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

#include <memory>
#include <string>
#include <string_view>

class ZTCustomTextField;
namespace ui {
class Button;
class Label;
class TextFieldDelegate;
} // namespace ui

namespace ZTAccountForm {

inline constexpr double kDesignWidth = 414;
inline constexpr double kFieldHeight = 43;
inline constexpr double kFieldGap = 45;
inline constexpr double kFontSize = 14;
inline constexpr ui::Color kViewBackground = ui::Color::rgb(233, 246, 249);
inline constexpr ui::Color kLinkColor = ui::Color::rgb(18, 183, 245);

// s: the shorter side of the main screen over the design width.
double scale();

// A white rounded field with the placeholder in light grey and the Done return key.
std::shared_ptr<ZTCustomTextField> makeField(const ui::Rect& frame, std::string_view placeholder,
                                             std::weak_ptr<ui::TextFieldDelegate> delegate);
// A caption 5 points in from the field's left edge, its bottom 5 points above the field.
std::shared_ptr<ui::Label> captionFor(const ui::Rect& field, std::string text);
// The filled blue button with a white title.
std::shared_ptr<ui::Button> filledButton(const ui::Rect& frame, std::string title);
// A right-aligned text button.
std::shared_ptr<ui::Button> linkButton(const ui::Rect& frame, std::string title, const ui::Color& color);

} // namespace ZTAccountForm
