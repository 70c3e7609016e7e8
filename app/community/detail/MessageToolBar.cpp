/*
 * Lays out the reply bar, follows the keyboard and hands replies to the delegate. Keyboard
 * notifications and the photo panel both end in willShowBottomHeight, which makes the bar as high
 * as its button row plus the area below it. Text changes go through textChanged, which resizes the
 * row itself. In both cases the top edge moves and the bottom edge stays. The buttons, the input
 * and the panel are made only when the bar is first placed in a superview, which is why several
 * methods check for null.
 */
#include "app/community/detail/MessageToolBar.h"

#include "app/community/detail/ChatMoreView.h"
#include "app/shell/categories/UIColor+RWColor.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <limits>

namespace {

constexpr double kInputTop = 7;
constexpr double kToolButtonSide = 35;

// Raises a height below 49 to 49 and leaves origin and width alone. The constructor has to apply
// it itself, because the setFrame override cannot run while the base class is being constructed.
ui::Rect withMinimumHeight(ui::Rect frame)
{
    frame.size.height = std::max(frame.size.height, MessageToolBar::kDefaultHeight);
    return frame;
}

} // namespace

MessageToolBar::MessageToolBar(const ui::Rect& frame) : ui::View(withMinimumHeight(frame))
{
    const ui::Rect bounds = this->bounds();
    backgroundImageView_ = ui::ImageView::make();
    backgroundImageView_->setFrame(bounds);
    backgroundImageView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    backgroundImageView_->setBackgroundColor(ui::Color::clear());
    backgroundImageView_->setImage(ZTCommonMethod::imageNamed(kBackgroundImage).stretchable(0, 10));
    addSubview(backgroundImageView_);

    // The row has no autoresizing mask: it keeps its height when the bar grows for the keyboard or
    // panel, and only willShowInputTextViewToHeight changes it.
    toolbarView_ = ui::View::make({0, 0, bounds.width(), kDefaultHeight});
    toolbarView_->setBackgroundColor(ui::Color::clear());
    toolbarBackgroundImageView_ = ui::ImageView::make();
    toolbarBackgroundImageView_->setFrame(toolbarView_->bounds());
    toolbarBackgroundImageView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                                     ui::Autoresizing::FlexibleHeight);
    toolbarView_->addSubview(toolbarBackgroundImageView_);
    addSubview(toolbarView_);

    keyboardObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
        std::string(ui::Keyboard::kWillChangeFrameNotification), [this](const fnd::Notification& note) {
            // The pointer form of any_cast gives null for another payload type instead of
            // throwing, so such a notification is ignored.
            const auto* info = std::any_cast<ui::KeyboardInfo>(&note.userInfo);
            if (!info)
                return;
            // The curve number is moved up to bit 16, where the animation options hold it, so the
            // bar moves with the keyboard's own curve; a curve of 2 becomes 0x20000.
            const unsigned options = ui::AnimationOptions::BeginFromCurrentState |
                                     ((info->curve << 16) & ui::AnimationOptions::CurveMask);
            const ui::Rect begin = info->frameBegin, end = info->frameEnd;
            ui::View::animate(info->duration, 0, options, [this, begin, end] { willShowKeyboardFromFrame(begin, end); });
        });
}

// The observer goes with the bar; the input forgets its delegate.
MessageToolBar::~MessageToolBar()
{
    if (inputTextView_)
        inputTextView_->setDelegate({});
}

std::shared_ptr<MessageToolBar> MessageToolBar::initWithFrame(const ui::Rect& frame)
{
    return std::make_shared<MessageToolBar>(frame);
}

void MessageToolBar::setFrame(const ui::Rect& frame) { ui::View::setFrame(withMinimumHeight(frame)); }

void MessageToolBar::setMaxTextInputViewHeight(double height)
{
    // Only the upper bound is limited, to 200. A new value takes effect at the next text change,
    // since nothing is measured here.
    maxTextInputViewHeight_ = std::min(height, kMaxTextHeight);
}

void MessageToolBar::setBackgroundImage(const ui::Image& image) { backgroundImageView_->setImage(image); }

void MessageToolBar::setToolbarBackgroundImage(const ui::Image& image)
{
    toolbarBackgroundImageView_->setImage(image);
}

