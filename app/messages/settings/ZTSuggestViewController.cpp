/*
 * Builds the feedback form in code and carries one send at a time from the button press to the
 * service's answer. The press checks the text, raises sending_ and branches: with pictures, the
 * uploads share one PictureSend record that counts answers until the text request can follow;
 * without, a single request goes out. Callbacks hold the screen weakly, so an answer that finds it
 * gone leaves it alone. Failures lower sending_ again for another press, while success pops the
 * screen.
 */
#include "app/messages/settings/ZTSuggestViewController.h"

#include "app/account/User.h"
#include "app/service/client/ZTCommunityReply.h"
#include "app/service/client/ZTSystemClient.h"
#include "app/service/client/ZTUserCenterClient.h"
#include "app/shell/kit/HUDView+QX.h"

#include "platform/foundation/JsonFull.h"
#include "platform/foundation/Strings.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace {

constexpr double kMargin = 10;
constexpr double kPromptTop = 10;
constexpr double kBoxTop = 34;
constexpr double kTextInset = 5;
constexpr double kButtonGap = 44;
constexpr double kTitleGap = 16;
constexpr double kLabelFontSize = 13;

ui::Color greyText() { return ui::Color::rgb(128, 128, 128); }

// The stored path of an upload's reply; none when the reply carries none.
std::optional<std::string> storedPath(const fnd::Json* reply)
{
    // Each level is checked for presence and type before it is read, so a null reply or a number
    // under "file" gives none. A reply of {"data":{"file":"a/b.jpg"}} yields a/b.jpg, while an
    // empty "file" counts as no path.
    if (!reply || !reply->is_object())
        return std::nullopt;
    const auto data = reply->find("data");
    if (data == reply->end() || !data->is_object())
        return std::nullopt;
    const auto file = data->find("file");
    if (file == data->end() || !file->is_string() || file->get_ref<const std::string&>().empty())
        return std::nullopt;
    return file->get<std::string>();
}

// A reply whose status says the service did not take the picture.
bool isRefused(const fnd::Json* reply)
{
    // Only a definite status other than success refuses; a reply with ZTRequestStatsNone passes as
    // taken.
    const ZTRequestStats stats = ZTUserCenterClient::requestStats(reply);
    return stats != ZTRequestStatsNone && stats != ZTRequestStatsSuccess;
}

bool isBlank(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

} // namespace

// One send with pictures: what is still outstanding and what came back.
struct ZTSuggestViewController::PictureSend {
    std::string userId;
    std::string text;
    std::size_t outstanding = 0;
    // Filled in the order the answers arrive, which need not be the order the pictures were picked
    // in.
    std::vector<std::string> paths;
    // Set by a refused or failed upload and not cleared, so later good answers can't rescue the
    // send.
    bool failed = false;
};

ZTSuggestViewController::ZTSuggestViewController() = default;
ZTSuggestViewController::~ZTSuggestViewController() = default;

std::size_t ZTSuggestViewController::unicodeLengthOfString(std::string_view text)
{
    // A common Chinese character is one unit and adds 2, so four of them give 8 and measure 4;
    // nine ASCII letters give 9, which is 4 plus the odd 1, so 5. With kShortestLength at 4 the
    // first is refused and the second passes.
    std::size_t sum = 0;
    for (const char16_t unit : fnd::toUtf16(text))
        sum += unit >= 128 ? 2 : 1;
    return sum / 2 + sum % 2;
}

