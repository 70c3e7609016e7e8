/*
 * Collects photos from the album or the camera and shows them as tiles in a strip. Picked photos
 * go into photos_, and a layout is then requested; layoutSubviews derives the pick buttons, the
 * strip's content, the add button and the tip from the current count. Pickers are presented by the
 * parent controller, with this view as their delegate. clearData throws the strip away, so code
 * that needs it calls makeStripIfNeeded first.
 */
#include "app/community/detail/ChatMoreView.h"

#include "app/shell/categories/UIButton+Qen.h"
#include "app/shell/categories/UIColor+RWColor.h"
#include "app/shell/kit/Tools.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <algorithm>

namespace {

// A button sized to its tile image, with the glyph over it.
std::shared_ptr<ui::Button> pickButton(std::string_view name, double x)
{
    // The tile image carries the glyph's name with "_s" added, such as "zt_choose_pic_photo_s". It
    // serves both states, so the tile looks the same while pressed.
    const std::string tile = std::string(name) + "_s";
    auto button = UIButtonQen::buttonWithNormalImage(ZTCommonMethod::imageNamed(tile), ZTCommonMethod::imageNamed(tile));
    const ui::Image glyph = ZTCommonMethod::imageNamed(name);
    button->setImage(glyph, ui::ControlState::Normal);
    button->setImage(glyph, ui::ControlState::Highlighted);
    // The size the button came with is kept; only its origin is set here.
    const ui::Rect bounds = button->frame();
    button->setFrame({x, ChosenPhotos::kTileTop, bounds.width(), bounds.height()});
    return button;
}

} // namespace

ChatMoreView::ChatMoreView(const ui::Rect& frame, const std::shared_ptr<ui::ViewController>& vc)
    : ui::View(frame), parentVC_(vc)
{
    photoBtn_ = pickButton("zt_choose_pic_photo", ChosenPhotos::kMargin);
    photoBtn_->setIdentifier("replyPanelAlbum");
    photoBtn_->addTarget(this, &ChatMoreView::photoAction, ui::ControlEvent::TouchUpInside);
    addSubview(photoBtn_);
    // Each button is placed from the right edge of the one before it, so the order of creation
    // matters and a wider tile image pushes the later ones along.
    cameraBtn_ = pickButton("zt_choose_pic_camera", photoBtn_->frame().maxX() + ChosenPhotos::kMargin);
    cameraBtn_->setIdentifier("replyPanelCamera");
    cameraBtn_->addTarget(this, &ChatMoreView::cameraAction, ui::ControlEvent::TouchUpInside);
    addSubview(cameraBtn_);
    rewardBtn_ = pickButton("zt_choose_reward", cameraBtn_->frame().maxX() + ChosenPhotos::kMargin);
    // Stays hidden until showRewardWithTarget supplies something for it to do.
    rewardBtn_->setHidden(true);
    addSubview(rewardBtn_);
}

std::shared_ptr<ChatMoreView> ChatMoreView::initWithFrame(const ui::Rect& frame,
                                                          const std::shared_ptr<ui::ViewController>& vc)
{
    return std::make_shared<ChatMoreView>(frame, vc);
}

void ChatMoreView::showRewardWithTarget(std::function<void()> action)
{
    // An empty function is accepted: the button shows, and a tap does nothing.
    rewardBtn_->addTarget(this, "reward", [action = std::move(action)](ui::Control&) {
        if (action)
            action();
    }, ui::ControlEvent::TouchUpInside);
    rewardBtn_->setHidden(false);
}

// ---- the strip

void ChatMoreView::makeStripIfNeeded()
{
    if (imagesSV_)
        return;
    const double W = ui::Screen::main().applicationFrame().width();
    imagesSV_ = ui::ScrollView::make({0, 0, W, kStripHeight});
    imagesSV_->setBackgroundColor(ui::Color::clear());
    imagesSV_->setShowsHorizontalScrollIndicator(false);
    // A new strip is hidden; the picker callbacks show it once photos come in.
    imagesSV_->setHidden(true);
    addSubview(imagesSV_);
    addButton_ = UIButtonQen::buttonItemWithNormalImage(ui::Image::named("btn_add_new"), ui::Image::named("btn_add_new_s"),
                                                        this, &ChatMoreView::addAction);
    addButton_->setFrame({ChosenPhotos::kMargin, ChosenPhotos::kTileTop, ChosenPhotos::kTileSide, ChosenPhotos::kTileSide});
    addButton_->setIdentifier("replyPanelAdd");
    imagesSV_->addSubview(addButton_);
    // The tip belongs to the panel and not to the strip, so it outlives clearData and must not be
    // made twice.
    if (!tipLabel_) {
        tipLabel_ = ui::Label::make({0, kStripHeight, W, kTipHeight});
        tipLabel_->setFont(ui::Font::systemFont(14));
        tipLabel_->setTextColor(RWColor::colorWithHex(ChosenPhotos::kTipColor, 1));
        tipLabel_->setTextAlignment(ui::TextAlignment::Center);
        addSubview(tipLabel_);
    }
}

