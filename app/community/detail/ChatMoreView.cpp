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
#include <cstdio>

namespace {

// A button sized to its tile image, with the glyph over it.
std::shared_ptr<ui::Button> pickButton(std::string_view name, double x)
{
    const std::string tile = std::string(name) + "_s";
    auto button = UIButtonQen::buttonWithNormalImage(ZTCommonMethod::imageNamed(tile), ZTCommonMethod::imageNamed(tile));
    const ui::Image glyph = ZTCommonMethod::imageNamed(name);
    button->setImage(glyph, ui::ControlState::Normal);
    button->setImage(glyph, ui::ControlState::Highlighted);
    const ui::Rect bounds = button->frame();
    button->setFrame({x, ChatMoreView::kTileTop, bounds.width(), bounds.height()});
    return button;
}

} // namespace

ChatMoreView::ChatMoreView(const ui::Rect& frame, const std::shared_ptr<ui::ViewController>& vc)
    : ui::View(frame), parentVC_(vc)
{
    photoBtn_ = pickButton("zt_choose_pic_photo", kMargin);
    photoBtn_->setIdentifier("replyPanelAlbum");
    photoBtn_->addTarget(this, &ChatMoreView::photoAction, ui::ControlEvent::TouchUpInside);
    addSubview(photoBtn_);
    cameraBtn_ = pickButton("zt_choose_pic_camera", photoBtn_->frame().maxX() + kMargin);
    cameraBtn_->setIdentifier("replyPanelCamera");
    cameraBtn_->addTarget(this, &ChatMoreView::cameraAction, ui::ControlEvent::TouchUpInside);
    addSubview(cameraBtn_);
    rewardBtn_ = pickButton("zt_choose_reward", cameraBtn_->frame().maxX() + kMargin);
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
    imagesSV_->setHidden(true);
    addSubview(imagesSV_);
    addButton_ = UIButtonQen::buttonItemWithNormalImage(ui::Image::named("btn_add_new"), ui::Image::named("btn_add_new_s"),
                                                        this, &ChatMoreView::addAction);
    addButton_->setFrame({kMargin, kTileTop, kTileSide, kTileSide});
    addButton_->setIdentifier("replyPanelAdd");
    imagesSV_->addSubview(addButton_);
    if (!tipLabel_) {
        tipLabel_ = ui::Label::make({0, kStripHeight, W, kTipHeight});
        tipLabel_->setFont(ui::Font::systemFont(14));
        tipLabel_->setTextColor(RWColor::colorWithHex(kTipColor, 1));
        tipLabel_->setTextAlignment(ui::TextAlignment::Center);
        addSubview(tipLabel_);
    }
}

void ChatMoreView::layoutSubviews()
{
    ui::View::layoutSubviews();
    makeStripIfNeeded();
    const int count = selectedIndexs();
    photoBtn_->setHidden(count > 0);
    cameraBtn_->setHidden(count > 0);
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        tiles_[i]->setTag(static_cast<int>(i));
        tiles_[i]->setFrame({kMargin + kTileStep * static_cast<double>(i), kTileTop, kTileSide, kTileSide});
    }
    const int limit = std::min(maxcount_, kMaxCount);
    const double filled = kTileStep * count;
    if (count < limit) {
        imagesSV_->setContentSize({filled + kTileStep + kMargin, kStripHeight});
        addButton_->setFrame({filled + kMargin, kTileTop, kTileSide, kTileSide});
        addButton_->setHidden(false);
    } else {
        imagesSV_->setContentSize({filled + kMargin, kStripHeight});
        addButton_->setHidden(true);
    }
    tipLabel_->setHidden(maxcount_ == 1);
    char tip[96];
    std::snprintf(tip, sizeof tip, "已选择%d张，还可选择%d张", count, maxcount_ - count);
    tipLabel_->setText(tip);
}

void ChatMoreView::clearData()
{
    imageArray_.clear();
    tiles_.clear();
    if (imagesSV_)
        imagesSV_->removeFromSuperview();
    imagesSV_ = nullptr;
    addButton_ = nullptr;
    setNeedsLayout();
}

