/*
 * Builds a member's header: a background picture, a round avatar, name, level pill, introduction,
 * coin balance and a strip of counters. make constructs the view and then creates its parts;
 * setAccount stores the member and runs contentReload, which places everything from top to bottom
 * before filling it. The owner may then stretch the header and call setBackView to let the
 * background follow. Tapping a picture starts a chain of action sheet, image picker and cropper,
 * linked by delegate calls and by isAvator_, which remembers which picture was tapped.
 */
#include "app/messages/member/ZTUserHeaderView.h"

#include "app/messages/member/ZTLevelView.h"
#include "app/messages/member/ZTUserStatView.h"
#include "app/service/entity/ZTAccountEntity.h"
#include "app/shell/kit/Tools.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/WebImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

#include <cstdio>

namespace {

constexpr double kIconTop = 22;
constexpr double kRingTop = 18;
constexpr double kRing = 8;
constexpr double kGap = 5;
constexpr double kNameFontSize = 14;
constexpr double kIntroFontSize = 10;
constexpr double kExchangeFontSize = 10;
constexpr double kEditRightGap = 30;
constexpr double kEditTop = 22;
constexpr double kEditGrowth = 20;
constexpr double kEditHeightGrowth = 4;
constexpr double kLevelExtra = 155;
constexpr float kShadowAlpha = 0.2f;

ui::Size headerApplicationSize() { return ui::Screen::main().applicationFrame().size; }

std::shared_ptr<ui::Label> shadedLabel(double fontSize)
{
    auto label = ui::Label::make();
    label->setFont(ui::Font::systemFont(fontSize));
    label->setTextColor(ui::Color::white());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setShadowColor(ui::Color::black().withAlpha(kShadowAlpha));
    label->setShadowOffset({0.5, 0.5});
    return label;
}

std::shared_ptr<ui::ImageView> tappableImage(const std::shared_ptr<ZTUserHeaderView>& header,
                                             void (ZTUserHeaderView::*action)())
{
    auto view = ui::ImageView::make();
    // Image views take no touches by default, so the tap recogniser would otherwise stay silent.
    view->setUserInteractionEnabled(true);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    // The header owns the view, the view its recogniser and the recogniser this action; a strong
    // pointer here would keep the header alive for good.
    std::weak_ptr<ZTUserHeaderView> weak = header;
    tap->addAction([weak, action](ui::GestureRecognizer&) {
        if (auto self = weak.lock())
            ((*self).*action)();
    });
    view->addGestureRecognizer(tap);
    return view;
}

} // namespace

ZTUserHeaderView::ZTUserHeaderView(const ui::Rect& frame) : ui::View(frame) {}

// Ends a running shake at once; the timer's own check for a missing header would act only at its
// next tick.
ZTUserHeaderView::~ZTUserHeaderView() { stopTimer(); }

std::shared_ptr<ZTUserHeaderView> ZTUserHeaderView::make(const ui::Rect& frame)
{
    // The parts are created in a second step because createUI calls sharedAs, which has no owner
    // to share while the constructor runs. A header constructed directly has no subviews, and
    // contentReload would follow null pointers.
    auto header = std::make_shared<ZTUserHeaderView>(frame);
    header->createUI();
    return header;
}

// The sizes scale with the screen: a width of 360 gives a header 240 high and a strip of 60, a
// height of 640 an avatar of 90.
float ZTUserHeaderView::headerHeight() { return static_cast<float>(headerApplicationSize().width * 240 / 360); }
float ZTUserHeaderView::avatarSide() { return static_cast<float>(headerApplicationSize().height * 90 / 640); }
float ZTUserHeaderView::statHeight() { return static_cast<float>(headerApplicationSize().width * 60 / 360); }

std::string ZTUserHeaderView::levelText(const ZTAccountEntity& account)
{
    const auto& grade = account.grade;
    // Level 3 with the name "A" gives "lv3 A". Without a grade the text is "lv0 " with the space
    // kept.
    return "lv" + std::to_string(grade ? grade->level : 0) + " " + (grade ? grade->name.value_or("") : std::string());
}

std::string ZTUserHeaderView::balanceText(int coins)
{
    // Below ten thousand the number is written out, as in 9999橡果; from there on it is counted in
    // ten thousands with one decimal, so 12345 becomes 1.2万橡果. Both forms end in the same two
    // characters, which contentReload relies on for its fonts.
    if (coins < 10000)
        return std::to_string(coins) + "橡果";
    char number[64];
    std::snprintf(number, sizeof number, "%0.1f", static_cast<double>(static_cast<float>(coins) / 10000.0f));
    return std::string(number) + "万橡果";
}

