/*
 * Loads one game's record and shows it as a fixed table of five rows below a header picture.
 * viewDidLoad starts the request, and a usable answer is stored in gameinfo_ and handed to
 * reloadContent, which sets title, header and background and reloads the table. The table
 * callbacks read the same gameinfo_, which is null until then, so rows have to cope with having no
 * record. Taps in the remark row come back through RemarkDelegate and open the movie player or the
 * screenshot viewer.
 */
#include "app/partner/ZTGameInfoViewController.h"

#include "app/partner/PartnerBar.h"
#include "app/service/ZTConfig.h"
#include "app/partner/ZTDetailViewController.h"
#include "app/partner/ZTInfoBaseCell.h"
#include "app/partner/ZTInfoContentCell.h"
#include "app/partner/ZTInfoDynamicCell.h"
#include "app/partner/ZTInfoMoreCell.h"
#include "app/service/client/ZTHomePageClient.h"
#include "app/service/entity/ZTGameInfo.h"
#include "app/shell/Storyboards.h"

#include "platform/foundation/JsonFull.h"
#include "platform/kit/MoviePlayer.h"
#include "platform/kit/WebImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <array>
#include <cmath>

namespace {

constexpr std::string_view kTitleIdentifier = "gameTitle";

// Rounded up to a whole point in single precision, as the heights are.
double ceilPoint(double value) { return std::ceil(static_cast<float>(value)); }

} // namespace

ZTGameInfoViewController::ZTGameInfoViewController() = default;
ZTGameInfoViewController::~ZTGameInfoViewController() = default;

void ZTGameInfoViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::white());
    loadGameInfo();
}

void ZTGameInfoViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    PartnerBar::showLightStatusBar();
}

void ZTGameInfoViewController::createUI()
{
    const ui::Rect screen = ui::Screen::main().bounds();
    const double W = screen.width();

    tableview_ = ui::TableView::make({0, kBarHeight, W, screen.height() - kBarHeight});
    tableview_->setIdentifier("gameTable");
    auto self = sharedAs<ZTGameInfoViewController>();
    tableview_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableview_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    tableview_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableview_->setEstimatedRowHeight(kEstimatedRowHeight);
    // cellForRow dequeues by these reuse identifiers, so each row's cell class has to be
    // registered here.
    tableview_->registerCellClass<ZTInfoBaseCell>(std::string(ZTInfoBaseCell::kReuseIdentifier));
    tableview_->registerCellClass<ZTInfoRemarkCell>(std::string(ZTInfoRemarkCell::kReuseIdentifier));
    tableview_->registerCellClass<ZTInfoContentCell>(std::string(ZTInfoContentCell::kReuseIdentifier));
    tableview_->registerCellClass<ZTInfoDynamicCell>(std::string(ZTInfoDynamicCell::kReuseIdentifier));
    tableview_->registerCellClass<ZTInfoMoreCell>(std::string(ZTInfoMoreCell::kReuseIdentifier));
    // The header is 16:9 across the full width: 375 points wide gives a height of about 210.9.
    headerView_ = ui::ImageView::make({0, 0, W, W * 9 / 16});
    headerView_->setIdentifier("headerView");
    headerView_->setClipsToBounds(true);
    tableview_->setTableHeaderView(headerView_);
    // Room below the last row, whose values may reach past its measured height.
    tableview_->setTableFooterView(ui::View::make({0, 0, W, kFooterHeight}));
    view()->addSubview(tableview_);

    PartnerBar bar = PartnerBar::make(W, "gameBack");
    bar.back->addTarget(self, &ZTGameInfoViewController::backAction, ui::ControlEvent::TouchUpInside);
    bar.title->setIdentifier(std::string(kTitleIdentifier));
    barView_ = bar.view;
    titleLabel_ = bar.title;
    view()->addSubview(barView_);
}

// Takes the game number from a key and value pair and passes other keys to the base class. It has
// to arrive before viewDidLoad, the one place that starts the request; a later value loads
// nothing.
bool ZTGameInfoViewController::setOpenerValue(std::string_view key, const std::string& value)
{
    if (key != "game_id")
        return BaseViewController::setOpenerValue(key, value);
    setGame_id(value);
    return true;
}

