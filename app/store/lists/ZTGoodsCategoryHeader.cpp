/*
 * Builds and runs the top of a goods list: banner, three-button row and a strip of sub-category
 * buttons. A tap on a sort button updates its direction and picture, and a tap in the strip
 * recolours the strip and retitles the category button. Both close an open strip by sending the
 * category button's own touch event, so the header's and the screen's handlers run as if it had
 * been tapped. The strip's shown state is isOpen_, while the category button's selected state is
 * set apart from it, by the screen among others. Button tags, selectTag_ and categories_ share one
 * index.
 */
#include "app/store/lists/ZTGoodsCategoryHeader.h"

#include "app/service/entity/ZTGoodsCategoryEntity.h"
#include "app/service/entity/ZTImageEntity.h"
#include "app/service/entity/ZTStoreCategoryEntity.h"
#include "app/shell/categories/NSString+Size.h"
#include "app/shell/categories/UIColor+RWColor.h"
#include "app/shell/categories/UIImageView+Qen.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/store/StoreScreens.h"

#include "platform/foundation/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

#include <limits>

namespace {

constexpr double kRowFontSize = 14;
constexpr double kChipFontSize = 12;

ui::Color hex(std::string_view code) { return RWColor::colorWithHex(code, 1); }

ui::Rect headerApplicationFrame() { return ui::Screen::main().applicationFrame(); }

// The margin of the header's pieces.
double margin() { return 12 * headerApplicationFrame().height() / 640; }

// The sort passed in is the direction that the first tap will apply, since choosing a button
// leaves its sort alone. No picture for the selected state is set here; choose and turnRound
// supply it when it is needed.
std::shared_ptr<SortButton> makeSortButton(std::string_view title, std::int32_t sort)
{
    auto button = SortButton::make();
    button->setTitle(std::string(title), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFont(kRowFontSize));
    button->setTitleColor(hex(ZTGoodsCategoryHeader::kTitleColor), ui::ControlState::Normal);
    button->setTitleColor(hex(ZTGoodsCategoryHeader::kAccentColor), ui::ControlState::Selected);
    button->setImage(ZTCommonMethod::imageNamed(ZTGoodsCategoryHeader::kSortNormalImage), ui::ControlState::Normal);
    button->setImageEdgeInsets({0, 70, 0, 0});
    button->setTitleEdgeInsets({0, -10, 0, 0});
    button->setAdjustsImageWhenHighlighted(false);
    button->sort = sort;
    return button;
}

// A selected sort button turns round: ascending becomes descending and back.
void turnRound(SortButton& button)
{
    // Any value other than ascending turns into ascending. The picture is picked after the flip,
    // so it shows the new direction: a sales button at descending gets ascending and the ascending
    // picture.
    button.sort = button.sort == SortButton::kAscending ? SortButton::kDescending : SortButton::kAscending;
    button.setImage(ZTCommonMethod::imageNamed(button.sort == SortButton::kDescending ? ZTGoodsCategoryHeader::kSortDescImage
                                                                                      : ZTGoodsCategoryHeader::kSortAscImage),
                    ui::ControlState::Selected);
}

// A sort button chosen afresh keeps its reset direction.
void choose(SortButton& button, std::string_view image)
{
    // The sort is not touched here, so the caller must pass the picture that matches the direction
    // left by reset: descending for sales, ascending for price.
    button.setSelected(true);
    button.setImage(ZTCommonMethod::imageNamed(image), ui::ControlState::Selected);
}

// The selected-state picture stays behind, but it is replaced by choose before the button is
// selected by a tap again.
void reset(SortButton& button, std::int32_t sort)
{
    button.setSelected(false);
    button.sort = sort;
}

} // namespace

