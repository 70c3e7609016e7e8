/*
 * Puts a single reusable dialog on the key window and takes it off again. showPopView detaches the
 * view, lays down the mask, adds itself above it, rebuilds its content and lays it out at once;
 * both buttons end in hidden, which removes the view and the mask together. The message is copied
 * into the field only while the content is built, so a message set during a show waits for the
 * next one.
 */
#include "app/partner/home/ZTPopView.h"

#include "app/partner/home/HomeScreenClass.h"
#include "app/shell/kit/ZTMasksView.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace {

// Only the direct parent counts: a view nested deeper, or lying on another window, gives false, as
// does having no key window.
bool isOnKeyWindow(const ui::View& view)
{
    auto key = ui::Application::shared().keyWindow();
    return key && view.superviewPointer() == key.get();
}

std::shared_ptr<ui::Label> whiteLabel(std::string_view text, const ui::Font& font)
{
    auto label = ui::Label::make();
    label->setText(std::string(text));
    label->setFont(font);
    label->setTextColor(ui::Color::white());
    return label;
}

// The label at its natural size, its left and top at the point.
void placeAtNaturalSize(ui::Label& label, ui::Point origin)
{
    const ui::Size size = label.sizeThatFits({0, 0});
    label.setFrame({origin.x, origin.y, size.width, size.height});
}

} // namespace

std::shared_ptr<ZTPopView> ZTPopView::sharedPopView()
{
    // Made on the first call and kept until the process ends, so the message outlives each show.
    static const std::shared_ptr<ZTPopView> shared = std::make_shared<ZTPopView>();
    return shared;
}

void ZTPopView::showPopView()
{
    auto key = ui::Application::shared().keyWindow();
    if (isOnKeyWindow(*this))
        removeFromSuperview();
    auto mask = ZTMaskView::shareMasksView();
    // The mask goes before the key window is checked, so a call without a key window shows nothing
    // and leaves no mask behind.
    mask->takeOffKeyWindow();
    if (!key)
        return;
    // The mask is added first so that it lies beneath the pop-up and the pop-up's buttons get the
    // touches.
    key->addSubview(mask);
    key->addSubview(sharedAs<ZTPopView>());
    key->bringSubviewToFront(this);
    setFrame({0, 0, key->bounds().width(), key->bounds().height()});
    setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    // The parts must exist before the layout pass below, which would otherwise have nothing to
    // place.
    buildContent();
    layoutIfNeeded();
}

void ZTPopView::buildContent()
{
    // Nothing reads an earlier show's content: it goes, so one field is left.
    removeAllSubviews();
    // The views nest as dim_, panel_, inner_; labels, field and buttons all hang on inner_, so
    // their frames are in its coordinates.
    dim_ = ui::View::make();
    dim_->setBackgroundColor(ui::Color::white(0.1, 0.1));
    addSubview(dim_);
    panel_ = ui::View::make();
    panel_->setBackgroundColor(ui::Color::white(1, 0.3));
    panel_->layer().cornerRadius = 3;
    dim_->addSubview(panel_);
    inner_ = ui::View::make();
    inner_->setBackgroundColor(ui::Color::rgb(11, 11, 12));
    panel_->addSubview(inner_);

    const ui::Font english = ui::Font::fontWithName(kTitleFontName, kTitleFontSize);
    const ui::Font chinese = ui::Font::systemFont(kSubtitleFontSize);
    title_ = whiteLabel(kTitle, english);
    subtitle_ = whiteLabel(kSubtitle, chinese);
    caption_ = whiteLabel(kCaption, english);
    subcaption_ = whiteLabel(kSubcaption, chinese);
    for (const auto& label : {title_, subtitle_, caption_, subcaption_})
        inner_->addSubview(label);

    // A new field each time: text typed in an earlier show is dropped, and so is a field handed in
    // through setTxtField.
    txtField_ = ui::TextField::make();
    txtField_->setTextColor(ui::Color::white());
    txtField_->setContentVerticalAlignment(ui::ContentVerticalAlignment::Bottom);
    txtField_->setTextAlignment(ui::TextAlignment::Center);
    txtField_->setText(message_.value_or(""));
    inner_->addSubview(txtField_);

    auto self = sharedAs<ZTPopView>();
    cancel_ = ui::Button::make(ui::ButtonType::Custom);
    cancel_->setImage(ui::Image::named(kCancelImage), ui::ControlState::Normal);
    cancel_->addTarget(self, &ZTPopView::cancleAction, ui::ControlEvent::TouchUpInside);
    inner_->addSubview(cancel_);
    modify_ = ui::Button::make(ui::ButtonType::Custom);
    modify_->setImage(ui::Image::named(kModifyImage), ui::ControlState::Normal);
    modify_->imageView()->setContentMode(ui::ContentMode::ScaleAspectFill);
    modify_->addTarget(self, &ZTPopView::modifyAction, ui::ControlEvent::TouchUpInside);
    inner_->addSubview(modify_);
}

