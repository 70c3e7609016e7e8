/*
 * Lets the user gather photos by camera or album and shows them in a horizontal strip. The two top
 * buttons and the add tile's sheet lead to the same routes, showCamera and showLocalPhotos, which
 * check the limit and present a picker with this view as its delegate. The picker's callback
 * passes its photos to append, and contentReload draws the strip anew from images_. A picker
 * appears only while the parent set by setParentVC is alive, and the view must be owned by a
 * shared_ptr because it hands itself out as delegate.
 */
#include "app/shell/views/ZTPhotoChooseView.h"

#include "app/shell/kit/Tools.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/shell/views/PhotoView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <algorithm>

ZTPhotoChooseView::ZTPhotoChooseView(const ui::Rect& frame) : ui::View(frame)
{
    const double W = ui::Screen::main().applicationFrame().width();

    albumButton_ = ui::Button::make({0, 0, kButtonSide, kButtonSide});
    albumButton_->setImage(ZTCommonMethod::imageNamed("zt_phone_album"), ui::ControlState::Normal);
    albumButton_->setImage(ZTCommonMethod::imageNamed("zt_phone_album_s"), ui::ControlState::Highlighted);
    albumButton_->setIdentifier("photoChooseAlbum");
    albumButton_->addTarget(this, &ZTPhotoChooseView::showLocalPhotos, ui::ControlEvent::TouchUpInside);
    addSubview(albumButton_);

    cameraButton_ = ui::Button::make({kButtonSide, 0, kButtonSide, kButtonSide});
    cameraButton_->setImage(ZTCommonMethod::imageNamed("zt_photo_camera"), ui::ControlState::Normal);
    cameraButton_->setImage(ZTCommonMethod::imageNamed("zt_photo_camera_s"), ui::ControlState::Highlighted);
    cameraButton_->setIdentifier("photoChooseCamera");
    cameraButton_->addTarget(this, &ZTPhotoChooseView::showCamera, ui::ControlEvent::TouchUpInside);
    addSubview(cameraButton_);

    // The strip starts empty: even the add tile appears only with the first contentReload.
    scrollView_ = ui::ScrollView::make({0, kButtonSide, W, kStripHeight});
    scrollView_->setShowsHorizontalScrollIndicator(false);
    addSubview(scrollView_);

    tipLabel_ = ui::Label::make({0, kButtonSide + kStripHeight, W, kTipHeight});
    tipLabel_->setText(std::string(kLimitText));
    tipLabel_->setFont(ui::Font::systemFont(12));
    tipLabel_->setTextAlignment(ui::TextAlignment::Center);
    tipLabel_->setTextColor(ZTCommonMethod::hexColor("808080", 1));
    addSubview(tipLabel_);
}

std::shared_ptr<ZTPhotoChooseView> ZTPhotoChooseView::initWithFrame(const ui::Rect& frame)
{
    return std::make_shared<ZTPhotoChooseView>(frame);
}

void ZTPhotoChooseView::contentReload()
{
    scrollView_->removeAllSubviews();
    const double W = ui::Screen::main().applicationFrame().width();
    const double tileWidth = W / 3, tileHeight = scrollView_->bounds().height();
    const int tiles = static_cast<int>(images_.size()) + 1;
    // One or two tiles are centred; from three on they start at the left edge. With W 360 a tile
    // is 120 wide, so one photo plus the add tile starts at 60, while two photos plus the add tile
    // fill the width exactly.
    const double start = tiles <= 2 ? (W - tileWidth * tiles) / 2 : 0;

    const ui::Image add = ZTCommonMethod::imageNamed(kAddImage);
    const ui::Size buttonSize = add.size();
    const ui::Rect buttonFrame{(tileWidth - buttonSize.width) / 2, (tileHeight - buttonSize.height) / 2,
                               buttonSize.width, buttonSize.height};
    const ui::Image deleteImage = ZTCommonMethod::imageNamed(kDeleteImage);

    // The last position, one past the photos, is the add tile, so an empty list still gives one
    // tile.
    for (int i = 0; i < tiles; ++i) {
        auto tile = ui::View::make({start + tileWidth * i, 0, tileWidth, tileHeight});
        auto button = ui::Button::make(buttonFrame);
        tile->addSubview(button);
        if (i == tiles - 1) {
            button->setImage(add, ui::ControlState::Normal);
            button->setImage(ZTCommonMethod::imageNamed("zt_photo_add_s"), ui::ControlState::Highlighted);
            button->setIdentifier("photoChooseAdd");
            button->addTarget(this, &ZTPhotoChooseView::showPhotoView, ui::ControlEvent::TouchUpInside);
        } else {
            const auto& photo = images_[static_cast<std::size_t>(i)];
            // Cropped to a square and scaled to the add picture's size, because photos and add
            // tile share buttonFrame.
            button->setImage(PhotoView::centredSquare(photo).scaledTo(buttonSize), ui::ControlState::Normal);
            auto remove = ui::Button::make({5, 0, kButtonSide, kButtonSide});
            remove->setImage(deleteImage, ui::ControlState::Normal);
            // The tag is how cleanButton finds the photo; it stays right only because every change
            // of the list is followed by a rebuild that numbers the tiles again.
            remove->setTag(i);
            remove->setIdentifier("photoChooseDelete");
            remove->addTarget(this, &ZTPhotoChooseView::cleanButton, ui::ControlEvent::TouchUpInside);
            tile->addSubview(remove);
        }
        scrollView_->addSubview(tile);
    }
    scrollView_->setContentSize({tileWidth * tiles, tileHeight});
}