void ZTGameInfoViewController::loadGameInfo()
{
    // The page is always opened for a game; without one there is nothing to ask.
    if (game_id_.empty())
        return;
    // The request may outlive the page, so the callback holds it weakly and drops the answer if
    // the page has gone.
    std::weak_ptr<ZTGameInfoViewController> weak = sharedAs<ZTGameInfoViewController>();
    ZTHomePageClient::cmsRequestForGameInfo(
        game_id_,
        [weak](const fnd::Json& reply) {
            auto self = weak.lock();
            if (!self || !reply.is_object())
                return;
            auto data = reply.find("data");
            // The record is the first element of the "data" array. An answer without a filled
            // array, or whose first element gives no record, leaves the page as it was.
            if (data == reply.end() || !data->is_array() || data->empty())
                return;
            auto gameinfo = ZTGameInfo::fromDictionary((*data)[0]);
            if (!gameinfo)
                return;
            self->gameinfo_ = std::move(gameinfo);
            self->reloadContent();
        },
        [](const fnd::Error&) {});
}

// Uses the label, header and table that createUI makes, so createUI must have run first. Without a
// record it changes nothing.
void ZTGameInfoViewController::reloadContent()
{
    if (!gameinfo_)
        return;
    titleLabel_->setText(gameinfo_->name.value_or(""));
    if (gameinfo_->header_img && !gameinfo_->header_img->empty()) {
        tableview_->setTableHeaderView(headerView_);
        kit::setImageWithURL(*headerView_, ZTConfig::contentAddress(*gameinfo_->header_img));
    } else {
        // Taking the header off closes the gap it would leave above the first row. headerView_
        // still owns the view, so a later record with a picture can put it back.
        tableview_->setTableHeaderView(nullptr);
    }
    tableview_->setBackgroundColor(ZTInfoCell::colour(gameinfo_->background_color));
    // Comes after gameinfo_ is stored, since the reload asks for heights and cells again and both
    // are derived from that record.
    tableview_->reloadData();
}

void ZTGameInfoViewController::backAction()
{
    if (auto nav = navigationController())
        nav->popViewController(true);
}

// Adds up each row's height from its measured text, its caption and text line heights and fixed
// gaps. The gaps have to match the layout of the cell that cellForRow picks for the same row
// number, so a change in a cell's spacing needs a change here.
double ZTGameInfoViewController::rowHeight(int row, const ZTGameInfo* gameinfo)
{
    const double W = ZTInfoCell::screenWidth();
    const double T = ZTInfoCell::textWidth();
    const double L20 = ZTInfoCell::captionFont().lineHeight();
    const double L14 = ZTInfoCell::textFont().lineHeight();
    // Picks a text field by member pointer; with no record it measures an absent text, so heights
    // can be asked for before the answer.
    const auto measured = [gameinfo](std::optional<std::string> ZTGameInfo::*member) {
        return ZTInfoCell::textHeight(gameinfo ? gameinfo->*member : std::nullopt);
    };
    switch (row) {
    case 0:
        return ZTInfoBaseCell::kHeight;
    case 1: {
        // Suppose the text measures 100 and L20 is 24: the base is 160. Without pictures the row
        // is 152. With upright pictures on a 375-point screen it is 535, and with landscape ones
        // it is 160 plus 9/16 of the text width. The picture part is added after rounding, so the
        // total may be fractional.
        const double text = ceilPoint(measured(&ZTGameInfo::ps) + L20 + 36);
        if (!gameinfo || !ZTInfoRemarkCell::hasPictures(*gameinfo))
            return text - 8;
        return text + (gameinfo->detail_img_direction != 0 ? W : T * 9 / 16);
    }
    case 2:
        // For a text of 50.2 and L20 of 24 the sum is 102.2, which becomes 103.
        return ceilPoint(measured(&ZTGameInfo::summary) + L20 + 28);
    case 3:
        return ceilPoint(measured(&ZTGameInfo::latest_news) + L20 + L14 + 36);
    case 4:
        return ceilPoint(measured(&ZTGameInfo::compatibility) + L20 + 60 + 3 * L14);
    default:
        return 0;
    }
}

