/*
 * Runs the screen on which a topic is written, for a group or with goods attached. createUI builds
 * the form by what is set beforehand; without group or goods, a row opens the group chooser, whose
 * choice comes back as a notification to selectGroup. Photos from camera or album go into photos_,
 * their tiles into a strip in the footer, which moves as photos arrive or the last one goes.
 * sendAction checks the fields and uploads the photos, if there are some; then create sends the
 * request, and created announces the new topic and leaves the screen.
 */
#include "app/community/compose/ZTCreateTopicVC.h"

#include "app/community/compose/ZTGroupChooseVC.h"
#include "app/community/detail/PostPhotos.h"
#include "app/community/detail/ZTPostBtn.h"
#include "app/service/client/ZTCommunityClient.h"
#include "app/service/entity/ZTBaseGroupEntity.h"
#include "app/service/entity/ZTGoodsEntity.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/categories/UIColor+Additions.h"
#include "app/shell/categories/UIColor+RWColor.h"
#include "app/shell/kit/Tools.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/foundation/JsonFull.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"

#include <any>

namespace {

constexpr double kFontSize = 14;
constexpr std::string_view kTextColor = "3c3c3c";
constexpr double kSendSide = 44;
constexpr double kSendTitleInset = 15;
constexpr double kSendFontSize = 14;
constexpr std::string_view kSendColor = "#949494";
constexpr double kTitleX = 12;
constexpr double kTitleHeight = 40;
constexpr double kGoodsBarY = 45;
constexpr double kGoodsBarHeight = 27;
constexpr double kGoodsImageX = 3;
constexpr std::string_view kGoodsBarColor = "ebebeb";
constexpr double kContentX = 8;
constexpr double kPlaceholderX = 4;
constexpr double kPlaceholderY = 8;
constexpr double kButtonSide = 40;
constexpr double kAlbumX = 5;
// The album button spans 5 to 45, so the camera button starts 5 further on, at 50.
constexpr double kCameraX = 50;
constexpr double kButtonY = 5;
constexpr double kTipFontSize = 13;
constexpr double kSelectGap = 10;
// The leftmost 2 points of the footer picture keep their width when it is stretched across the
// screen.
constexpr double kFooterLeftCap = 2;

// A footer button of two themed pictures.
std::shared_ptr<ui::Button> footerButton(std::string_view name, double x)
{
    auto button = ui::Button::make(ui::Rect{x, kButtonY, kButtonSide, kButtonSide});
    button->setImage(ZTCommonMethod::imageNamed(name), ui::ControlState::Normal);
    // The pressed picture has the same name with _s added, such as zt_create_topic_footer_photo_s,
    // so a new button needs both pictures.
    button->setImage(ZTCommonMethod::imageNamed(std::string(name) + "_s"), ui::ControlState::Highlighted);
    return button;
}

// Text made up of spaces and line breaks alone counts as blank, as does an empty one.
bool blank(const std::string& text) { return fnd::trimWhitespaceAndNewlines(text).empty(); }

} // namespace

ZTCreateTopicVC::ZTCreateTopicVC() = default;
ZTCreateTopicVC::~ZTCreateTopicVC() = default;

// ---- building

void ZTCreateTopicVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(std::string(isReport() ? kReportTitle : kTopicTitle));
    // photoAction and the tip text take their limit from maxcount_, while the camera check and the
    // append calls use kMaxCount, so the two should stay equal.
    maxcount_ = kMaxCount;
    view()->setBackgroundColor(ui::Color::white());
    if (!fnd::UserDefaults::standard().boolean(ZTPostBtn::kDutyReadKey))
        createDutyStatement();
}