void MessageToolBar::willMoveToSuperview(ui::View* newSuperview)
{
    ui::View::willMoveToSuperview(newSuperview);
    // Null means the bar is being taken out. The check on the input keeps a second placing from
    // building the controls again and losing the draft.
    if (newSuperview && !inputTextView_)
        setupSubviews();
}

// Needs the parent controller to be set already, because the panel receives it here. Frames are
// computed from the width at this moment; later width changes are left to the autoresizing masks.
void MessageToolBar::setupSubviews()
{
    const double W = bounds().width();
    moreButton_ = ui::Button::make({6, kInputTop, kToolButtonSide, kToolButtonSide});
    moreButton_->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin | ui::Autoresizing::FlexibleRightMargin);
    const ui::Image more = ui::Image::named(kMoreImage);
    // The same picture in all three states, so selecting the button does not change its look.
    for (auto state : {ui::ControlState::Normal, ui::ControlState::Highlighted, ui::ControlState::Selected})
        moreButton_->setImage(more, state);
    // buttonAction serves both buttons and tells them apart by this tag.
    moreButton_->setTag(kMoreTag);
    moreButton_->setIdentifier("replyBarMore");
    moreButton_->addTarget(this, &MessageToolBar::buttonAction, ui::ControlEvent::TouchUpInside);

    sendButton_ = ui::Button::make({W - kToolButtonSide - 12, kInputTop, kToolButtonSide, kToolButtonSide});
    sendButton_->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin | ui::Autoresizing::FlexibleLeftMargin);
    sendButton_->setTitle(std::string(kSendTitle), ui::ControlState::Normal);
    sendButton_->titleLabel()->setFont(ui::Font::systemFont(14));
    sendButton_->setTitleColor(ui::Color::white(0.5), ui::ControlState::Normal);
    sendButton_->setTag(kSendTag);
    sendButton_->setIdentifier("replyBarSend");
    sendButton_->addTarget(this, &MessageToolBar::buttonAction, ui::ControlEvent::TouchUpInside);

    const double inputX = moreButton_->frame().maxX() + 8;
    // The input starts at 6 + 35 + 8 = 49. For a bar 320 wide it is 320 - 55 - 51 - 8 = 206 wide
    // and ends at 255, 18 points before the send button at 273.
    inputTextView_ = ui::TextView::make({inputX, kInputTop, W - (kToolButtonSide + 20) - (kToolButtonSide + 16) - 8, kMinTextHeight});
    // The flexible height lets the input grow with the row, keeping its margins of 7 above and
    // below.
    inputTextView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    inputTextView_->setScrollEnabled(true);
    // One line of the system font fits the input's least height.
    inputTextView_->setTextContainerInset({7.5, 0, 7.5, 0});
    inputTextView_->setReturnKeyType(ui::ReturnKeyType::Send);
    inputTextView_->setEnablesReturnKeyAutomatically(true);
    inputTextView_->setBackgroundColor(ui::Color::white());
    inputTextView_->layer().cornerRadius = 3;
    inputTextView_->setIdentifier("replyBarInput");
    inputTextView_->setDelegate(std::static_pointer_cast<ui::TextViewDelegate>(sharedAs<MessageToolBar>()));
    placeholderLabel_ = ui::Label::make();
    placeholderLabel_->setText(std::string(kPlaceholder));
    placeholderLabel_->setFont(inputTextView_->font());
    placeholderLabel_->setTextColor(ui::Color::rgb(200, 200, 200));
    placeholderLabel_->sizeToFit();
    const ui::Rect text = inputTextView_->textRect();
    // Placed where the typed text begins, so the placeholder and the first character line up.
    placeholderLabel_->setFrame({text.x(), text.y(), placeholderLabel_->frame().width(), placeholderLabel_->frame().height()});
    // Lets taps on the placeholder reach the input below it.
    placeholderLabel_->setUserInteractionEnabled(false);
    inputTextView_->addSubview(placeholderLabel_);
    // Sets the height that later changes are measured against. Left at 0, the first text change
    // would see a difference of 35 and grow the bar although the input still has one line.
    previousTextViewContentHeight_ =
        std::min(std::max(getTextViewContentH(*inputTextView_), kMinTextHeight), maxTextInputViewHeight_);

    if (!moreView_) {
        // Made now but not added: willShowBottomView puts the panel into the bar when it is
        // opened.
        moreView_ = ChatMoreView::initWithFrame({0, kDefaultHeight, W, kPanelHeight}, parentVC());
        moreView_->setBackgroundColor(RWColor::colorWithHex(kPanelColor, 1));
        // Keeps the panel at the bar's bottom edge when the row above it grows while the panel is
        // open.
        moreView_->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
    }

    toolbarView_->addSubview(moreButton_);
    toolbarView_->addSubview(inputTextView_);
    toolbarView_->addSubview(sendButton_);
}