void ChatMoreView::layoutSubviews()
{
    ui::View::layoutSubviews();
    // Everything below uses the strip and its add button, which are both null after clearData.
    makeStripIfNeeded();
    const int count = selectedIndexs();
    photoBtn_->setHidden(count > 0);
    cameraBtn_->setHidden(count > 0);
    photos_.layoutTiles();
    imagesSV_->setContentSize({photos_.contentWidth(limit()), kStripHeight});
    addButton_->setHidden(count >= limit());
    // The add button takes the place after the last tile: at the margin with no photos, two steps
    // further right with 2. At the limit it is hidden and its frame no longer matters.
    if (count < limit())
        addButton_->setFrame({ChosenPhotos::kTileStep * count + ChosenPhotos::kMargin, ChosenPhotos::kTileTop,
                              ChosenPhotos::kTileSide, ChosenPhotos::kTileSide});
    tipLabel_->setHidden(maxcount_ == 1);
    tipLabel_->setText(photos_.tipText(maxcount_));
}

void ChatMoreView::clearData()
{
    photos_.clear();
    if (imagesSV_)
        imagesSV_->removeFromSuperview();
    imagesSV_ = nullptr;
    // The add button is a child of the strip, so both pointers are dropped together;
    // makeStripIfNeeded tests only imagesSV_ and makes both anew.
    addButton_ = nullptr;
    setNeedsLayout();
}

void ChatMoreView::clearWithIndex(int index)
{
    // When nothing was removed, the layout is left alone.
    if (!photos_.remove(index))
        return;
    setNeedsLayout();
    // Without photos the strip goes too. The next layout brings back the pick buttons and makes a
    // fresh, hidden strip.
    if (photos_.count() == 0)
        clearData();
}

void ChatMoreView::captchaImageSuccess(const ui::Image& image, int index)
{
    photos_.replace(index, image);
}

// ---- choosing

void ChatMoreView::photoAction() { openAlbum(limit()); }

void ChatMoreView::addAction()
{
    sheet_ = ui::ActionSheet::make(std::string(kSheetTitle), sharedAs<ChatMoreView>(), std::string(kCancelTitle),
                                   std::nullopt, {std::string(kAlbumTitle), std::string(kCameraTitle)});
    sheet_->showInView(sharedAs<ChatMoreView>());
}

void ChatMoreView::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex)
{
    // Choices are matched by title and not by index, so their order in the sheet is free; cancel
    // matches neither and does nothing.
    const auto title = sheet.buttonTitleAtIndex(buttonIndex);
    if (title == kAlbumTitle)
        openAlbum(limit() - selectedIndexs());
    else if (title == kCameraTitle)
        cameraAction();
}

void ChatMoreView::cameraAction()
{
    // Tested before the parent, so the member is told about a missing camera even when no
    // controller is there to present from.
    if (!ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::Camera)) {
        Tools::showToastWithMessage(ChosenPhotos::kNoCameraText);
        return;
    }
    auto parent = parentVC();
    if (!parent)
        return;
    auto picker = ui::ImagePickerController::make();
    picker->setSourceType(ui::ImagePickerSourceType::Camera);
    picker->setDelegate(std::static_pointer_cast<ui::ImagePickerControllerDelegate>(sharedAs<ChatMoreView>()));
    parent->presentViewController(picker, true);
}

void ChatMoreView::openAlbum(int maximum)
{
    auto parent = parentVC();
    // With no place left, no picker is opened.
    if (!parent || maximum <= 0)
        return;
    auto picker = kit::AlbumPicker::make(maximum);
    picker->setDelegate(std::static_pointer_cast<kit::AlbumPickerDelegate>(sharedAs<ChatMoreView>()));
    parent->presentViewController(picker, true);
}

void ChatMoreView::didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::MediaInfo& info)
{
    // The strip is dereferenced below, and clearData may have removed it since the last pick.
    makeStripIfNeeded();
    imagesSV_->setHidden(false);
    photos_.append(info.image(ui::kImagePickerOriginalImage), *imagesSV_, delegateOfTiles(), parentVC(), limit());
    setNeedsLayout();
    picker.dismissViewController(true);
}

void ChatMoreView::albumPickerDidFinish(kit::AlbumPicker&, const std::vector<ui::MediaInfo>& infos)
{
    makeStripIfNeeded();
    imagesSV_->setHidden(false);
    // The limit is handed over here as well, although the picker was already opened with a
    // maximum.
    photos_.appendAll(infos, *imagesSV_, delegateOfTiles(), parentVC(), limit());
    setNeedsLayout();
    dismissPicker();
}

void ChatMoreView::albumPickerDidCancel(kit::AlbumPicker&) { dismissPicker(); }

// The tiles are held by photos_, which this view owns, so they get a weak pointer back; a strong
// one would form a cycle.
std::weak_ptr<PhotoViewDelegate> ChatMoreView::delegateOfTiles()
{
    return std::static_pointer_cast<PhotoViewDelegate>(sharedAs<ChatMoreView>());
}

void ChatMoreView::dismissPicker()
{
    // The parent presented the picker, so it also dismisses it; if the parent is gone, nothing
    // happens.
    if (auto parent = parentVC())
        parent->dismissViewController(true);
}