void ZTUserHeaderView::createUI()
{
    auto self = sharedAs<ZTUserHeaderView>();
    // The parts are added from back to front, so the background comes first and the others lie
    // over it.
    backView_ = tappableImage(self, &ZTUserHeaderView::chooseBackGround);
    backView_->setIdentifier("headerBackground");
    addSubview(backView_);

    iconBgView_ = ui::View::make();
    iconBgView_->setBackgroundColor(ui::Color::white().withAlpha(0.4f));
    addSubview(iconBgView_);

    iconView_ = tappableImage(self, &ZTUserHeaderView::chooseAvator);
    iconView_->setIdentifier("headerAvatar");
    iconView_->setBackgroundColor(ui::Color::white());
    addSubview(iconView_);

    nameLabel_ = shadedLabel(kNameFontSize);
    addSubview(nameLabel_);

    coinView_ = ui::Button::make(kCoinFrame);
    coinView_->setImage(ZTCommonMethod::imageNamed(kAcornImage), ui::ControlState::Normal);
    coinView_->setAdjustsImageWhenHighlighted(false);
    coinView_->setIdentifier("coinView");
    coinView_->addTarget(self, &ZTUserHeaderView::exchangeCoupon, ui::ControlEvent::TouchUpInside);
    addSubview(coinView_);

    exchangeSign_ = ui::Button::make(kExchangeFrame);
    exchangeSign_->setImage(ZTCommonMethod::imageNamed(kExchangeImage), ui::ControlState::Normal);
    exchangeSign_->setAdjustsImageWhenHighlighted(false);
    exchangeSign_->setTitle(std::string(kExchangeTitle), ui::ControlState::Normal);
    exchangeSign_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    exchangeSign_->titleLabel()->setFont(ui::Font::systemFont(kExchangeFontSize));
    exchangeSign_->setTitleEdgeInsets({-6, -40, 0, 0});
    addSubview(exchangeSign_);

    // Takes its size from the coin button, which must therefore exist first.
    coinLabel_ = ui::Label::make(coinView_->bounds());
    coinLabel_->setTextAlignment(ui::TextAlignment::Center);
    coinView_->addSubview(coinLabel_);

    levelView_ = ZTLevelView::make();
    addSubview(levelView_);

    introLabel_ = shadedLabel(kIntroFontSize);
    addSubview(introLabel_);

    statView_ = ZTUserStatView::make();
    addSubview(statView_);

    editbtn_ = ui::Button::make();
    editbtn_->setImage(ZTCommonMethod::imageNamed(kEditImage), ui::ControlState::Normal);
    editbtn_->setImage(ZTCommonMethod::imageNamed(kEditHighlightedImage), ui::ControlState::Highlighted);
    editbtn_->addTarget(self, &ZTUserHeaderView::editMethod, ui::ControlEvent::TouchUpInside);
    addSubview(editbtn_);
}

void ZTUserHeaderView::setAccount(const std::shared_ptr<ZTAccountEntity>& account)
{
    // Only a weak reference is kept: the caller has to hold the account, or a later contentReload
    // shows an empty member.
    account_ = account;
    contentReload();
}