// ---- opening and closing

void MessageToolBar::openForReply(const std::optional<std::string>& text)
{
    setHidden(false);
    if (!inputTextView_)
        return;
    // Without a value the current draft stays; an empty string replaces it with nothing.
    if (text) {
        inputTextView_->setText(*text);
        // Called by hand after setting the text, so that the placeholder and the height follow.
        textChanged();
    }
    inputTextView_->becomeFirstResponder();
}

void MessageToolBar::clearInput()
{
    if (moreView_)
        moreView_->clearData();
    if (!inputTextView_)
        return;
    inputTextView_->setText({});
    textChanged();
}

void MessageToolBar::clearSent(const std::string& text, const std::vector<ui::Image>& images)
{
    // Runs from the last photo to the first, so removing one does not shift the indexes still to
    // be visited. The reference to the photo is not used after clearWithIndex, which changes the
    // list it points into.
    if (moreView_)
        for (int i = moreView_->selectedIndexs() - 1; i >= 0; --i) {
            const ui::Image& photo = moreView_->imageArray()[static_cast<std::size_t>(i)];
            if (std::find(images.begin(), images.end(), photo) != images.end())
                moreView_->clearWithIndex(i);
        }
    if (!inputTextView_ || inputTextView_->text() != text)
        return;
    inputTextView_->setText({});
    textChanged();
}

bool MessageToolBar::endEditing(bool force)
{
    const bool ended = ui::View::endEditing(force);
    if (moreButton_)
        moreButton_->setSelected(false);
    // Closes the photo panel. With the keyboard up no bottom view is set, so this does nothing and
    // the bar comes down through the keyboard notification instead.
    willShowBottomView(nullptr);
    return ended;
}

// ---- buttons

void MessageToolBar::buttonAction(ui::Control& sender)
{
    if (sender.tag() == kSendTag) {
        send();
        return;
    }
    if (sender.tag() != kMoreTag || !moreButton_)
        return;
    moreButton_->setSelected(!moreButton_->isSelected());
    // Focus has to go before the panel opens: when the input ends editing, textViewDidEndEditing
    // closes the bottom area, and a panel opened earlier would be closed with it.
    inputTextView_->resignFirstResponder();
    willShowBottomView(moreView_);
    moreButton_->setSelected(false);
}

void MessageToolBar::send()
{
    if (!inputTextView_)
        return;
    // Copies: the delegate may clear the input while it is called.
    const std::string text = inputTextView_->text();
    const std::vector<ui::Image> images = moreView_ ? moreView_->imageArray() : std::vector<ui::Image>{};
    // Holds the bar until the end of this method, in case the delegate drops it during the call.
    auto keep = sharedAs<MessageToolBar>();
    if (auto delegate = delegate_.lock())
        delegate->sendMessage(text, images);
    endEditing(true);
    // The text-only overload is called as well, after the bar has closed. The delegate is locked
    // again because it may have gone since the first call.
    if (auto delegate = delegate_.lock())
        delegate->sendMessage(text);
}

// ---- bottom area

void MessageToolBar::willShowBottomView(const std::shared_ptr<ui::View>& view)
{
    // Covers a panel that is already open as well as closing when nothing is open.
    if (view == activityButtomView_)
        return;
    if (view) {
        // The height is set before the view is placed, and the view goes directly below the row,
        // whatever height the text has given it.
        willShowBottomHeight(view->frame().height());
        ui::Rect frame = view->frame();
        frame.origin.y = toolbarView_->frame().maxY();
        view->setFrame(frame);
        addSubview(view);
    } else {
        willShowBottomHeight(0);
    }
    // Still the previous view here; the check at the top ensures that it is not the one just
    // added.
    if (activityButtomView_)
        activityButtomView_->removeFromSuperview();
    activityButtomView_ = view;
}