void ZTSuggestViewController::createUI()
{
    showNavigationBar(std::string(kTitle));
    view()->setBackgroundColor(ui::Color::white());
    auto self = sharedAs<ZTSuggestViewController>();
    backButton()->removeAllTargets();
    backButton()->addTarget(self, &ZTSuggestViewController::buttonClick_action, ui::ControlEvent::TouchUpInside);

    const ui::Rect bounds = view()->bounds();
    const double W = bounds.width();
    contentView_ = ui::View::make({0, kBarHeight, W, bounds.height() - kBarHeight});
    contentView_->setBackgroundColor(backgroundColor());
    view()->addSubview(contentView_);

    const ui::Font labelFont = ui::Font::systemFont(kLabelFontSize);
    promptLabel_ = ui::Label::make({kMargin, kPromptTop, W - 2 * kMargin, labelFont.lineHeight()});
    promptLabel_->setFont(labelFont);
    promptLabel_->setTextColor(greyText());
    promptLabel_->setText(std::string(kPromptText));
    contentView_->addSubview(promptLabel_);

    textViewsSuperView_ = ui::View::make({kMargin, kBoxTop, W - 2 * kMargin, kBoxHeight});
    textViewsSuperView_->setBackgroundColor(ui::Color::white());
    textViewsSuperView_->layer().borderWidth = 0.5;
    textViewsSuperView_->layer().borderColor = ui::Color::rgb(220, 220, 220);
    contentView_->addSubview(textViewsSuperView_);
    const ui::Rect box = textViewsSuperView_->bounds();
    textView_ = ui::TextView::make(
        {kTextInset, kTextInset, box.width() - 2 * kTextInset, box.height() - 2 * kTextInset});
    textView_->setIdentifier("suggestText");
    textView_->setFont(ui::Font::systemFont(14));
    // The hint is stored as the view's real text and told apart from input only by comparing with
    // kPlaceholder; the editing callbacks and the send check depend on that.
    textView_->setText(std::string(kPlaceholder));
    textView_->setTextColor(placeholderColor());
    textView_->setDelegate(std::static_pointer_cast<ui::TextViewDelegate>(self));
    textViewsSuperView_->addSubview(textView_);

    const ui::Rect screen = ui::Screen::main().bounds();
    const double m = std::min(screen.width(), screen.height());
    // The side margin is 20 when the screen's shorter side is 414 and scales with it, so 375 gives
    // about 18.1. Using the shorter side keeps the margin the same in either orientation.
    const double x = m / 414 * 20;
    sureButton_ = ui::Button::make(ui::ButtonType::Custom);
    sureButton_->setFrame({x, textViewsSuperView_->frame().maxY() + kButtonGap, screen.width() - 2 * x, kButtonHeight});
    sureButton_->setBackgroundColor(ui::Color::rgb(78, 203, 243));
    sureButton_->layer().cornerRadius = 5;
    sureButton_->setTitle(std::string(kSendTitle), ui::ControlState::Normal);
    sureButton_->titleLabel()->setFont(ui::Font::systemFont(14));
    sureButton_->setIdentifier("suggestSend");
    sureButton_->addTarget(self, &ZTSuggestViewController::sureButtonClick_action, ui::ControlEvent::TouchUpInside);
    contentView_->addSubview(sureButton_);

    // The box ends at 34 + 120 = 154, the button spans 198 to 242, and this row starts at 258; the
    // photo row follows at 288.
    const double titleY = sureButton_->frame().maxY() + kTitleGap;
    imageTitleLabel_ = ui::Label::make({kMargin, titleY, 0, kTypeImageSide});
    imageTitleLabel_->setFont(labelFont);
    imageTitleLabel_->setTextColor(greyText());
    imageTitleLabel_->setText(std::string(kImageTitle));
    imageTitleLabel_->sizeToFit();
    imageTitleLabel_->setFrame({kMargin, titleY, imageTitleLabel_->frame().width(), kTypeImageSide});
    contentView_->addSubview(imageTitleLabel_);

    typeImage_ = ui::ImageView::make({imageTitleLabel_->frame().maxX(), titleY, kTypeImageSide, kTypeImageSide});
    typeImage_->setContentMode(ui::ContentMode::ScaleAspectFit);
    typeImage_->setIdentifier("typeImage");
    contentView_->addSubview(typeImage_);

    photoView_ = ZTPhotoView::init();
    photoView_->setFrame({0, imageTitleLabel_->frame().maxY(), W, ZTPhotoView::kHeight});
    contentView_->addSubview(photoView_);
    uploadImages_ = std::make_shared<ZTPhotoView::Images>();
    photoView_->setShowImages(uploadImages_);
    photoView_->setDelegate(std::static_pointer_cast<ZTPhotoViewDelegate>(self));
}

void ZTSuggestViewController::buttonClick_action(ui::Button&)
{
    if (auto nav = navigationController())
        nav->popViewController(true);
}

// ---- the hint

void ZTSuggestViewController::textViewDidBeginEditing(ui::TextView& textView)
{
    if (textView.text() == kPlaceholder) {
        textView.setText("");
        textView.setTextColor(ui::Color::black());
    }
}

void ZTSuggestViewController::textViewDidEndEditing(ui::TextView& textView)
{
    if (textView.text().empty()) {
        textView.setText(std::string(kPlaceholder));
        textView.setTextColor(placeholderColor());
    }
}

// ---- pictures

void ZTSuggestViewController::addMoreAction() { presentPicker(); }

void ZTSuggestViewController::showActionSheetIsSetBK(ui::Button&) { presentPicker(); }

void ZTSuggestViewController::presentPicker()
{
    if (!imagePicker_) {
        imagePicker_ = ui::ImagePickerController::make();
        imagePicker_->setDelegate(sharedAs<ZTSuggestViewController>());
    }
    imagePicker_->setSourceType(ui::ImagePickerSourceType::SavedPhotosAlbum);
    presentViewController(imagePicker_, true);
}

void ZTSuggestViewController::didFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                            const ui::MediaInfo& info)
{
    const ui::Image image = info.image(ui::kImagePickerOriginalImage);
    // typeImage_ shows just the latest pick, while the list keeps the earlier ones too. The row is
    // given the list again after the push so that it can take in the new picture.
    typeImage_->setImage(image);
    uploadImages_->push_back(image);
    photoView_->setShowImages(uploadImages_);
    picker.dismissViewController(true);
}

void ZTSuggestViewController::didCancel(ui::ImagePickerController& picker) { picker.dismissViewController(true); }

// ---- sending

