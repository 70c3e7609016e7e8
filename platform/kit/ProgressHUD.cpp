/*
 * Draws a rounded box with an indicator and a label inside a view sized to its parent, and fades
 * the whole view in and out. layoutSubviews() measures the content and records the box in box_,
 * which draw() paints later. show() and hide() change alpha and the state flags, and a hide that
 * completes ends in done(), which removes the view if asked and runs the completion block.
 * hideGeneration_ ties a fade-out to the hide that began it, so a show() in between voids its
 * ending.
 */
#include "platform/kit/ProgressHUD.h"

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace kit {

namespace {
constexpr double kPadding = 4; // between the indicator and the label
} // namespace

ProgressHUD::ProgressHUD(const ui::Rect& frame) : ui::View(frame)
{
    setOpaque(false);
    setBackgroundColor(ui::Color::clear());
    // Starts transparent, so a heads-up that was added to a view stays unseen until show() raises
    // the alpha.
    setAlpha(0);
    setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    label_ = ui::Label::make();
    label_->setFont(labelFont_);
    label_->setTextColor(labelColor_);
    label_->setTextAlignment(ui::TextAlignment::Center);
    // Zero means no limit on lines, so a long text wraps within the width that layoutSubviews()
    // allows.
    label_->setNumberOfLines(0);
    label_->setOpaque(false);
    addSubview(label_);
    updateIndicator();
}

ProgressHUD::~ProgressHUD() { cancelDelayedHide(); }

std::shared_ptr<ProgressHUD> ProgressHUD::make(const std::shared_ptr<ui::View>& view)
{
    return std::make_shared<ProgressHUD>(view ? view->bounds() : ui::Rect{});
}

std::shared_ptr<ProgressHUD> ProgressHUD::showHUDAddedTo(const std::shared_ptr<ui::View>& view, bool animated)
{
    auto hud = make(view);
    hud->setRemoveFromSuperViewOnHide(true);
    if (view)
        view->addSubview(hud);
    hud->show(animated);
    return hud;
}

std::vector<std::shared_ptr<ProgressHUD>> ProgressHUD::allHUDsForView(const std::shared_ptr<ui::View>& view)
{
    std::vector<std::shared_ptr<ProgressHUD>> huds;
    if (!view)
        return huds;
    for (auto& sub : view->subviews())
        if (auto hud = std::dynamic_pointer_cast<ProgressHUD>(sub))
            huds.push_back(std::move(hud));
    return huds;
}

// Walks the back-to-front list from its end, so of two overlapping heads-ups the front one is
// found first.
std::shared_ptr<ProgressHUD> ProgressHUD::HUDForView(const std::shared_ptr<ui::View>& view)
{
    auto huds = allHUDsForView(view);
    for (auto it = huds.rbegin(); it != huds.rend(); ++it)
        if (!(*it)->isFinished())
            return *it;
    return nullptr;
}

bool ProgressHUD::hideHUDForView(const std::shared_ptr<ui::View>& view, bool animated)
{
    auto hud = HUDForView(view);
    if (!hud)
        return false;
    // Set here as well, because a heads-up that was added by hand keeps the default of staying in
    // its view.
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(animated);
    return true;
}

int ProgressHUD::hideAllHUDsForView(const std::shared_ptr<ui::View>& view, bool animated)
{
    int count = 0;
    // The loop runs over a separate list of owners, so a heads-up that leaves the view inside
    // hide() or done() does not disturb the iteration.
    for (auto& hud : allHUDsForView(view)) {
        hud->setRemoveFromSuperViewOnHide(true);
        // One that is already hiding gets the removal flag but is not counted.
        if (hud->isFinished()) {
            // Already fading out: a hide without animation ends it now.
            if (!animated)
                hud->done();
            continue;
        }
        hud->hide(animated);
        ++count;
    }
    return count;
}

void ProgressHUD::show(bool animated)
{
    // A timer left from hide(animated, afterDelay) would otherwise close the heads-up that is
    // being shown again.
    cancelDelayedHide();
    ++hideGeneration_; // a fade-out in progress no longer finishes
    showing_ = true;
    finished_ = false;
    setNeedsLayout();
    if (animated) {
        setAlpha(0);
        ui::View::animate(kAnimationDuration, [this] { setAlpha(1); });
    } else {
        setAlpha(1);
    }
}

void ProgressHUD::hide(bool animated)
{
    cancelDelayedHide();
    if (finished_)
        return;
    finished_ = true;
    showing_ = false;
    // The fade's ending acts only if this number is still current. For example, show() makes it 1
    // and hide() makes it 2; a second show() makes it 3, so the ending that captured 2 does
    // nothing and the heads-up stays.
    unsigned generation = ++hideGeneration_;
    if (animated) {
        std::weak_ptr<ProgressHUD> weak = sharedAs<ProgressHUD>();
        ui::View::animate(kAnimationDuration, [this] { setAlpha(0); }, [weak, generation](bool) {
            if (auto hud = weak.lock(); hud && hud->hideGeneration_ == generation)
                hud->done();
        });
    } else {
        setAlpha(0);
        done();
    }
}

// Each call replaces the previous timer, so the last delay counts. The timer holds a weak pointer
// and does nothing if the heads-up is gone by then.
void ProgressHUD::hide(bool animated, double afterDelay)
{
    cancelDelayedHide();
    std::weak_ptr<ProgressHUD> weak = sharedAs<ProgressHUD>();
    delayedHide_ = fnd::RunLoop::main().after(afterDelay, [weak, animated] {
        if (auto hud = weak.lock()) {
            // Cleared first, since hide() calls cancelDelayedHide() and must not cancel the task
            // that is running now.
            hud->delayedHide_ = 0;
            hud->hide(animated);
        }
    });
}

void ProgressHUD::cancelDelayedHide()
{
    if (delayedHide_) {
        fnd::RunLoop::main().cancel(delayedHide_);
        delayedHide_ = 0;
    }
}

void ProgressHUD::done()
{
    // Leaving the superview can release the last other owner; this reference keeps the object
    // alive for the completion block below.
    auto keep = sharedAs<ProgressHUD>();
    // Voids a fade-out still in progress when done() is called early by hideAllHUDsForView(), so
    // the completion block does not run a second time.
    ++hideGeneration_;
    finished_ = true;
    showing_ = false;
    setAlpha(0);
    if (removeOnHide_)
        removeFromSuperview();
    if (completion_) {
        // Runs a copy, so the block may replace or clear completion_ without destroying the
        // function being executed.
        auto completion = completion_;
        completion();
    }
}

void ProgressHUD::setMode(Mode mode)
{
    if (mode_ == mode)
        return;
    mode_ = mode;
    updateIndicator();
}

void ProgressHUD::setLabelText(std::string text)
{
    labelText_ = std::move(text);
    label_->setText(labelText_);
    setNeedsLayout();
    setNeedsDisplay();
}

void ProgressHUD::setLabelFont(const ui::Font& font)
{
    labelFont_ = font;
    label_->setFont(font);
    setNeedsLayout();
}

void ProgressHUD::setLabelColor(const ui::Color& color)
{
    labelColor_ = color;
    label_->setTextColor(color);
}

void ProgressHUD::setMargin(double margin)
{
    margin_ = margin;
    setNeedsLayout();
}

void ProgressHUD::setXOffset(double offset)
{
    xOffset_ = offset;
    setNeedsLayout();
}

void ProgressHUD::setYOffset(double offset)
{
    yOffset_ = offset;
    setNeedsLayout();
}

void ProgressHUD::setDimBackground(bool dim)
{
    dimBackground_ = dim;
    setNeedsDisplay();
}

void ProgressHUD::setColor(const ui::Color& color)
{
    color_ = color;
    setNeedsDisplay();
}

void ProgressHUD::setCornerRadius(double radius)
{
    cornerRadius_ = radius;
    setNeedsDisplay();
}

void ProgressHUD::setCustomView(std::shared_ptr<ui::View> view)
{
    customView_ = std::move(view);
    // In the other modes the view is just kept; setMode() picks it up when the mode becomes
    // CustomView.
    if (mode_ == Mode::CustomView)
        updateIndicator();
}

std::shared_ptr<ui::View> ProgressHUD::indicatorView() const { return indicator_; }

// Works out the view the mode wants and swaps it in only if it differs. A running spinner is
// reused; Text mode, or CustomView without a view, leaves indicator_ null.
void ProgressHUD::updateIndicator()
{
    std::shared_ptr<ui::View> wanted;
    if (mode_ == Mode::Indeterminate)
    {
        if (std::dynamic_pointer_cast<ui::ActivityIndicatorView>(indicator_)) {
            wanted = indicator_;
        } else {
            auto spinner = ui::ActivityIndicatorView::make(ui::ActivityIndicatorStyle::WhiteLarge);
            spinner->startAnimating();
            wanted = spinner;
        }
    }
    else if (mode_ == Mode::CustomView)
        wanted = customView_;
    if (wanted == indicator_)
        return;
    if (indicator_)
        indicator_->removeFromSuperview();
    indicator_ = std::move(wanted);
    if (indicator_)
        addSubview(indicator_);
    setNeedsLayout();
}

ui::Rect ProgressHUD::boxFrame() const { return box_; }

// Stacks indicator over label and wraps the box around them. With bounds 320x480, margin 20, no
// offsets, a 40x40 indicator and a 100x20 label, the content is 100 wide and 40 + 4 + 20 = 64
// high, so the box is 140x104 at (90, 188). The indicator starts at y 208 and the label at 252.
void ProgressHUD::layoutSubviews()
{
    const ui::Rect b = bounds();
    // Four margins: two inside the box and two that keep it off the view's edges. A view 320 wide
    // with margin 20 leaves 240; a very small view leaves 0 rather than a negative width.
    const double maxWidth = std::max(0.0, b.width() - 4 * margin_);

    ui::Size indicatorSize{};
    if (indicator_)
        indicatorSize = indicator_->bounds().size;
    ui::Size labelSize{};
    if (!labelText_.empty()) {
        labelSize = label_->sizeThatFits({maxWidth, std::max(0.0, b.height() - 4 * margin_)});
        labelSize.width = std::min(labelSize.width, maxWidth);
    }
    label_->setHidden(labelText_.empty());

    double contentWidth = std::max(indicatorSize.width, labelSize.width);
    double contentHeight = indicatorSize.height + labelSize.height;
    // The gap counts only between two parts that both have a height.
    if (indicatorSize.height > 0 && labelSize.height > 0)
        contentHeight += kPadding;

    const double boxWidth = contentWidth + 2 * margin_;
    const double boxHeight = contentHeight + 2 * margin_;
    const double cx = b.midX() + xOffset_;
    const double cy = b.midY() + yOffset_;
    const ui::Rect box{cx - boxWidth / 2, cy - boxHeight / 2, boxWidth, boxHeight};
    if (box != box_)
        setNeedsDisplay(); // draw() paints the box
    box_ = box;

    double y = box_.y() + margin_;
    if (indicator_) {
        indicator_->setFrame({cx - indicatorSize.width / 2, y, indicatorSize.width, indicatorSize.height});
        y += indicatorSize.height + (labelSize.height > 0 ? kPadding : 0);
    }
    label_->setFrame({cx - labelSize.width / 2, y, labelSize.width, labelSize.height});
}

void ProgressHUD::draw(ui::GraphicsContext& g, const ui::Rect&)
{
    if (dimBackground_) {
        // Painted before the box, so the dimming lies behind it.
        g.setFillColor(ui::Color::white(0, 0.5));
        g.fillRect(bounds());
    }
    g.setFillColor(color_);
    g.fillRoundedRect(box_, cornerRadius_);
}

std::optional<std::string> ProgressHUD::visibleText() const
{
    if (labelText_.empty())
        return std::nullopt;
    return labelText_;
}

} // namespace kit