void MessageToolBar::willShowBottomHeight(double height)
{
    const ui::Rect frame = this->frame();
    const double rowHeight = toolbarView_->frame().height();
    // Nothing to close: the bar is already just the row.
    if (height == 0 && frame.height() == rowHeight)
        return;
    const double newHeight = rowHeight + height;
    // The new y keeps the bottom edge in place: a bar at y 500 with a height of 49 that opens a
    // panel of 164 becomes 213 high at y 336, and both end at 549.
    const ui::Rect target{frame.x(), frame.y() + frame.height() - newHeight, frame.width(), newHeight};
    ui::View::animate(kAnimationDuration, [this, target] { setFrame(target); });
}

void MessageToolBar::willShowKeyboardFromFrame(const ui::Rect& begin, const ui::Rect& end)
{
    const double screenHeight = ui::Screen::main().bounds().height();
    // A keyboard that starts at the screen's lower edge is coming up.
    if (begin.y() == screenHeight) {
        // The keyboard takes the place of the photo panel.
        willShowBottomHeight(end.height());
        if (activityButtomView_)
            activityButtomView_->removeFromSuperview();
        // Must be cleared with the removal, or the next tap on the more button would take the
        // panel for open and return early.
        activityButtomView_ = nullptr;
    } else if (end.y() == screenHeight) {
        willShowBottomHeight(0);
    } else {
        willShowBottomHeight(end.height());
    }
}

// ---- text

double MessageToolBar::getTextViewContentH(const ui::TextView& textView) const
{
    // Measures at the input's present width with no limit on height, and rounds up so that a
    // fraction of a point does not cut off the last line.
    return std::ceil(textView.sizeThatFits({textView.frame().width(), std::numeric_limits<double>::max()}).height);
}

void MessageToolBar::willShowInputTextViewToHeight(double height)
{
    // The upper bound is applied last, so it wins if it was set below the least height.
    height = std::min(std::max(height, kMinTextHeight), maxTextInputViewHeight_);
    if (height == previousTextViewContentHeight_)
        return;
    // From 35 to 53 the change is 18: the bar's top moves up by 18, and bar and row both become 18
    // higher, so a row of 49 becomes 67. Shrinking takes the same path with a negative change.
    const double change = height - previousTextViewContentHeight_;
    ui::Rect frame = this->frame();
    frame.origin.y -= change;
    frame.size.height += change;
    setFrame(frame);
    ui::Rect row = toolbarView_->frame();
    row.size.height += change;
    toolbarView_->setFrame(row);
    // Stored only after both frames have moved, as the base for the next change.
    previousTextViewContentHeight_ = height;
}

void MessageToolBar::textChanged()
{
    placeholderLabel_->setHidden(!inputTextView_->text().empty());
    willShowInputTextViewToHeight(getTextViewContentH(*inputTextView_));
}

void MessageToolBar::selectedFacialView(const std::string& face, bool isDelete)
{
    std::string text = inputTextView_->text();
    if (!isDelete && !face.empty()) {
        text += face;
    } else if (!text.empty()) {
        // The last character, not its last byte.
        std::size_t cut = text.size() - 1;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the loop steps back to its
        // first byte. For "a你", four bytes long, the cut goes from 3 to 1 and "a" remains.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text.erase(cut);
    }
    inputTextView_->setText(text);
    textChanged();
}

bool MessageToolBar::textViewShouldBeginEditing(ui::TextView&)
{
    if (moreButton_)
        moreButton_->setSelected(false);
    return true;
}

void MessageToolBar::textViewDidEndEditing(ui::TextView& textView)
{
    textView.resignFirstResponder();
    endEditing(true);
}

bool MessageToolBar::textViewShouldChangeText(ui::TextView&, ui::TextRange, const std::string& text)
{
    // Return sends; line breaks inside pasted text stay.
    if (text == "\n") {
        send();
        return false;
    }
    return true;
}

void MessageToolBar::textViewDidChange(ui::TextView&) { textChanged(); }