void ZTPopView::layoutSubviews()
{
    ui::View::layoutSubviews();
    // A layout pass can come before the first show, when no part has been made.
    if (!dim_)
        return;
    dim_->setFrame(ui::Screen::main().bounds());
    const ui::Rect dim = dim_->bounds();
    const double side = HomeScreenClass::isWide() ? 50 : 30;
    const double panelWidth = dim.width() - 2 * side;
    // A square whose centre lies 30 points above the middle of the screen. On a 320 × 480 screen
    // with side 30 it is 260 wide, its top is 240 - 30 - 130 = 80, and inner_ is 252 each way.
    panel_->setFrame({side, dim.midY() - 30 - panelWidth / 2, panelWidth, panelWidth});
    inner_->setFrame({4, 4, panelWidth - 8, panelWidth - 8});
    const ui::Rect in = inner_->bounds();

    const double top = HomeScreenClass::byLength(5, 10, 30);
    const double left = HomeScreenClass::byLength(5, 10, 20);
    // Each label gets its natural size first, as centring keeps the size. The order counts too:
    // the subtitle starts at the title's lower edge, and the subcaption at the caption's once that
    // has been centred.
    placeAtNaturalSize(*title_, {0, top});
    title_->setCenter({in.midX(), title_->center().y});
    placeAtNaturalSize(*subtitle_, {0, title_->frame().maxY()});
    subtitle_->setCenter({in.midX(), subtitle_->center().y});
    placeAtNaturalSize(*caption_, {left, 0});
    caption_->setCenter({caption_->center().x, in.midY() - 10});
    placeAtNaturalSize(*subcaption_, {left, caption_->frame().maxY()});

    const double fieldLeft = caption_->frame().maxX() + 5;
    // In an inner_ 252 wide, a caption ending at 100 puts the field at 105 with width 252 - 10 -
    // 105 = 137. The minimum width wins over the 10-point margin when the caption is long.
    const double fieldWidth = std::max(kFieldMinimumWidth, in.width() - 10 - fieldLeft);
    txtField_->setFrame({fieldLeft, in.midY() - kFieldHeight / 2, fieldWidth, kFieldHeight});

    // In an inner_ 252 each way, both buttons lie at y = 252 - 30 - 25 = 197, cancel at x = 30 and
    // modify at 252 - 30 - 70 = 152.
    const double buttonY = in.height() - kButtonInset - kButtonSize.height;
    cancel_->setFrame({kButtonInset, buttonY, kButtonSize.width, kButtonSize.height});
    modify_->setFrame(
        {in.width() - kButtonInset - kButtonSize.width, buttonY, kButtonSize.width, kButtonSize.height});
}

void ZTPopView::hidden()
{
    // Calling this while nothing is shown is harmless to the view: it is detached only from the
    // current key window.
    if (isOnKeyWindow(*this))
        removeFromSuperview();
    ZTMaskView::shareMasksView()->takeOffKeyWindow();
}

void ZTPopView::cancleAction() { hidden(); }

void ZTPopView::modifyAction()
{
    // Writes a fixed line; the field's text is not read.
    fnd::logInfo(kModifyLog);
    hidden();
}