void ZTUserHeaderView::contentReload()
{
    // Held strongly until the method ends, so that shown cannot dangle.
    auto account = account_.lock();
    // Stands in for a missing account, so the steps below need no null check for it.
    static const ZTAccountEntity nobody;
    const ZTAccountEntity& shown = account ? *account : nobody;
    const double W = headerApplicationSize().width;
    const double S = headerHeight(), A = avatarSide(), C = statHeight();

    const ui::Size edit = editbtn_->image(ui::ControlState::Normal).size();
    editbtn_->setFrame({W - edit.width - kEditRightGap, kEditTop, edit.width + kEditGrowth,
                        edit.height + kEditHeightGrowth});
    // The owner stretches the background from then on.
    if (backView_->frame().width() == 0)
        backView_->setFrame({0, 0, W, S - C});
    // The ring is 8 points larger than the avatar and shows 4 on each side: with W = 360 and A =
    // 90 it starts at x = 131 and the avatar at 135. Corner radii of half the side, 49 and 45,
    // make both round.
    iconBgView_->setFrame({(W - A - kRing) / 2, kRingTop, A + kRing, A + kRing});
    iconBgView_->layer().cornerRadius = (A + kRing) / 2;
    iconBgView_->setClipsToBounds(true);
    iconView_->setFrame({(W - A) / 2, kIconTop, A, A});
    iconView_->layer().cornerRadius = A / 2;
    iconView_->setClipsToBounds(true);
    nameLabel_->setFrame({0, iconView_->frame().maxY() + kGap, W, ui::Font::boldSystemFont(kNameFontSize).lineHeight()});

    const std::string level = levelText(shown);
    // The pill is as wide as its text needs: a text 30 wide gives 185, which leaves 5 points to
    // the right of the bar.
    const double L = static_cast<float>(ZTLevelView::textWidth(level) + kLevelExtra);
    levelView_->setFrame({(W - L) / 2, nameLabel_->frame().maxY() + kGap, L,
                          ZTCommonMethod::imageNamed(ZTLevelView::kPillImage).size().height});
    introLabel_->setFrame(
        {0, levelView_->frame().maxY() + kGap, W, ui::Font::boldSystemFont(kIntroFontSize).lineHeight()});
    statView_->setFrame({0, S - C, W, C});

    // The address depends on the size of the view, so both pictures must have their frames before
    // this is used. A missing image gives no address.
    const auto fit = [](const std::shared_ptr<ZTImageEntity>& image, const ui::View& view) {
        return image ? image->getImageURLFitSize(view.frame().size) : std::nullopt;
    };
    kit::setImageWithURL(*backView_, fit(shown.home_bg_image, *backView_), ui::Image::named(kBackgroundPlaceholder));
    kit::setImageWithURL(*iconView_, fit(shown.avatar, *iconView_), ui::Image::named(kAvatarPlaceholder));

    const std::string balance = balanceText(shown.coins);
    // Attribute ranges count UTF-16 units; the byte length of the string would be too long for the
    // Chinese characters.
    const std::size_t length = ui::utf16Length(balance);
    ui::AttributedString text(balance);
    text.addForegroundColor({0, length}, ZTCommonMethod::hexColor(kBalanceColor, 1));
    // The last two units get the unit's font, the rest the balance font. For 1.2万橡果 the length is
    // 6: the first four units, 万 included, use one size and the last two the other. The text must
    // hold at least two units, or the subtraction would wrap around.
    text.addFont({0, length - 2}, ui::Font::systemFont(kBalanceFontSize));
    text.addFont({length - 2, 2}, ui::Font::systemFont(kUnitFontSize));
    coinLabel_->setAttributedText(text);

    nameLabel_->setText(shown.nick.value_or(""));
    // Comes after the pill has its frame, because its setters lay it out from the bounds they
    // find.
    levelView_->setLvName(level);
    levelView_->setProgress(shown.getProgress());
    introLabel_->setText(shown.intro ? *shown.intro : std::string(kNoIntroText));

    statView_->setParentVC(parentVC());
    statView_->setBackgroundColor(ui::Color::white().withAlpha(0.6f));
    statView_->setAccount(account);
}

void ZTUserHeaderView::setBackView()
{
    ui::Rect rect = frame();
    // The background ends where the counter strip begins: a header stretched to 280 with a strip
    // of 60 leaves it 220.
    rect.size.height -= statHeight();
    backView_->setFrame(rect);
}

void ZTUserHeaderView::exchangeCoupon()
{
    // The first tap also ends the invitation: the sign disappears and its shaking stops.
    exchangeSign_->setHidden(true);
    stopTimer();
    auto& defaults = fnd::UserDefaults::standard();
    // Written only while the flag is unset, so later taps do not store it again.
    if (!defaults.boolean(kAcornNeverTapKey))
        defaults.setBool(kAcornNeverTapKey, true);
}

void ZTUserHeaderView::exchangeAnimation()
{
    // A second call replaces the running timer; two at once would move the sign twice per
    // interval.
    stopTimer();
    timercount_ = 0;
    std::weak_ptr<ZTUserHeaderView> weak = sharedAs<ZTUserHeaderView>();
    timer_ = fnd::Timer::scheduled(kShakeInterval, true, [weak](fnd::Timer& timer) {
        if (auto self = weak.lock())
            self->signAnimation();
        else
            timer.invalidate();
    });
    // A repeating timer first waits a full interval, so the first step is triggered by hand.
    timer_->fire();
}

void ZTUserHeaderView::signAnimation()
{
    ui::Rect moved = exchangeSign_->frame();
    // Even counts add the step and odd ones take it away, so after two ticks the sign is back
    // where it began.
    moved.origin.x += timercount_ % 2 == 0 ? kShakeStep : -kShakeStep;
    std::weak_ptr<ui::Button> sign = exchangeSign_;
    ui::View::animate(kShakeInterval, [sign, moved] {
        if (auto view = sign.lock())
            view->setFrame(moved);
    });
    ++timercount_;
}