void ZTSuggestViewController::sureButtonClick_action(ui::Button&)
{
    // A second press while a send is running is dropped, so one form can't go out twice. The flag
    // also stays up after success, while the screen is being popped.
    if (sending_)
        return;
    const std::string text = textView_->text();
    // The hint must be tested here because it is real text: its five characters measure 5 and
    // would pass the length check below.
    if (text == kPlaceholder || text.empty() || isBlank(text)) {
        QX::showSuccess(kEmptyText);
        return;
    }
    if (unicodeLengthOfString(text) <= kShortestLength) {
        showFailure(kShortText);
        return;
    }
    textView_->resignFirstResponder();
    sending_ = true;
    if (uploadImages_->empty()) {
        sendWithoutPictures(text);
        return;
    }
    const auto user = User::defauleUser()->unarchiverUserInfo();
    // With no stored user, or one without an id, the send goes on with an empty user id.
    sendWithPictures(user && user->userId ? *user->userId : std::string(), text);
}

void ZTSuggestViewController::showFailure(std::string_view text) { QX::show(text, std::nullopt, view()); }

void ZTSuggestViewController::finishSent()
{
    QX::showSuccess(kSentText);
    if (auto nav = navigationController())
        nav->popViewController(true);
}

void ZTSuggestViewController::sendWithPictures(const std::string& userId, const std::string& text)
{
    // This waiting display stays up through the uploads and the text request; uploadAnswered takes
    // it down.
    QX::showMessage(std::nullopt, view());
    auto send = std::make_shared<PictureSend>();
    send->userId = userId;
    send->text = text;
    // The full count is set before the first request, so an early answer can't bring it to zero
    // while later pictures are still to be requested.
    send->outstanding = uploadImages_->size();
    std::weak_ptr<ZTSuggestViewController> weak = sharedAs<ZTSuggestViewController>();
    // The copy keeps the pictures of this send whatever the row does meanwhile.
    const ZTPhotoView::Images pictures = *uploadImages_;
    for (const ui::Image& picture : pictures) {
        // One request goes out per picture, each with a one-element list. The callbacks share
        // ownership of the record, but hold the screen weakly so that they don't keep it alive
        // after it is popped.
        ZTUserCenterClient::requestForUpImagesUserID(
            userId, kUploadName, {picture},
            [weak, send](net::JsonValue reply) {
                // A refused picture fails the send; a taken one whose reply
                // names no stored path adds none and the send goes on.
                if (isRefused(reply.get()))
                    send->failed = true;
                else if (auto path = storedPath(reply.get()))
                    send->paths.push_back(std::move(*path));
                // When the screen is gone the answer isn't counted, so the text request doesn't
                // follow.
                if (auto self = weak.lock())
                    self->uploadAnswered(send);
            },
            [weak, send](const fnd::Error&) {
                send->failed = true;
                if (auto self = weak.lock())
                    self->uploadAnswered(send);
            });
    }
}

void ZTSuggestViewController::uploadAnswered(const std::shared_ptr<PictureSend>& send)
{
    // With three pictures the first two answers leave 2 and 1 and return here; the third leaves 0
    // and goes on. The test for zero comes first because the count is unsigned and would wrap on
    // an extra answer.
    if (send->outstanding == 0 || --send->outstanding > 0)
        return;
    // One failed picture stops the whole send, but only after the last upload has answered, so the
    // form isn't freed while uploads of this send are still running.
    if (send->failed) {
        kit::ProgressHUD::hideHUDForView(view(), false);
        sending_ = false;
        showFailure(kPictureFailedText);
        return;
    }
    std::weak_ptr<ZTSuggestViewController> weak = sharedAs<ZTSuggestViewController>();
    // Text and user id come from the record made at the press, so edits during the uploads don't
    // alter what is sent.
    ZTUserCenterClient::requestForSuggestUserID(
        send->userId, send->text, send->paths,
        [weak](net::JsonValue reply) {
            auto self = weak.lock();
            if (!self)
                return;
            QX::hideHUDForView(self->view());
            if (ZTUserCenterClient::requestStats(reply) == ZTRequestStatsSuccess) {
                self->finishSent();
                return;
            }
            // A refusal must not leave the member waiting on a form that looks unsent.
            self->sending_ = false;
            self->showFailure(kFailedText);
        },
        [weak](const fnd::Error&) {
            auto self = weak.lock();
            if (!self)
                return;
            QX::hideHUDForView(self->view());
            self->sending_ = false;
            self->showFailure(kFailedText);
        });
}

void ZTSuggestViewController::sendWithoutPictures(const std::string& text)
{
    std::weak_ptr<ZTSuggestViewController> weak = sharedAs<ZTSuggestViewController>();
    // No waiting display is raised on this path, so the callbacks have none to hide.
    ZTSystemClient::requestForFeedback(
        text,
        [weak](const fnd::Json& reply) {
            auto self = weak.lock();
            if (!self)
                return;
            if (ZTCommunityReply::code(&reply) == 0) {
                self->finishSent();
                return;
            }
            self->sending_ = false;
            self->showFailure(kFailedText);
        },
        [weak](const fnd::Error&) {
            // A request that fails outright gets the network text here; the picture path shows the
            // general failure text for it.
            if (auto self = weak.lock()) {
                self->sending_ = false;
                self->showFailure(kNetworkFailedText);
            }
        });
}
