/*
 * Feeds a self-scrolling carousel from a banner list it holds weakly, and keeps the page dots in
 * step with it. The header is the carousel's data source and delegate: setting a list starts a
 * reload, the carousel asks back for the count and the pages, and reports taps and page changes.
 * The list is locked anew at each use, so one that has gone counts as empty. Screens opened from
 * here go through one push onto the parent's stack.
 */
#include "app/store/home/ZTStoreHeaderView.h"

#include "app/community/group/ZTMyGroupDetailVC.h"
#include "app/service/entity/ZTAdEntity.h"
#include "app/shell/CodeScreens.h"
#include "app/shell/ScreenPlaceholders.h"
#include "app/shell/ZTQRCodeVC.h"
#include "app/shell/kit/Tools.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/shell/views/RWPageControl.h"
#include "app/store/StoreScreens.h"
#include "app/store/ZTGoodsPicture.h"
#include "app/store/home/StoreHomeMetrics.h"
#include "app/store/home/ZTRecommendedRecords.h"
#include "app/store/home/ZTStoreCellPavixRecom.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <utility>

namespace {

constexpr std::string_view kFavouritesScreen = "ZTCollectedGoodsVC";

} // namespace

// createUI passes on a shared pointer to the header itself, which does not exist yet inside the
// constructor, so it runs as a second step. Without it bannerView_ and pageControl_ stay null.
std::shared_ptr<ZTStoreHeaderView> ZTStoreHeaderView::initWithFrame(const ui::Rect& frame)
{
    auto header = std::make_shared<ZTStoreHeaderView>(frame);
    header->createUI();
    return header;
}

ZTStoreHeaderView::ZTStoreHeaderView(const ui::Rect& frame) : ui::View(frame) {}

ZTStoreHeaderView::~ZTStoreHeaderView()
{
    // Null when createUI never ran. The carousel may be held elsewhere too, so its scrolling is
    // stopped before its data source goes.
    if (bannerView_) {
        bannerView_->setIsAutoScroll(false);
        bannerView_->endAutoScroll();
    }
}

void ZTStoreHeaderView::createUI()
{
    setBackgroundColor(ui::Color::white());
    const double W = StoreHomeMetrics::W();
    auto self = sharedAs<ZTStoreHeaderView>();
    bannerView_ = RWCircleScrollView::initWithFrame({0, 0, W, W * 180 / 360});
    bannerView_->setBackgroundColor(ui::Color::clear());
    bannerView_->setIsAutoScroll(true);
    bannerView_->setCircledatasource(std::static_pointer_cast<CircleDataSource>(self));
    bannerView_->setCircledelegate(std::static_pointer_cast<CircleDelegate>(self));
    addSubview(bannerView_);

    pageControl_ = RWPageControl::make();
    pageControl_->setSelectImage(ZTCommonMethod::imageNamed(kDotSelected));
    pageControl_->setUnselectImage(ZTCommonMethod::imageNamed(kDotNormal));
    pageControl_->setFrame({0, bannerView_->frame().maxY() - 20, W, 20});
    addSubview(pageControl_);
}

void ZTStoreHeaderView::setBannerObjects(std::weak_ptr<const Banners> banners)
{
    // Stored first, since the dot count below and the pages made after a reload are read from it.
    bannerObjects_ = std::move(banners);
    pageControl_->setPageNumber(numberForViews());
    bannerView_->reLoadData();
}

int ZTStoreHeaderView::numberForViews()
{
    auto banners = bannerObjects_.lock();
    return banners ? static_cast<int>(banners->size()) : 0;
}

std::shared_ptr<ui::View> ZTStoreHeaderView::viewAtCurrentIndex(int index)
{
    const double W = StoreHomeMetrics::W();
    auto page = ui::ImageView::make({0, 0, W, W * 190 / 360});
    page->setBackgroundColor(ui::Color::clear());
    // Stays null for a missing list, an index out of range or a banner without an object; the page
    // is made all the same, with the placeholder's name to go by.
    std::shared_ptr<ZTImageEntity> poster;
    auto banners = bannerObjects_.lock();
    if (banners && index >= 0 && index < static_cast<int>(banners->size())) {
        const auto& banner = (*banners)[static_cast<std::size_t>(index)];
        if (banner && banner->object)
            poster = banner->object->poster;
    }
    ZTGoodsPicture::show(*page, poster, kBannerPlaceholder);
    return page;
}