void ZTUserHeaderView::stopTimer()
{
    // Invalidated before it is released, since dropping the pointer alone need not stop a
    // scheduled timer. Without a timer nothing happens, so callers need not check.
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}

void ZTUserHeaderView::chooseBackGround() { showSheet(kBackgroundSheetTag, false); }

void ZTUserHeaderView::chooseAvator() { showSheet(kAvatarSheetTag, true); }

void ZTUserHeaderView::showSheet(int tag, bool avatar)
{
    // Sent before the sheet appears, for whoever listens to put the keyboard away.
    fnd::NotificationCenter::defaultCenter().post(kResignKeyBoardNotification);
    actionsheet_ = ZTActionSheet::initWithTitle(std::nullopt, nullptr,
                                                std::static_pointer_cast<ZTActionDelegate>(sharedAs<ZTUserHeaderView>()),
                                                std::string(kCancelTitle),
                                                {std::string(kCameraTitle), std::string(kLibraryTitle)});
    actionsheet_->setTag(tag);
    // The picker and cropper callbacks carry no tag, so the choice is kept here until
    // managerSelectImage picks the crop size by it.
    isAvator_ = avatar;
    actionsheet_->show();
}

void ZTUserHeaderView::actionSheet(ZTActionSheet& sheet, int clickedButtonAtIndex)
{
    if (sheet.tag() != kBackgroundSheetTag && sheet.tag() != kAvatarSheetTag)
        return;
    // The two listed choices arrive as 1 and 2; any other index, such as that of a cancelled
    // sheet, opens nothing.
    if (clickedButtonAtIndex == 1)
        showPicker(ui::ImagePickerSourceType::Camera);
    else if (clickedButtonAtIndex == 2)
        showPicker(ui::ImagePickerSourceType::PhotoLibrary);
}

void ZTUserHeaderView::showPicker(ui::ImagePickerSourceType source)
{
    // Asked before a picker is made, so a device without the source shows a short message and no
    // empty screen.
    if (!ui::ImagePickerController::isSourceTypeAvailable(source)) {
        Tools::showToastWithMessage(source == ui::ImagePickerSourceType::Camera ? kNoCameraText : kNoLibraryText);
        return;
    }
    auto parent = parentVC();
    if (!parent)
        return;
    auto picker = ui::ImagePickerController::make();
    picker->setDelegate(std::static_pointer_cast<ui::ImagePickerControllerDelegate>(sharedAs<ZTUserHeaderView>()));
    picker->setSourceType(source);
    picker->setVideoQuality(ui::ImagePickerQuality::Low);
    parent->presentViewController(picker, false);
}

void ZTUserHeaderView::didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::MediaInfo& info)
{
    const ui::Image image = info.image(ui::kImagePickerOriginalImage);
    std::weak_ptr<ZTUserHeaderView> weak = sharedAs<ZTUserHeaderView>();
    // The cropper is opened only when the picker has closed, since the same parent presents both.
    // The image is captured by value because the media info belongs to the caller. With a null
    // image the picker closes and nothing follows.
    picker.dismissViewController(false, [weak, image] {
        if (auto self = weak.lock(); self && !image.isNull())
            self->managerSelectImage(image);
    });
}

void ZTUserHeaderView::managerSelectImage(const ui::Image& image)
{
    auto parent = parentVC();
    if (!parent)
        return;
    // The avatar is cropped to a square, the background to the width of the screen at a fixed
    // height.
    const ui::Size size = isAvator_ ? ui::Size{kAvatarCropSide, kAvatarCropSide}
                                    : ui::Size{headerApplicationSize().width, kBackgroundCropHeight};
    auto cropper = kit::ImageCropViewController::make(image, kit::ImageCropMode::Custom, size);
    cropper->view()->setBackgroundColor(ui::Color::white());
    cropper->setDelegate(std::static_pointer_cast<kit::ImageCropViewControllerDelegate>(sharedAs<ZTUserHeaderView>()));
    parent->presentViewController(cropper, false);
}

void ZTUserHeaderView::didCancelCrop(kit::ImageCropViewController& cropper) { cropper.dismissViewController(true); }

// Another member's picture is not ours to change: the crop only closes.
void ZTUserHeaderView::didCropImage(kit::ImageCropViewController& cropper, const ui::Image&)
{
    cropper.dismissViewController(true);
}