ZTGoodsCategoryHeader::ZTGoodsCategoryHeader()
{
    setBackgroundColor(ui::Color::white());

    banner_ = ui::ImageView::make();
    banner_->layer().cornerRadius = 4;
    banner_->setClipsToBounds(true);
    // The tap recogniser that make attaches sits on this image view, so the view has to accept
    // touches.
    banner_->setUserInteractionEnabled(true);
    UIImageViewQen::setImageWithURL(*banner_, std::nullopt, kBannerPlaceholder);
    addSubview(banner_);

    categoryButton_ = ui::Button::make(ui::ButtonType::Custom);
    categoryButton_->setTitle(std::string(kAllTitle), ui::ControlState::Normal);
    categoryButton_->titleLabel()->setFont(ui::Font::systemFont(kRowFontSize));
    categoryButton_->setTitleColor(hex(kTitleColor), ui::ControlState::Normal);
    categoryButton_->setTitleColor(hex(kAccentColor), ui::ControlState::Selected);
    categoryButton_->setImage(ZTCommonMethod::imageNamed(kShowCategoryImage), ui::ControlState::Normal);
    categoryButton_->setImage(ZTCommonMethod::imageNamed(kShowCategorySelectedImage), ui::ControlState::Selected);
    categoryButton_->setImageEdgeInsets({0, 90, 0, 0});
    categoryButton_->addTarget(this, &ZTGoodsCategoryHeader::categoriesShow, ui::ControlEvent::TouchUpInside);
    addSubview(categoryButton_);

    firstSeparator_ = ui::View::make();
    firstSeparator_->setTag(kFirstSeparatorTag);
    secondSeparator_ = ui::View::make();
    secondSeparator_->setTag(kSecondSeparatorTag);
    for (const auto& separator : {firstSeparator_, secondSeparator_}) {
        separator->setBackgroundColor(hex(kSeparatorColor));
        addSubview(separator);
    }

    // Sales start from the highest and prices from the lowest. The same two directions are used
    // wherever these buttons are reset, and they must stay in step with the pictures passed to
    // choose.
    salesButton_ = makeSortButton(kSalesTitle, SortButton::kDescending);
    priceButton_ = makeSortButton(kPriceTitle, SortButton::kAscending);
    for (const auto& button : {salesButton_, priceButton_}) {
        button->addTarget(this, &ZTGoodsCategoryHeader::methodForChangeSort, ui::ControlEvent::TouchUpInside);
        addSubview(button);
    }

    strip_ = ui::ScrollView::make();
    strip_->setHidden(true);
    strip_->setBounces(false);
    strip_->setShowsHorizontalScrollIndicator(false);
    addSubview(strip_);

    // Runs last because it dereferences every piece built above. hasBanner_ is still false, so the
    // row starts at the top.
    layoutRow();
}

// The tap is attached here and not in the constructor because a weak pointer to the header can be
// had only once a shared pointer owns it. The weak capture also avoids a cycle from header to
// banner to recogniser and back.
std::shared_ptr<ZTGoodsCategoryHeader> ZTGoodsCategoryHeader::make()
{
    auto header = std::make_shared<ZTGoodsCategoryHeader>();
    auto tap = std::make_shared<ui::TapGestureRecognizer>(
        [weak = std::weak_ptr<ZTGoodsCategoryHeader>(header)](ui::GestureRecognizer&) {
            if (auto self = weak.lock())
                self->showGoodsDetail();
        });
    header->banner_->addGestureRecognizer(tap);
    return header;
}

void ZTGoodsCategoryHeader::setHasBanner(bool hasBanner)
{
    hasBanner_ = hasBanner;
    layoutRow();
}

// Places everything from the screen size, in proportion to 360 by 640. On a screen of exactly that
// size with a banner, the margin is 12, the banner is 336 by 80 and the row starts at 12 + 80 + 12
// = 104. The buttons are 120 wide, the separators are 20 high from 104 + 7.5 = 111.5, and the
// strip is 40 high from 104 + 34 = 138.
void ZTGoodsCategoryHeader::layoutRow()
{
    const auto app = headerApplicationFrame();
    const double W = app.width();
    const double p = margin();
    banner_->setFrame({p, p, W - 2 * p, 80 * W / 360});
    // Without a banner the row covers where it would be; it takes no taps there.
    banner_->setHidden(!hasBanner_);

    const double y0 = hasBanner_ ? banner_->frame().maxY() + p : 0;
    const double t = static_cast<float>(W / 3);
    categoryButton_->setFrame({0, y0, t, kRowHeight});
    const double separatorHeight = 20 * W / 360;
    const double separatorY = y0 + (35 - separatorHeight) / 2;
    firstSeparator_->setFrame({t, separatorY, 1, separatorHeight});
    secondSeparator_->setFrame({2 * t, separatorY, 1, separatorHeight});
    salesButton_->setFrame({t, y0, t, kRowHeight});
    priceButton_->setFrame({2 * t, y0, t, kRowHeight});
    strip_->setFrame({0, categoryButton_->frame().maxY(), W, static_cast<float>(40 * W / 360)});
}

// The picture is asked for at the banner's present size, so the layout has to be done first.
// Without a category, banner goods or poster the URL stays empty and the placeholder is passed
// alone. The category is kept for the banner's tap.
void ZTGoodsCategoryHeader::setNavigation(std::shared_ptr<ZTStoreCategoryEntity> navigation)
{
    navigation_ = std::move(navigation);
    std::optional<std::string> url;
    if (navigation_ && navigation_->banner_good && navigation_->banner_good->small_poster)
        url = navigation_->banner_good->small_poster->getImageURLFitSize(banner_->frame().size);
    UIImageViewQen::setImageWithURL(*banner_, url, kBannerPlaceholder);
}

