#pragma once

#include "app/community/detail/ZTReplyBar.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Button;
class Control;
class ImageView;
class Label;
class ViewController;
} // namespace ui

class ChatMoreView;

class MessageToolBarDelegate {
public:
    virtual ~MessageToolBarDelegate() = default;
    // The text as typed and the chosen photos. The bar keeps both until it is
    // told the reply went out (clearInput), so a failed send can be retried.
    virtual void sendMessage(const std::string& /*text*/, const std::vector<ui::Image>& /*images*/) {}
    virtual void sendMessage(const std::string& /*text*/) {}
};

// The reply bar: the more button, a text input that grows with its text up
// to maxTextInputViewHeight, the send button, and below them a bottom area
// holding either the keyboard or the photo panel. It follows the keyboard,
// and keeps its bottom edge wherever its height changes.
class MessageToolBar : public ui::View, public ui::TextViewDelegate, public ZTReplyBar {
public:
    static constexpr double kDefaultHeight = 49;
    static constexpr double kMinTextHeight = 35;
    static constexpr double kMaxTextHeight = 200;
    static constexpr double kPanelHeight = 164;
    static constexpr double kAnimationDuration = 0.2;
    static constexpr int kMoreTag = 2;
    static constexpr int kSendTag = 3;
    static constexpr std::string_view kMoreImage = "chatBar_more";
    static constexpr std::string_view kBackgroundImage = "zt_tabbar_bottom";
    static constexpr std::string_view kSendTitle = "发送";
    static constexpr std::string_view kPlaceholder = "输入新消息";
    static constexpr std::string_view kPanelColor = "f0f0f0";

    explicit MessageToolBar(const ui::Rect& frame);
    ~MessageToolBar() override;
    static std::shared_ptr<MessageToolBar> initWithFrame(const ui::Rect& frame);
    static double defaultHeight() { return kDefaultHeight; }
    const char* className() const override { return "MessageToolBar"; }

    void setFrame(const ui::Rect& frame) override;
    void willMoveToSuperview(ui::View* newSuperview) override;
    // Keyboard down, more button unselected, bottom area closed.
    bool endEditing(bool force) override;

    void setDelegate(std::weak_ptr<MessageToolBarDelegate> delegate) { delegate_ = std::move(delegate); }
    // Must be set before the bar is placed: the photo panel is made with it.
    void setParentVC(const std::shared_ptr<ui::ViewController>& parent) { parentVC_ = parent; }
    std::shared_ptr<ui::ViewController> parentVC() const { return parentVC_.lock(); }
    double maxTextInputViewHeight() const { return maxTextInputViewHeight_; }
    void setMaxTextInputViewHeight(double height);
    void setBackgroundImage(const ui::Image& image);
    void setToolbarBackgroundImage(const ui::Image& image);

    // Shown with the input focused, after the input got `text` when one is given.
    void openForReply(const std::optional<std::string>& text) override;
    // The reply went out: the text and the photos are dropped.
    void clearInput();
    // A reply of `text` and `images` went out: the input is emptied when it
    // still holds that text, and those photos leave the panel; a draft typed
    // or photos chosen since stay.
    void clearSent(const std::string& text, const std::vector<ui::Image>& images);

    void buttonAction(ui::Control& sender);
    void willShowBottomView(const std::shared_ptr<ui::View>& view);
    void willShowBottomHeight(double height);
    void willShowKeyboardFromFrame(const ui::Rect& begin, const ui::Rect& end);
    void willShowInputTextViewToHeight(double height);
    double getTextViewContentH(const ui::TextView& textView) const;
    // A face text appended, or (delete) the last character removed.
    void selectedFacialView(const std::string& face, bool isDelete);

    bool textViewShouldBeginEditing(ui::TextView& textView) override;
    void textViewDidEndEditing(ui::TextView& textView) override;
    bool textViewShouldChangeText(ui::TextView& textView, ui::TextRange range, const std::string& text) override;
    void textViewDidChange(ui::TextView& textView) override;

    const std::shared_ptr<ui::TextView>& inputTextView() const { return inputTextView_; }
    const std::shared_ptr<ui::Label>& placeholderLabel() const { return placeholderLabel_; }
    const std::shared_ptr<ui::Button>& moreButton() const { return moreButton_; }
    const std::shared_ptr<ui::Button>& sendButton() const { return sendButton_; }
    const std::shared_ptr<ChatMoreView>& moreView() const { return moreView_; }
    const std::shared_ptr<ui::View>& toolbarView() const { return toolbarView_; }
    const std::shared_ptr<ui::View>& activityButtomView() const { return activityButtomView_; }
    bool isShowMoreBtn() const { return isShowMoreBtn_; }

private:
    void setupSubviews();
    void send();
    // Measures the text and grows or shrinks the input; the placeholder follows.
    void textChanged();

    std::weak_ptr<MessageToolBarDelegate> delegate_;
    std::weak_ptr<ui::ViewController> parentVC_;
    double maxTextInputViewHeight_ = kMaxTextHeight;
    double previousTextViewContentHeight_ = 0;
    bool isShowMoreBtn_ = true;
    std::shared_ptr<ui::ImageView> backgroundImageView_;
    std::shared_ptr<ui::View> toolbarView_;
    std::shared_ptr<ui::ImageView> toolbarBackgroundImageView_;
    std::shared_ptr<ui::Button> moreButton_;
    std::shared_ptr<ui::Button> sendButton_;
    std::shared_ptr<ui::TextView> inputTextView_;
    std::shared_ptr<ui::Label> placeholderLabel_;
    std::shared_ptr<ChatMoreView> moreView_;
    std::shared_ptr<ui::View> activityButtomView_;
    fnd::Observer keyboardObserver_;
};