void ZTCreateTopicVC::createUI()
{
    // groupID_ and goodsEntity_ have to be set before this runs, as they decide once which parts
    // are built and where the scroll view starts.
    auto self = sharedAs<ZTCreateTopicVC>();
    const double W = ui::Screen::main().applicationFrame().width();
    const double w = W - 2 * kTitleX;
    const double V = view()->bounds().height();

    showNavigationBar(std::string(isReport() ? kReportTitle : kTopicTitle));
    sendButton_ = ui::Button::make(ui::Rect{0, 0, kSendSide, kSendSide});
    sendButton_->setTitle(std::string(kSendTitle), ui::ControlState::Normal);
    sendButton_->setTitleEdgeInsets({0, kSendTitleInset, 0, 0});
    sendButton_->titleLabel()->setFont(ui::Font::systemFont(kSendFontSize));
    sendButton_->setTitleColor(UIColorAdditions::colorWithHexString(kSendColor), ui::ControlState::Normal);
    sendButton_->setIdentifier("composerSend");
    sendButton_->addTarget(self, &ZTCreateTopicVC::sendAction, ui::ControlEvent::TouchUpInside);
    navigationbar()->setRightItem(ui::BarButtonItem::withCustomView(sendButton_));

    double top = kTopWithOwner;
    // With an owner set in advance there is nothing to choose, so the row is left out and the
    // scroll view starts where the row would have been.
    if (!groupID_ && !goodsEntity_) {
        buildGroupRow(W);
        top = kTopWithGroupRow;
    }

    scrollView_ = ui::ScrollView::make({0, top, view()->bounds().width(), V - top});
    // One point taller than the frame, so the form can be dragged even when its content is short;
    // a drag is what closes the keyboard.
    scrollView_->setContentSize({view()->bounds().width(), V - top + 1});
    scrollView_->setBackgroundColor(ui::Color::white());
    scrollView_->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(self));
    scrollView_->setIdentifier("composerScroll");
    view()->addSubview(scrollView_);

    const ui::Font font = ui::Font::systemFont(kFontSize);
    const ui::Color textColor = RWColor::colorWithHex(kTextColor, 1);
    titleField_ = ui::TextField::make({kTitleX, 0, w, kTitleHeight});
    titleField_->setBorderStyle(ui::TextBorderStyle::None);
    titleField_->setFont(font);
    titleField_->setClearButtonMode(ui::TextFieldViewMode::Never);
    titleField_->setPlaceholder(std::string(kTitlePlaceholder));
    titleField_->setTextColor(textColor);
    titleField_->setBackgroundColor(ui::Color::clear());
    titleField_->setIdentifier("composerTitle");
    scrollView_->addSubview(titleField_);

    if (isReport())
        buildGoodsBar(w);

    // One point below whatever comes last above it: 45 + 27 + 1 = 73 with the goods bar, 0 + 40 +
    // 1 = 41 without. buildGoodsBar has to run first for the bar to count.
    const double contentY = (goodsBar_ ? goodsBar_->frame().maxY() : titleField_->frame().maxY()) + 1;
    contentView_ = ui::TextView::make({kContentX, contentY, w, kContentHeight});
    contentView_->setFont(font);
    contentView_->setTextColor(textColor);
    contentView_->setScrollEnabled(false);
    contentView_->setDelegate(std::static_pointer_cast<ui::TextViewDelegate>(self));
    contentView_->setIdentifier("composerContent");
    scrollView_->addSubview(contentView_);
    const double placeholderHeight = ui::measureText(kContentPlaceholder, font).height;
    placeholderLabel_ = ui::Label::make({kPlaceholderX, kPlaceholderY, w, placeholderHeight});
    placeholderLabel_->setText(std::string(kContentPlaceholder));
    placeholderLabel_->setFont(font);
    placeholderLabel_->setTextColor(ui::Color::rgb(210, 210, 215));
    contentView_->addSubview(placeholderLabel_);

    // The footer is added last so that it lies over the scroll view, which reaches down to the
    // bottom of the screen's view.
    buildFooter(W, V);
}