std::string ZTGoodsCategoryHeader::entryTitle(const Entry& entry)
{
    return entry ? entry->name.value_or("") : std::string(kAllTitle);
}

// Replaces the whole strip. Old buttons are taken out of the scroll view as well as the vector, or
// they would stay under the new ones. selectTag_ is kept, so a list given again in the same order
// keeps its highlighted entry.
void ZTGoodsCategoryHeader::setCategories(std::vector<Entry> categories)
{
    categories_ = std::move(categories);
    for (const auto& button : stripButtons_)
        button->removeFromSuperview();
    stripButtons_.clear();

    const double W = headerApplicationFrame().width();
    const auto font = ui::Font::systemFont(kChipFontSize);
    // The height comes from the larger row font although the text uses the smaller one; the button
    // then adds 8 to it and is centred in the strip height s.
    const double L = ui::Font::systemFont(kRowFontSize).lineHeight();
    const double s = static_cast<float>(40 * W / 360);
    const double gap = static_cast<float>(margin());
    double x = gap;
    for (std::size_t i = 0; i < categories_.size(); ++i) {
        const auto& entry = categories_[i];
        const std::string text = entryTitle(entry);
        const double tw = NSStringSize::sizeWithFont(text, font, std::numeric_limits<float>::max(),
                                                     static_cast<float>(L), ui::LineBreakMode::WordWrap)
                              .width;
        auto button = ui::Button::make(ui::ButtonType::Custom);
        // The tag is the index into categories_, which is how a tap finds its entry and
        // colourChips finds the chosen button.
        button->setTag(static_cast<int>(i));
        button->setTitle(text, ui::ControlState::Normal);
        button->titleLabel()->setFont(font);
        button->layer().cornerRadius = 3;
        button->setClipsToBounds(true);
        button->layer().borderWidth = 0.8;
        button->setFrame({x, (s - L - 8) / 2, tw + 20, L + 8});
        button->addTarget(this, &ZTGoodsCategoryHeader::categoryChooseMethod, ui::ControlEvent::TouchUpInside);
        strip_->addSubview(button);
        stripButtons_.push_back(button);
        // Moves past this button and one gap. With a gap of 12 and a text 24 wide, the first
        // button runs from 12 to 56 and the next starts at 12 + 12 + 24 + 20 = 68.
        x += gap + tw + 20;
    }
    colourChips();
    // One gap follows the last button.
    strip_->setContentSize({x, 0});
}

// Recolours all the buttons, so the previous choice loses its accent without being remembered.
// selectTag_ starts at 0, which highlights the first entry before anything is tapped.
void ZTGoodsCategoryHeader::colourChips()
{
    for (const auto& button : stripButtons_) {
        const bool chosen = button->tag() == selectTag_;
        button->layer().borderColor = hex(chosen ? kAccentColor : kChipBorderColor);
        button->setTitleColor(hex(chosen ? kAccentColor : kChipColor), ui::ControlState::Normal);
    }
}

void ZTGoodsCategoryHeader::setChooseTitle(const std::string& title)
{
    categoryButton_->setTitle(title, ui::ControlState::Normal);
    const auto length = static_cast<double>(fnd::utf16Length(title));
    // The inset grows with the title's UTF-16 length, at 20 a unit up to four units and 18 beyond:
    // four give 80, five give 90.
    categoryButton_->setImageEdgeInsets({0, length * (length > 4 ? 18 : 20), 0, 0});
    categoryButton_->setTitleEdgeInsets({0, -20, 0, 0});
    categoryButton_->setSelected(false);
}

void ZTGoodsCategoryHeader::setCategoryChoose(bool selected) { categoryButton_->setSelected(selected); }

void ZTGoodsCategoryHeader::isShowCategoryImage(bool show)
{
    if (show)
        return;
    categoryButton_->setImage({}, ui::ControlState::Normal);
    categoryButton_->setImage({}, ui::ControlState::Selected);
}