void ZTPhotoChooseView::cleanButton(ui::Control& sender)
{
    const int index = sender.tag();
    // A tag can be out of range when setImages has shortened the list without a reload.
    if (index < 0 || index >= static_cast<int>(images_.size()))
        return;
    // The sender's strip is rebuilt below: keep it until its action returns.
    auto keep = sender.sharedAs<ui::View>();
    std::vector<ui::Image> rest = images_;
    rest.erase(rest.begin() + index);
    images_ = std::move(rest);
    // Rebuilding also renumbers the tags: after photo 1 of 0 to 3 goes, the former 2 and 3 become
    // 1 and 2.
    contentReload();
}

void ZTPhotoChooseView::showPhotoView()
{
    if (refuseAtLimit())
        return;
    std::shared_ptr<ZTActionDelegate> self = sharedAs<ZTPhotoChooseView>();
    sheet_ = ZTActionSheet::initWithTitle(std::string(kSheetTitle), nullptr, self, "取消", {"拍照", "从相册中选择"});
    sheet_->show();
}

void ZTPhotoChooseView::actionSheet(ZTActionSheet&, int clickedButtonAtIndex)
{
    // Indexes 1 and 2 follow the order of the titles given in showPhotoView; any other index, such
    // as the cancel button's, does nothing.
    if (clickedButtonAtIndex == 1)
        showCamera();
    else if (clickedButtonAtIndex == 2)
        showLocalPhotos();
}

void ZTPhotoChooseView::showCamera()
{
    // Checked here as well as in showPhotoView, since the camera button comes straight here
    // without the sheet.
    if (refuseAtLimit())
        return;
    showPhoto(ui::ImagePickerSourceType::Camera);
}

void ZTPhotoChooseView::showLocalPhotos()
{
    if (refuseAtLimit())
        return;
    // The album may return only what still fits: with four photos held, the count is 2. The check
    // above keeps it at least 1.
    selectPicWithCount(kMaxPhotos - static_cast<int>(images_.size()));
}

void ZTPhotoChooseView::showPhoto(ui::ImagePickerSourceType source)
{
    // Asked before the parent is looked up, so the toast appears even without a parent screen.
    if (!ui::ImagePickerController::isSourceTypeAvailable(source)) {
        Tools::showToastWithMessage(kNoCameraText);
        return;
    }
    auto parent = parentVC();
    if (!parent)
        return;
    auto picker = ui::ImagePickerController::make();
    picker->setSourceType(source);
    std::shared_ptr<ui::ImagePickerControllerDelegate> self = sharedAs<ZTPhotoChooseView>();
    picker->setDelegate(self);
    parent->presentViewController(picker, true);
}

void ZTPhotoChooseView::selectPicWithCount(int count)
{
    auto parent = parentVC();
    if (!parent)
        return;
    auto picker = kit::AlbumPicker::make(count);
    std::shared_ptr<kit::AlbumPickerDelegate> self = sharedAs<ZTPhotoChooseView>();
    picker->setDelegate(self);
    parent->presentViewController(picker, true);
}

bool ZTPhotoChooseView::refuseAtLimit() const
{
    if (images_.size() < kMaxPhotos)
        return false;
    Tools::showToastWithMessage(kLimitText);
    return true;
}

bool ZTPhotoChooseView::append(const std::vector<ui::Image>& picked)
{
    // Works on a copy, so images_ is replaced in one step and stays untouched when nothing is
    // added. Empty images are skipped and take no place; once six are held, the remaining picks
    // are dropped.
    std::vector<ui::Image> next = images_;
    for (const auto& image : picked)
        if (image && next.size() < kMaxPhotos)
            next.push_back(image);
    if (next.size() == images_.size())
        return false;
    images_ = std::move(next);
    return true;
}

void ZTPhotoChooseView::didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::MediaInfo& info)
{
    // The strip is rebuilt only if the photo was added, but the picker is closed either way.
    if (append({info.image(ui::kImagePickerOriginalImage)}))
        contentReload();
    picker.dismissViewController(true);
}

void ZTPhotoChooseView::albumPickerDidFinish(kit::AlbumPicker&, const std::vector<ui::MediaInfo>& infos)
{
    std::vector<ui::Image> picked;
    picked.reserve(infos.size());
    for (const auto& info : infos)
        picked.push_back(info.image(ui::kImagePickerOriginalImage));
    append(picked);
    contentReload();
    dismissFromParent();
}

void ZTPhotoChooseView::albumPickerDidCancel(kit::AlbumPicker&) { dismissFromParent(); }

// Closes the album picker through the screen that presented it; if that screen is gone, nothing
// happens.
void ZTPhotoChooseView::dismissFromParent()
{
    if (auto parent = parentVC())
        parent->dismissViewController(true);
}