void ZTCreateTopicVC::buildGroupRow(double W)
{
    groupRow_ = ui::View::make({0, kTopWithOwner, W, kGroupRowHeight});
    groupRow_->setBackgroundColor(ui::Color::rgb(227, 227, 227));
    groupRow_->setIdentifier("composerGroupRow");
    view()->addSubview(groupRow_);
    auto area = ui::View::make({0, 0, W, kGroupRowWhiteHeight});
    area->setBackgroundColor(ui::Color::white());
    groupRow_->addSubview(area);

    const ui::Image icon = ZTCommonMethod::imageNamed("zt_create_topic_group_icon");
    // The margin that centres the icon vertically also serves as the gap to its left, between icon
    // and title, and to the right of the arrow. An icon 10 points shorter than the white area
    // gives m = 5.
    const double m = (kGroupRowWhiteHeight - icon.size().height) / 2;
    auto iconView = ui::ImageView::make(icon);
    iconView->setFrame({m, m, icon.size().width, icon.size().height});
    area->addSubview(iconView);

    const ui::Font font = ui::Font::systemFont(kFontSize);
    auto title = ui::Label::make();
    title->setText(std::string(kGroupRowTitle));
    title->setFont(font);
    title->setTextColor(ui::Color::black());
    title->sizeToFit();
    const ui::Size titleSize = title->frame().size;
    title->setFrame({m + iconView->frame().maxX(), (kGroupRowWhiteHeight - titleSize.height) / 2, titleSize.width,
                     titleSize.height});
    area->addSubview(title);

    const ui::Image arrow = ZTCommonMethod::imageNamed("zt_create_topic_arrow");
    auto arrowView = ui::ImageView::make(arrow);
    arrowView->setFrame({W - m - arrow.size().width, (kGroupRowWhiteHeight - arrow.size().height) / 2,
                         arrow.size().width, arrow.size().height});
    area->addSubview(arrowView);

    const double lineHeight = font.lineHeight();
    const double selectX = title->frame().maxX();
    // Fills the space from the title to a point 10 left of the arrow, right-aligned, so a short
    // group name sits next to the arrow.
    selectLabel_ = ui::Label::make({selectX, (kGroupRowWhiteHeight - lineHeight) / 2,
                                    arrowView->frame().x() - kSelectGap - selectX, lineHeight});
    selectLabel_->setFont(font);
    selectLabel_->setTextAlignment(ui::TextAlignment::Right);
    selectLabel_->setBackgroundColor(ui::Color::clear());
    selectLabel_->setText(std::string(kChooseText));
    selectLabel_->setIdentifier("composerGroupChoice");
    area->addSubview(selectLabel_);

    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->numberOfTapsRequired = 1;
    tap->numberOfTouchesRequired = 1;
    tap->addTarget(sharedAs<ZTCreateTopicVC>(), &ZTCreateTopicVC::groupRowTapped);
    area->addGestureRecognizer(tap);
}

void ZTCreateTopicVC::buildGoodsBar(double w)
{
    // goodsEntity_ is read further down without a null check, so this may be called only when
    // goods are set.
    goodsBar_ = ui::View::make({kContentX, kGoodsBarY, w, kGoodsBarHeight});
    goodsBar_->setBackgroundColor(RWColor::colorWithHex(kGoodsBarColor, 1));
    goodsBar_->setIdentifier("composerGoodsBar");
    scrollView_->addSubview(goodsBar_);
    const ui::Image link = ZTCommonMethod::imageNamed("zt_topic_goods_link");
    const double h = link.size().height;
    auto linkView = ui::ImageView::make(link);
    linkView->setFrame({kGoodsImageX, (kGoodsBarHeight - h) / 2, link.size().width, h});
    goodsBar_->addSubview(linkView);
    // Where the picture's lower edge would be, as the bar has always placed it.
    const double x = (kGoodsBarHeight + h) / 2;
    const ui::Font font = ui::Font::systemFont(kFontSize);
    // A picture 15 high gives x = (27 + 15) / 2 = 21, and the label takes the w - 21 left over.
    goodsLabel_ = ui::Label::make({x, (kGoodsBarHeight - font.lineHeight()) / 2, w - x, font.lineHeight()});
    goodsLabel_->setFont(font);
    goodsLabel_->setTextColor(RWColor::colorWithHex(kTextColor, 1));
    goodsLabel_->setText(goodsEntity_->name.value_or(""));
    goodsBar_->addSubview(goodsLabel_);
}