void ZTStoreHeaderView::selectViewMethod(int index)
{
    auto banners = bannerObjects_.lock();
    if (!banners || index < 0 || index >= static_cast<int>(banners->size()))
        return;
    // The locked list keeps the entry alive behind the raw pointer; an empty entry is passed on as
    // null.
    push(StoreScreens::goodsPage(ZTRecommendedRecords::goodsOf((*banners)[static_cast<std::size_t>(index)].get())));
}

void ZTStoreHeaderView::scrollToIndex(int index) { pageControl_->setCurrentPage(index); }

void ZTStoreHeaderView::push(std::shared_ptr<ui::ViewController> screen)
{
    StoreScreens::pushOnStackOf(parentVC_.lock(), std::move(screen));
}

// Needs createUI first, as the row starts at the carousel's bottom edge. Each call adds another
// four buttons to those already there.
void ZTStoreHeaderView::createFunctionEntrance()
{
    const auto c = static_cast<float>(kEntrances.size());
    const auto width = static_cast<float>(bounds().width());
    auto self = sharedAs<ZTStoreHeaderView>();
    for (std::size_t i = 0; i < kEntrances.size(); ++i) {
        const auto& entry = kEntrances[i];
        const auto n = static_cast<float>(i);
        // The space left over is split into equal gaps, one more than there are buttons: a width
        // of 360 with four buttons of 60 leaves 120, so 24 each, and the buttons start at 24, 108,
        // 192 and 276.
        const float x = n * 60 + ((width - c * 60) / (c + 1)) * (n + 1);
        auto button = ui::Button::make({x, bannerView_->frame().maxY(), 60, 80});
        button->setTitle(std::string(entry.title), ui::ControlState::Normal);
        button->titleLabel()->setFont(ui::Font::systemFont(12));
        button->setTitleColor(ZTCommonMethod::hexColor("a0a0a0", 1), ui::ControlState::Normal);
        const ui::Image image = ZTCommonMethod::imageNamed(entry.image);
        button->setImage(image, ui::ControlState::Normal);
        button->setImage(ZTCommonMethod::imageNamed(entry.highlightedImage), ui::ControlState::Highlighted);
        const double w = image.size().width;
        button->setImageEdgeInsets({-w / 2, (60 - w) / 2, 0, 0});
        button->setTitleEdgeInsets({20, -60, -w / 2, -20});
        button->setTag(kFirstEntranceTag + static_cast<int>(i));
        button->addTarget(self, &ZTStoreHeaderView::showListWithType, ui::ControlEvent::TouchUpInside);
        addSubview(button);
        entrances_.push_back(button);
    }
}

void ZTStoreHeaderView::showListWithType(ui::Button& button)
{
    // The tag less the first tag is the position in kEntrances, so the cases must follow that
    // array's order: 76388 gives 2, the report group.
    switch (button.tag() - kFirstEntranceTag) {
    case 0:
        push(CodeScreens::make(kFavouritesScreen));
        break;
    case 1:
        push(std::make_shared<ZTQRCodeVC>());
        break;
    case 2: {
        auto& defaults = fnd::UserDefaults::standard();
        const auto groupId = defaults.string(ZTStoreCellPavixRecom::kReportGroupKey);
        // With no group stored nothing is pushed: the toast asks for a restart and the version
        // entry is taken out of the defaults.
        if (!groupId) {
            Tools::showToastWithMessage(kRestartText);
            defaults.removeObject(kVersionKey);
            return;
        }
        auto page = std::make_shared<ZTMyGroupDetailVC>();
        page->setGroup_id(*groupId);
        push(page);
        break;
    }
    case 3:
        push(CodeScreens::make(ScreenPlaceholders::kOrdersList));
        break;
    default:
        break;
    }
}

int ZTStoreHeaderView::checkPushType(std::string_view type)
{
    static constexpr std::pair<std::string_view, int> kKinds[] = {
        {"group", 4}, {"star", 0}, {"user", 2}, {"topic", 1}, {"work", 3}, {"photo", 5}, {"good", 7},
    };
    // The match is exact and case-sensitive: "good" gives 7, while "Good" or "goods" ends at 8. No
    // name gives 6.
    for (const auto& [name, kind] : kKinds)
        if (type == name)
            return kind;
    return 8;
}
