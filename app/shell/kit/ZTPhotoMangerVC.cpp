/*
 * Runs a mosaic editor in which the photo fills an image view and the stickers are that view's
 * subviews. The add button puts a sticker in the middle, and taps and pans select it or move it.
 * No separate sticker list is kept: stickers() reads the subviews afresh, so the view tree is the
 * only record. Saving draws the mosaics into a copy of the photo at its full pixel size, hands
 * that to the completion and pops the screen.
 */
#include "app/shell/kit/ZTPhotoMangerVC.h"

#include "app/shell/kit/ZTCommonMethod.h"
#include "app/shell/views/ZTCaptchaView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <algorithm>

ZTPhotoMangerVC::ZTPhotoMangerVC() = default;
ZTPhotoMangerVC::~ZTPhotoMangerVC() = default;

void ZTPhotoMangerVC::setOperaImage(ui::Image image)
{
    operaImage_ = std::move(image);
    // The photo may be set before the views exist; createBaseView then picks it up from
    // operaImage_.
    if (baseView_)
        baseView_->setImage(operaImage_);
}

void ZTPhotoMangerVC::createUI()
{
    showNavigationBar(std::string(kTitle));
    view()->setBackgroundColor(ui::Color::white());
    createBaseView();
    loadNavigationBar();
}

void ZTPhotoMangerVC::createBaseView()
{
    const double W = ui::Screen::main().applicationFrame().width();
    const double H = ui::Screen::main().bounds().height();
    auto v = view();

    baseView_ = ui::ImageView::make({12, 69, W - 24, H - kFooterHeight - kBarHeight - 10});
    baseView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    baseView_->setImage(operaImage_);
    // The stickers live inside this view, so it must accept touches for their gestures to work.
    baseView_->setUserInteractionEnabled(true);
    baseView_->setBackgroundColor(ui::Color::clear());
    baseView_->setIdentifier("captchaBase");
    v->addSubview(baseView_);

    footerView_ = ui::ImageView::make({0, H - kFooterHeight, W, kFooterHeight});
    footerView_->setImage(ZTCommonMethod::imageNamed(kFooterImage));
    footerView_->setUserInteractionEnabled(true);
    v->addSubview(footerView_);

    // A square as tall as the footer, centred across it: a width of 320 gives x = 135.5.
    addButton_ = ui::Button::make({(W - kFooterHeight) / 2, 0, kFooterHeight, kFooterHeight});
    const auto add = ZTCommonMethod::imageNamed(kAddImage);
    addButton_->setImage(add, ui::ControlState::Normal);
    addButton_->setImage(add, ui::ControlState::Highlighted);
    addButton_->setIdentifier("captchaAdd");
    addButton_->addTarget(sharedAs<ZTPhotoMangerVC>(), &ZTPhotoMangerVC::captchaMethod,
                          ui::ControlEvent::TouchUpInside);
    footerView_->addSubview(addButton_);
}

void ZTPhotoMangerVC::loadNavigationBar()
{
    saveButton_ = ui::Button::make({0, 0, 50, 40});
    saveButton_->setTitle(std::string(kSaveTitle), ui::ControlState::Normal);
    saveButton_->titleLabel()->setFont(ui::Font::systemFont(14));
    saveButton_->setTitleColor(ZTCommonMethod::hexColor("a0a0a0", 1), ui::ControlState::Normal);
    saveButton_->addTarget(sharedAs<ZTPhotoMangerVC>(), &ZTPhotoMangerVC::completeMethod,
                           ui::ControlEvent::TouchUpInside);
    // The negative space moves the button 12 points closer to the bar's right edge.
    navigationbar()->setRightItems(
        {ui::BarButtonItem::fixedSpace(-12), ui::BarButtonItem::withCustomView(saveButton_)});
}

std::vector<std::shared_ptr<ZTCaptchaView>> ZTPhotoMangerVC::stickers() const
{
    std::vector<std::shared_ptr<ZTCaptchaView>> found;
    // Before the views are built there is no base view, and the list is simply empty.
    if (baseView_)
        for (const auto& sub : baseView_->subviews())
            if (auto sticker = std::dynamic_pointer_cast<ZTCaptchaView>(sub))
                found.push_back(std::move(sticker));
    return found;
}

void ZTPhotoMangerVC::selectSticker(const ZTCaptchaView* selected)
{
    // A null `selected` matches no sticker, so every sticker loses its buttons.
    for (const auto& sticker : stickers()) {
        if (sticker.get() == selected)
            sticker->showButton();
        else
            sticker->cleanButton();
    }
}

void ZTPhotoMangerVC::captchaMethod()
{
    // baseView_ is made by createUI, so the view has to be loaded before the code below uses it.
    loadViewIfNeeded();
    // The new sticker is not in the list yet, so only the earlier ones are cleaned.
    for (const auto& sticker : stickers())
        sticker->cleanButton();

    auto sticker = ZTCaptchaView::captchaView();
    const auto base = baseView_->bounds();
    sticker->setCenter({base.midX(), base.midY()});
    sticker->setUserInteractionEnabled(true);
    baseView_->addSubview(sticker);

    // The sticker gets recognizers of its own, which lets the handlers find the touched sticker
    // through the recognizer's view.
    auto self = sharedAs<ZTPhotoMangerVC>();
    auto pan = std::make_shared<ui::PanGestureRecognizer>();
    pan->addTarget(self, &ZTPhotoMangerVC::handlePanGesture);
    sticker->addGestureRecognizer(pan);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget(self, &ZTPhotoMangerVC::handleTapGesture);
    sticker->addGestureRecognizer(tap);
}