// The links are added after the header's own actions. On a sort tap methodForChangeSort therefore
// still sees whether the category button was selected, and only then is that button deselected.
// Removal has to name the same handlers as the adding.
void ZTGoodsCategoryHeader::isNoCategory(bool noCategory)
{
    constexpr auto up = ui::ControlEvent::TouchUpInside;
    if (noCategory) {
        categoryButton_->addTarget(this, &ZTGoodsCategoryHeader::removeOtherSortSelected, up);
        salesButton_->addTarget(this, &ZTGoodsCategoryHeader::removeCategorySelected, up);
        priceButton_->addTarget(this, &ZTGoodsCategoryHeader::removeCategorySelected, up);
    } else {
        categoryButton_->removeTarget(this, &ZTGoodsCategoryHeader::removeOtherSortSelected, up);
        salesButton_->removeTarget(this, &ZTGoodsCategoryHeader::removeCategorySelected, up);
        priceButton_->removeTarget(this, &ZTGoodsCategoryHeader::removeCategorySelected, up);
    }
}

void ZTGoodsCategoryHeader::removeOtherSortSelected()
{
    reset(*priceButton_, SortButton::kAscending);
    reset(*salesButton_, SortButton::kDescending);
}

void ZTGoodsCategoryHeader::removeCategorySelected() { categoryButton_->setSelected(false); }

// Does nothing until a category with banner goods has been set, so a tap on the bare placeholder
// is ignored.
void ZTGoodsCategoryHeader::showGoodsDetail()
{
    if (!navigation_ || !navigation_->banner_good)
        return;
    StoreScreens::pushOnStackOf(parentVC_.lock(), StoreScreens::goodsPage(navigation_->banner_good));
}

// isOpen_ flips before the animation starts, so a second tap during a fade already sees the new
// state. Opening sets alpha to 0 before unhiding, or the strip would flash at full strength.
// Closing hides the strip only when the fade has ended.
void ZTGoodsCategoryHeader::categoriesShow()
{
    isOpen_ = !isOpen_;
    std::weak_ptr<ui::ScrollView> weakStrip = strip_;
    if (isOpen_) {
        strip_->setAlpha(0);
        strip_->setHidden(false);
        ui::View::animate(kStripFadeDuration, [weakStrip] {
            if (auto strip = weakStrip.lock())
                strip->setAlpha(1);
        });
        return;
    }
    strip_->setAlpha(1);
    std::weak_ptr<ZTGoodsCategoryHeader> weak = sharedAs<ZTGoodsCategoryHeader>();
    ui::View::animate(
        kStripFadeDuration,
        [weakStrip] {
            if (auto strip = weakStrip.lock())
                strip->setAlpha(0);
        },
        [weak](bool) {
            // A strip opened again while it faded stays shown.
            if (auto self = weak.lock(); self && !self->isOpen_)
                self->strip_->setHidden(true);
        });
}

// The other button is reset first, which leaves one sort selected at most. Tapping sales, sales,
// price gives sales descending, sales ascending, then price ascending with sales back at
// descending and deselected.
void ZTGoodsCategoryHeader::methodForChangeSort(SortButton& sender)
{
    // An open strip closes first (and the screen's own handler follows it).
    if (categoryButton_->isSelected())
        categoryButton_->sendActions(ui::ControlEvent::TouchUpInside);
    if (&sender == salesButton_.get()) {
        reset(*priceButton_, SortButton::kAscending);
        if (salesButton_->isSelected())
            turnRound(*salesButton_);
        else
            choose(*salesButton_, kSortDescImage);
    } else if (&sender == priceButton_.get()) {
        reset(*salesButton_, SortButton::kDescending);
        if (priceButton_->isSelected())
            turnRound(*priceButton_);
        else
            choose(*priceButton_, kSortAscImage);
    }
}

// The order matters: the tag and title are settled first, then the strip closes, and the screen
// hears of the id last, when its layout change has already been started.
void ZTGoodsCategoryHeader::categoryChooseMethod(ui::Button& sender)
{
    selectTag_ = sender.tag();
    colourChips();
    categoryButton_->setTitle(sender.currentTitle(), ui::ControlState::Normal);
    // Closes the strip and lets the screen resize the header.
    categoryButton_->sendActions(ui::ControlEvent::TouchUpInside);

    std::optional<std::string> categoryId;
    // A null entry stands for all categories, so it leaves the id empty, as does a tag outside the
    // list.
    if (selectTag_ >= 0 && static_cast<std::size_t>(selectTag_) < categories_.size() && categories_[static_cast<std::size_t>(selectTag_)])
        categoryId = categories_[static_cast<std::size_t>(selectTag_)]->id;
    // A parent that has gone, or one that does not implement the chooser interface, is passed
    // over.
    if (auto chooser = std::dynamic_pointer_cast<ZTGoodsCategoryChooser>(parentVC_.lock()))
        chooser->setCategoryId(categoryId);
}