void ZTCreateTopicVC::buildFooter(double W, double V)
{
    auto self = sharedAs<ZTCreateTopicVC>();
    footer_ = ui::ImageView::make(ui::Rect{0, V - kFooterLowered, W, kFooterHeight});
    footer_->setImage(ZTCommonMethod::imageNamed("zt_tabbar_bottom").stretchable(kFooterLeftCap, 0));
    // The buttons and photo tiles are inside this image view and get touches only if it accepts
    // them.
    footer_->setUserInteractionEnabled(true);
    footer_->setIdentifier("composerFooter");
    view()->addSubview(footer_);

    photoButton_ = footerButton("zt_create_topic_footer_photo", kAlbumX);
    photoButton_->setIdentifier("composerAlbum");
    photoButton_->addTarget(self, &ZTCreateTopicVC::photoAction, ui::ControlEvent::TouchUpInside);
    footer_->addSubview(photoButton_);
    cameraButton_ = footerButton("zt_create_topic_footer_camera", kCameraX);
    cameraButton_->setIdentifier("composerCamera");
    cameraButton_->addTarget(self, &ZTCreateTopicVC::cameraAction, ui::ControlEvent::TouchUpInside);
    footer_->addSubview(cameraButton_);

    makeStripIfNeeded();
    tipLabel_ = ui::Label::make({0, kTipY, W, kTipHeight});
    tipLabel_->setTextAlignment(ui::TextAlignment::Center);
    tipLabel_->setFont(ui::Font::systemFont(kTipFontSize));
    tipLabel_->setTextColor(RWColor::colorWithHex(ChosenPhotos::kTipColor, 1));
    footer_->addSubview(tipLabel_);
    layoutPhotos();
}

void ZTCreateTopicVC::makeStripIfNeeded()
{
    // clearData throws the strip away, so both picker callbacks come through here before adding
    // tiles; a strip already there is kept. footer_ has to exist.
    if (imagesSV_)
        return;
    imagesSV_ = ui::ScrollView::make({0, kStripY, ui::Screen::main().applicationFrame().width(), kStripHeight});
    imagesSV_->setBackgroundColor(ui::Color::clear());
    imagesSV_->setShowsHorizontalScrollIndicator(false);
    imagesSV_->setIdentifier("composerStrip");
    footer_->addSubview(imagesSV_);
}

// ---- appearing

void ZTCreateTopicVC::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // Each appearance registers anew; dropping the old observer first keeps a single one, so a
    // choice is handled once.
    selectGroupObserver_.reset();
    // The weak pointer keeps the observer from holding the screen alive. Nothing here drops the
    // observer when the screen is covered, so a group chosen on the pushed screen still gets
    // through.
    std::weak_ptr<ZTCreateTopicVC> weak = sharedAs<ZTCreateTopicVC>();
    selectGroupObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
        std::string(kSelectGroupNotification), [weak](const fnd::Notification& note) {
            if (auto self = weak.lock())
                self->selectGroup(note);
        });
}

void ZTCreateTopicVC::selectGroup(const fnd::Notification& note)
{
    // The pointer form of any_cast returns null rather than throwing when the object holds another
    // type, so the poster has to wrap exactly a shared_ptr to ZTBaseGroupEntity.
    const auto* group = std::any_cast<std::shared_ptr<ZTBaseGroupEntity>>(&note.object);
    if (!group || !*group)
        return;
    groupID_ = (*group)->id;
    // There is no label when createUI left the group row out.
    if (selectLabel_)
        selectLabel_->setText((*group)->title.value_or(""));
}

void ZTCreateTopicVC::groupRowTapped(ui::TapGestureRecognizer&) { chooseGroup(); }

void ZTCreateTopicVC::chooseGroup()
{
    if (auto nav = navigationController())
        nav->pushViewController(std::make_shared<ZTGroupChooseVC>(), true);
}

// ---- the duty statement

void ZTCreateTopicVC::createDutyStatement()
{
    std::weak_ptr<ZTCreateTopicVC> weak = sharedAs<ZTCreateTopicVC>();
    // The callback pops this screen, and does nothing if the screen or its navigation controller
    // is already gone.
    ZTPostBtn::showDutyStatement(nullptr, [weak] {
        if (auto self = weak.lock())
            if (auto nav = self->navigationController())
                nav->popViewController(true);
    });
}

// ---- editing

void ZTCreateTopicVC::textViewDidBeginEditing(ui::TextView&) { placeholderLabel_->setHidden(true); }