void ZTPhotoMangerVC::handleTapGesture(ui::TapGestureRecognizer& tap)
{
    if (tap.state() == ui::kGestureRecognized)
        selectSticker(dynamic_cast<ZTCaptchaView*>(tap.view().get()));
}

void ZTPhotoMangerVC::handlePanGesture(ui::PanGestureRecognizer& pan)
{
    auto sticker = pan.view();
    if (!sticker || !baseView_)
        return;
    selectSticker(dynamic_cast<ZTCaptchaView*>(sticker.get()));

    switch (pan.state()) {
    case ui::GestureState::Began:
        // Remembers the grip point in the sticker's own coordinates, so the sticker does not jump
        // its corner to the finger when it starts to move.
        touchPoint_ = pan.locationInView(sticker.get());
        break;
    case ui::GestureState::Changed: {
        const ui::Point p = pan.locationInView(baseView_.get());
        const ui::Size size = sticker->frame().size;
        const ui::Size limit = baseView_->bounds().size;
        // The new corner is the finger minus the grip: a finger at (200, 150) holding the sticker
        // at (30, 20) gives (170, 130). The corner is held at 0 first and then at the far edge: in
        // a base 296 wide, a sticker 100 wide stops at x = 196.
        double x = std::max(0.0, p.x - touchPoint_.x);
        double y = std::max(0.0, p.y - touchPoint_.y);
        if (x + size.width > limit.width)
            x = limit.width - size.width;
        if (y + size.height > limit.height)
            y = limit.height - size.height;
        sticker->setFrame({x, y, size.width, size.height});
        break;
    }
    case ui::GestureState::Ended:
        touchPoint_ = {};
        break;
    default:
        break;
    }
}

ui::Rect ZTPhotoMangerVC::photoRectInBaseView() const
{
    if (!baseView_ || !operaImage_)
        return {};
    const ui::Size box = baseView_->bounds().size;
    const ui::Size photo = operaImage_.size();
    // Keeps the divisions below away from zero; callers treat the empty rectangle as no photo
    // shown.
    if (photo.width <= 0 || photo.height <= 0)
        return {};
    // The smaller ratio makes both sides fit. A 1000 x 500 photo in a 296 x 400 box gets s = 0.296
    // and shows as 296 x 148, with 126 points free above and below. This must agree with the base
    // view's aspect-fit mode, or the saved mosaics would land off the places seen on screen.
    const double s = std::min(box.width / photo.width, box.height / photo.height);
    const double w = photo.width * s, h = photo.height * s;
    return {(box.width - w) / 2, (box.height - h) / 2, w, h};
}

ui::Image ZTPhotoMangerVC::coveredImage() const
{
    if (!operaImage_)
        return {};
    const ui::Size pixels = operaImage_.pixelSize();
    // With a scale of 1, one canvas unit is one photo pixel, whatever the screen's scale.
    ui::ImageContext canvas(pixels, false, 1);
    auto& context = canvas.context();
    context.drawImage(operaImage_, {0, 0, pixels.width, pixels.height});

    const ui::Rect shown = photoRectInBaseView();
    // An empty rectangle would also mean dividing by zero below; in that case the result is the
    // photo without mosaics.
    if (!shown.isEmpty()) {
        const double sx = pixels.width / shown.width(), sy = pixels.height / shown.height();
        context.clip({0, 0, pixels.width, pixels.height});
        for (const auto& sticker : stickers()) {
            const auto& mosaic = sticker->mosaicView();
            // A mosaic that is off its sticker or has no area covers nothing, so it is skipped.
            if (!mosaic->superview() || mosaic->bounds().isEmpty())
                continue;
            // The bounds are in the mosaic's own coordinates, so they go to the base view first,
            // then to pixels. For a 1000 x 500 pixel photo shown at (48, 150) as 200 x 100, both
            // factors are 5, and a 40 x 40 mosaic at (68, 160) is drawn at (100, 50) as 200 x 200.
            const ui::Rect r = mosaic->convertRect(mosaic->bounds(), baseView_.get());
            context.drawImage(mosaic->image(), {(r.x() - shown.x()) * sx, (r.y() - shown.y()) * sy,
                                                r.width() * sx, r.height() * sy});
        }
    }
    const ui::Image covered = canvas.image();
    // Same pixels, the photo's scale: the picture keeps its size in points.
    return operaImage_.scale() == 1 ? covered : covered.cropped({0, 0, pixels.width, pixels.height}, operaImage_.scale());
}

void ZTPhotoMangerVC::completeMethod()
{
    for (const auto& sticker : stickers())
        sticker->cleanButton();
    const ui::Image covered = coveredImage();
    // The completion runs before the pop and is skipped when there is no picture; the screen pops
    // either way if it has a navigation controller.
    if (completeManager_ && covered)
        completeManager_(covered);
    if (auto nav = navigationController())
        nav->popViewController(true);
}