void ChatMoreView::clearWithIndex(int index)
{
    if (index < 0 || index >= selectedIndexs())
        return;
    imageArray_.erase(imageArray_.begin() + index);
    // The tile's own button is running this: keep the tile until it returns.
    auto tile = tiles_[static_cast<std::size_t>(index)];
    tiles_.erase(tiles_.begin() + index);
    tile->removeFromSuperview();
    for (std::size_t i = 0; i < tiles_.size(); ++i)
        tiles_[i]->setTag(static_cast<int>(i));
    setNeedsLayout();
    if (imageArray_.empty())
        clearData();
}

void ChatMoreView::captchaImageSuccess(const ui::Image& image, int index)
{
    if (index >= 0 && index < selectedIndexs() && image)
        imageArray_[static_cast<std::size_t>(index)] = image;
}

// ---- choosing

void ChatMoreView::photoAction() { openAlbum(std::min(maxcount_, kMaxCount)); }

void ChatMoreView::addAction()
{
    sheet_ = ui::ActionSheet::make(std::string(kSheetTitle), sharedAs<ChatMoreView>(), std::string(kCancelTitle),
                                   std::nullopt, {std::string(kAlbumTitle), std::string(kCameraTitle)});
    sheet_->showInView(sharedAs<ChatMoreView>());
}

void ChatMoreView::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex)
{
    const auto title = sheet.buttonTitleAtIndex(buttonIndex);
    if (title == kAlbumTitle)
        openAlbum(std::min(maxcount_, kMaxCount) - selectedIndexs());
    else if (title == kCameraTitle)
        cameraAction();
}

void ChatMoreView::cameraAction()
{
    if (!ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::Camera)) {
        Tools::showToastWithMessage(kNoCameraText);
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
    if (!parent || maximum <= 0)
        return;
    auto picker = kit::AlbumPicker::make(maximum);
    picker->setDelegate(std::static_pointer_cast<kit::AlbumPickerDelegate>(sharedAs<ChatMoreView>()));
    parent->presentViewController(picker, true);
}

ui::Image ChatMoreView::keptPhoto(const ui::Image& picked)
{
    const ui::Image kept = ui::Image::fromData(picked.jpegData(kJpegQuality), picked.scale());
    return kept ? kept : picked;
}

void ChatMoreView::appendPhoto(const ui::Image& picked)
{
    if (!picked || selectedIndexs() >= std::min(maxcount_, kMaxCount))
        return;
    const ui::Image kept = keptPhoto(picked);
    auto tile = PhotoView::initWithFrame({0, kTileTop, kTileSide, kTileSide});
    tile->setImage(kept);
    tile->setDelegate(std::static_pointer_cast<PhotoViewDelegate>(sharedAs<ChatMoreView>()));
    tile->setParentVC(parentVC());
    tile->setTag(selectedIndexs());
    tile->setIdentifier("replyPanelTile");
    imagesSV_->addSubview(tile);
    imageArray_.push_back(kept);
    tiles_.push_back(std::move(tile));
}

void ChatMoreView::didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::MediaInfo& info)
{
    makeStripIfNeeded();
    imagesSV_->setHidden(false);
    appendPhoto(info.image(ui::kImagePickerOriginalImage));
    setNeedsLayout();
    picker.dismissViewController(true);
}

void ChatMoreView::albumPickerDidFinish(kit::AlbumPicker&, const std::vector<ui::MediaInfo>& infos)
{
    makeStripIfNeeded();
    imagesSV_->setHidden(false);
    for (const auto& info : infos) {
        const auto type = info.text(ui::kImagePickerMediaType);
        if (!type || *type == ui::kMediaTypeImage)
            appendPhoto(info.image(ui::kImagePickerOriginalImage));
    }
    setNeedsLayout();
    dismissPicker();
}

void ChatMoreView::albumPickerDidCancel(kit::AlbumPicker&) { dismissPicker(); }

void ChatMoreView::dismissPicker()
{
    if (auto parent = parentVC())
        parent->dismissViewController(true);
}