void ZTCreateTopicVC::textViewDidEndEditing(ui::TextView& textView)
{
    // Typed spaces count as text here, so the placeholder stays hidden, though checkFields would
    // call such content blank.
    if (textView.text().empty())
        placeholderLabel_->setHidden(false);
}

void ZTCreateTopicVC::scrollViewWillBeginDragging(ui::ScrollView&) { view()->endEditing(true); }

// ---- photos

void ZTCreateTopicVC::photoAction()
{
    // The picker is limited to what is still free: a limit of 6 with 2 chosen leaves 4.
    auto nav = navigationController();
    if (!nav)
        return;
    // At six the picker still opens, with nothing left to choose.
    auto picker = kit::AlbumPicker::make(maxcount_ - selectedIndexs());
    picker->setDelegate(std::static_pointer_cast<kit::AlbumPickerDelegate>(sharedAs<ZTCreateTopicVC>()));
    nav->presentViewController(picker, true);
}

void ZTCreateTopicVC::cameraAction()
{
    if (selectedIndexs() >= kMaxCount) {
        Tools::showToastWithMessage(kPhotoLimitText);
        return;
    }
    if (!ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::Camera)) {
        Tools::showToastWithMessage(ChosenPhotos::kNoCameraText);
        return;
    }
    auto nav = navigationController();
    if (!nav)
        return;
    auto picker = ui::ImagePickerController::make();
    picker->setSourceType(ui::ImagePickerSourceType::Camera);
    picker->setDelegate(std::static_pointer_cast<ui::ImagePickerControllerDelegate>(sharedAs<ZTCreateTopicVC>()));
    nav->presentViewController(picker, true);
}

std::weak_ptr<PhotoViewDelegate> ZTCreateTopicVC::delegateOfTiles()
{
    // The result turns into a weak pointer, so tiles that keep it don't keep the screen alive.
    return std::static_pointer_cast<PhotoViewDelegate>(sharedAs<ZTCreateTopicVC>());
}

void ZTCreateTopicVC::layoutPhotos()
{
    // Has to follow each change in the number of photos, as the tiles, the strip's content width
    // and the tip depend on it. The strip is checked for null because clearData calls this after
    // dropping it.
    photos_.layoutTiles();
    if (imagesSV_)
        imagesSV_->setContentSize({photos_.contentWidth(kMaxCount), kStripHeight});
    if (tipLabel_)
        tipLabel_->setText(photos_.tipText(maxcount_));
}

void ZTCreateTopicVC::moveFooter(double fromBottom)
{
    auto footer = footer_;
    // fromBottom is the distance from the view's lower edge up to the footer's top: 50 in a view
    // 548 high gives y = 498.
    const double y = view()->bounds().height() - fromBottom;
    ui::View::animate(kFooterDuration, [footer, y] {
        ui::Rect frame = footer->frame();
        frame.origin.y = y;
        footer->setFrame(frame);
    });
}

void ZTCreateTopicVC::raiseFooterWithPhotos()
{
    if (selectedIndexs() > 0)
        moveFooter(kFooterRaised);
}

void ZTCreateTopicVC::clearWithIndex(int index)
{
    if (!photos_.remove(index))
        return;
    layoutPhotos();
    if (photos_.count() == 0)
        clearData();
}

void ZTCreateTopicVC::clearData()
{
    photos_.clear();
    if (imagesSV_)
        imagesSV_->removeFromSuperview();
    // Nulled before layoutPhotos so that the call passes over the strip but still refreshes the
    // tip; the next pick builds a new strip.
    imagesSV_ = nullptr;
    layoutPhotos();
    moveFooter(kFooterLowered);
}

void ZTCreateTopicVC::captchaImageSuccess(const ui::Image& image, int index) { photos_.replace(index, image); }

void ZTCreateTopicVC::didFinishPickingMediaWithInfo(ui::ImagePickerController&, const ui::MediaInfo& info)
{
    // append dereferences the strip, and clearData may have removed it.
    makeStripIfNeeded();
    photos_.append(info.image(ui::kImagePickerOriginalImage), *imagesSV_, delegateOfTiles(), sharedAs<ZTCreateTopicVC>(),
                   kMaxCount);
    layoutPhotos();
    moveFooter(kFooterRaised);
    dismissPicker();
}