int ZTGameInfoViewController::numberOfRows(ui::TableView&, int) { return kRowCount; }

std::shared_ptr<ui::TableViewCell> ZTGameInfoViewController::cellForRow(ui::TableView& table,
                                                                        const ui::IndexPath& indexPath)
{
    // The position in this array is the row number and must agree with the cases in rowHeight. Its
    // size is tied to kRowCount, and at() throws for a row outside it.
    static constexpr std::array<std::string_view, kRowCount> identifiers = {
        ZTInfoBaseCell::kReuseIdentifier, ZTInfoRemarkCell::kReuseIdentifier, ZTInfoContentCell::kReuseIdentifier,
        ZTInfoDynamicCell::kReuseIdentifier, ZTInfoMoreCell::kReuseIdentifier};
    const auto& identifier = identifiers.at(static_cast<std::size_t>(indexPath.row));
    auto cell = std::dynamic_pointer_cast<ZTInfoCell>(table.dequeueReusableCell(std::string(identifier), indexPath));
    if (!cell)
        return std::make_shared<ui::TableViewCell>();
    // Only the remark row reports taps. It gets its delegate on every pass, because a dequeued
    // cell may be new or reused.
    if (auto remark = std::dynamic_pointer_cast<ZTInfoRemarkCell>(cell))
        remark->setDelegate(std::static_pointer_cast<RemarkDelegate>(sharedAs<ZTGameInfoViewController>()));
    cell->setGameinfo(gameinfo_);
    return cell;
}

double ZTGameInfoViewController::heightForRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    return rowHeight(indexPath.row, gameinfo_.get());
}

void ZTGameInfoViewController::tapForPlayVideo(const std::string& videoURL)
{
    auto player = kit::MoviePlayerViewController::make(videoURL);
    player->moviePlayer()->prepareToPlay();
    kit::presentMoviePlayerViewController(*this, player);
    player->moviePlayer()->setControlStyle(kit::MovieControlStyle::Fullscreen);
}

// Opens the viewer at the tapped picture. The record is needed as well as the images, since it
// tells whether a poster shifts the index and which way the screenshots lie: with a video, strip
// position 3 is screenshot 2.
void ZTGameInfoViewController::tapForShowDetail(int index, const std::vector<std::string>& images)
{
    auto viewer = Storyboards::instantiateAs<ZTDetailViewController>(Storyboards::kHome,
                                                                     ZTDetailViewController::kStoryboardIdentifier);
    if (!viewer || !gameinfo_)
        return;
    viewer->setShowImages(images);
    // The poster comes first in the strip but is not among the screenshots.
    viewer->setCurrentIndex(ZTInfoRemarkCell::hasVideo(*gameinfo_) ? index - 1 : index);
    // Direction 0 marks landscape screenshots, the case rowHeight gives a 9/16 strip. This and the
    // setters above must come before presenting, because the viewer reads the values when it
    // builds its strip.
    viewer->setIsNeedRotate(gameinfo_->detail_img_direction == 0);
    // Presents from the navigation controller when there is one, and from the page itself
    // otherwise.
    std::shared_ptr<ui::ViewController> presenter = navigationController();
    if (!presenter)
        presenter = sharedAs<ZTGameInfoViewController>();
    presenter->presentViewController(viewer, true);
}

// Has to run before a game page is opened; tapForShowDetail also finds the viewer by the
// identifier registered here and does nothing if it gets none.
void registerGameInfoScreens()
{
    Storyboards::registerScene<ZTGameInfoViewController>(Storyboards::kHome,
                                                         ZTGameInfoViewController::kStoryboardIdentifier);
    Storyboards::registerScene<ZTDetailViewController>(Storyboards::kHome,
                                                       ZTDetailViewController::kStoryboardIdentifier);
}