void ZTCreateTopicVC::albumPickerDidFinish(kit::AlbumPicker&, const std::vector<ui::MediaInfo>& infos)
{
    makeStripIfNeeded();
    photos_.appendAll(infos, *imagesSV_, delegateOfTiles(), sharedAs<ZTCreateTopicVC>(), kMaxCount);
    layoutPhotos();
    // Unlike the camera callback, this one raises the footer only if photos are there, since the
    // album may finish with none chosen.
    raiseFooterWithPhotos();
    dismissPicker();
}

void ZTCreateTopicVC::albumPickerDidCancel(kit::AlbumPicker&)
{
    raiseFooterWithPhotos();
    dismissPicker();
}

void ZTCreateTopicVC::dismissPicker()
{
    if (auto nav = navigationController())
        nav->dismissViewController(true);
}

// ---- sending

std::optional<std::string_view> ZTCreateTopicVC::checkFields(bool hasOwner, const std::string& title,
                                                             const std::string& content, int photoCount)
{
    // The first failing check decides the message: owner, title, missing content, then length.
    // Only the arguments are read, no state of the screen.
    if (!hasOwner)
        return kNoGroupText;
    if (blank(title))
        return kNoTitleText;
    // Photos may go without words, never with too many.
    if (photoCount == 0 && blank(content))
        return kNoContentText;
    // Content exactly kMaxContentLength long still passes, and the limit holds with photos too.
    if (NSStringQen::lengthOfBytesUsingUTF8(content) > kMaxContentLength)
        return kContentLengthText;
    return std::nullopt;
}

void ZTCreateTopicVC::sendAction()
{
    view()->endEditing(true);
    // An empty group id counts as no owner; goods alone are enough.
    const bool hasOwner = (groupID_ && !groupID_->empty()) || goodsEntity_;
    if (auto refusal = checkFields(hasOwner, titleField_->text(), contentView_->text(), selectedIndexs())) {
        Tools::showToastWithMessage(*refusal);
        return;
    }
    if (photos_.count() == 0)
        return create(std::nullopt);
    std::weak_ptr<ZTCreateTopicVC> weak = sharedAs<ZTCreateTopicVC>();
    // The topic is requested only after the upload hands back the ids, and not at all if the
    // screen has gone by then.
    PostPhotos::upload(photos_.images(), [weak](std::string ids) {
        if (auto self = weak.lock())
            self->create(ids);
    });
}

void ZTCreateTopicVC::create(const std::optional<std::string>& imageIds)
{
    std::weak_ptr<ZTCreateTopicVC> weak = sharedAs<ZTCreateTopicVC>();
    ZTCommunityClient::requestForCreateTopic(
        groupID_, std::nullopt, goodsEntity_ ? goodsEntity_->id : std::nullopt, order_id_, titleField_->text(),
        contentView_->text(), imageIds,
        [weak](std::shared_ptr<ZTTopicEntity> topic) {
            if (auto self = weak.lock())
                self->created(topic);
        },
        // The client said why; everything typed and chosen stays.
        [](const fnd::Error&) {});
}

void ZTCreateTopicVC::created(const std::shared_ptr<ZTTopicEntity>& topic)
{
    // A success without a topic announces nothing and leaves the screen open.
    if (!topic)
        return;
    if (goodsEntity_) {
        // Goods that already are a ZTInnerGoodsEntity are shared as they are; others are converted
        // by way of their dictionary.
        auto inner = std::dynamic_pointer_cast<ZTInnerGoodsEntity>(goodsEntity_);
        topic->good = inner ? inner : ZTInnerGoodsEntity::fromDictionary(goodsEntity_->toDictionary());
    } else {
        topic->good = nullptr;
    }
    // Listeners get the topic as a std::any around a shared_ptr to ZTTopicEntity and have to cast
    // to that type. The goods are filled in before this so that listeners see them.
    fnd::NotificationCenter::defaultCenter().post(kAddTopicSuccessNotification, nullptr, std::any(topic));
    if (auto nav = navigationController())
        nav->popViewController(true);
}
