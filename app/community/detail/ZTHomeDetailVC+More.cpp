// The topic detail's bar items and what they open: the more menu with its
// orders, the jump dialog and the report, and the landlord-only switch.
#include "app/community/detail/ZTFloorChooseView.h"
#include "app/community/detail/ZTHomeDetailVC.h"
#include "app/community/detail/ZTNavigationMore.h"
#include "app/service/client/ZTSystemClient.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/shell/RWNavigationBar.h"
#include "app/shell/kit/RWAlertView.h"
#include "app/shell/kit/RWMasksView.h"
#include "app/shell/kit/Tools.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/foundation/NumberReading.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <cmath>

namespace {

constexpr double kBarButtonSize = 40;

} // namespace

void ZTHomeDetailVC::createNavigationBarItemRight()
{
    auto self = sharedAs<ZTHomeDetailVC>();
    auto more = ui::Button::make({0, 0, kBarButtonSize, kBarButtonSize});
    more->setImage(ZTCommonMethod::imageNamed("navigation_homeDetail_more"), ui::ControlState::Normal);
    more->setImage(ZTCommonMethod::imageNamed("navigation_homeDetail_more_s"), ui::ControlState::Highlighted);
    more->addTarget(self, &ZTHomeDetailVC::createNavigationMore, ui::ControlEvent::TouchUpInside);
    more->setIdentifier("detailMore");

    // The selected image shows that the filter is on; lookLandlordPosts flips that state on each
    // tap.
    auto landlord = ui::Button::make({0, 0, kBarButtonSize, kBarButtonSize});
    landlord->setImage(ZTCommonMethod::imageNamed("navigation_homeDetail_landlord"), ui::ControlState::Normal);
    landlord->setImage(ZTCommonMethod::imageNamed("navigation_homeDetail_landlord_selected"),
                       ui::ControlState::Selected);
    landlord->addTarget(self, &ZTHomeDetailVC::lookLandlordPosts, ui::ControlEvent::TouchUpInside);
    landlord->setIdentifier("detailLandlord");

    // The negative space pulls the buttons 12 points towards the edge of the bar.
    navigationbar()->setRightItems({ui::BarButtonItem::fixedSpace(-12), ui::BarButtonItem::withCustomView(more),
                                    ui::BarButtonItem::withCustomView(landlord)});
}

// ---- the more menu

void ZTHomeDetailVC::createNavigationMore()
{
    chatToolHidden();
    // The menu is made on the first opening and kept, so the marks set by updateMenuRows last from
    // one opening to the next. The mask below is new for each opening.
    if (!navigationmore_) {
        navigationmore_ = ZTNavigationMore::navigationmore();
        navigationmore_->setAlpha(0);
        ui::Rect frame = navigationmore_->frame();
        frame.origin.y = 0;
        navigationmore_->setFrame(frame);
    }
    auto self = sharedAs<ZTHomeDetailVC>();
    navigationmore_->addTarget(self, &ZTHomeDetailVC::methodForMore);
    // Sets the starting point of the fade-in, also when the menu is reopened before an earlier
    // fade has ended.
    navigationmore_->setAlpha(0);

    masksview_ = RWMasksView::masksview();
    masksview_->masksviewWithContentView(navigationmore_);
    masksview_->setObject(self);
    masksview_->setTapGestureMethod(&ZTHomeDetailVC::navigationmoreHidden);
    navigationmoreShow();
}

void ZTHomeDetailVC::navigationmoreShow()
{
    // The animation block holds its own reference, so the menu lives through the fade even if the
    // screen drops it.
    auto menu = navigationmore_;
    ui::View::animate(kMenuFadeSeconds, [menu] { menu->setAlpha(1); });
}

// Runs for taps on the mask. A tap inside a row's bounds returns early and leaves the menu open,
// while a tap anywhere else fades it out.
void ZTHomeDetailVC::navigationmoreHidden(ui::TapGestureRecognizer& recognizer)
{
    auto menu = navigationmore_;
    if (!menu)
        return;
    // A row's tap is the row's alone: the member watches it change.
    for (const auto& row : menu->rows())
        if (row->bounds().contains(recognizer.locationInView(row.get())))
            return;
    // The mask of this showing goes once its menu has faded, whatever opens next.
    auto mask = masksview_;
    ui::View::animate(kMenuFadeSeconds, [menu] { menu->setAlpha(0); },
                      [mask](bool) {
                          if (mask)
                              mask->removemasksview();
                      });
}

void ZTHomeDetailVC::methodForMore(navigationmoreBTN& sender)
{
    switch (sender.moreType()) {
    case ZTNavigationMore::kHot:
        hotTopicMethod();
        break;
    // The row is a switch driven by isReverse_. Neither of the two methods sets that flag itself;
    // they pass the wanted order to requestPage as a trigger.
    case ZTNavigationMore::kOrder:
        if (isReverse_)
            normalSortMethod();
        else
            reverseSortMethod();
        break;
    case ZTNavigationMore::kJump:
        showFloorChoose();
        break;
    case ZTNavigationMore::kReport:
        // The client shows the outcome; the screen has nothing to change.
        if (topicEntity_)
            ZTSystemClient::requestForReportType(std::string(ZTSystemClient::kTopicObjectType), topicEntity_->id,
                                                 std::nullopt, std::nullopt, nullptr, nullptr);
        break;
    default:
        break;
    }
}

void ZTHomeDetailVC::updateMenuRows()
{
    // Before the first opening there is no menu to mark.
    if (!navigationmore_)
        return;
    navigationmore_->setSelectedForMoreType(ZTNavigationMore::kOrder, isReverse_);
    navigationmore_->setSelectedForMoreType(ZTNavigationMore::kHot, isHotTopic_);
}

// ---- orders

void ZTHomeDetailVC::requestModePage(PageTrigger trigger, std::optional<std::string> sort, std::int32_t beginFloor)
{
    // The common path of the four ordering methods. The landlord filter is read afresh for each
    // request, so changing the order or jumping does not drop it.
    PageQuery query;
    query.isContainGroup = true;
    query.sort = std::move(sort);
    query.beginFloor = beginFloor;
    query.publishedBy = landlordPublisher();
    requestPage(query, trigger);
}

void ZTHomeDetailVC::hotTopicMethod()
{
    // Flipped before the query is built, so the new state picks the sort: switching on sends
    // kHotSort, switching off sends no sort. The reverse flag is cleared because a page is
    // requested in one order at a time. Both flags change before the answer arrives.
    isHotTopic_ = !isHotTopic_;
    isReverse_ = false;
    requestModePage(PageTrigger::HotSwitch, isHotTopic_ ? std::optional<std::string>(kHotSort) : std::nullopt, 0);
}

void ZTHomeDetailVC::normalSortMethod()
{
    // Leaves the hot order too, so the request carries no sort and begins at floor 0.
    isHotTopic_ = false;
    requestModePage(PageTrigger::NormalOrder, std::nullopt, 0);
}

void ZTHomeDetailVC::reverseSortMethod()
{
    isHotTopic_ = false;
    requestModePage(PageTrigger::ReverseOrder, std::string(kReverseSort), 0);
}

void ZTHomeDetailVC::jumpMethod(std::int32_t floor)
{
    // A jump reads in the plain order, so both order flags are dropped. It differs from the other
    // orders in passing the wanted floor as the beginning instead of 0.
    isHotTopic_ = false;
    isReverse_ = false;
    requestModePage(PageTrigger::Jump, std::nullopt, floor);
}

void ZTHomeDetailVC::lookLandlordPosts(ui::Button& sender)
{
    chatToolHidden();
    landLordbtn_ = sender.sharedAs<ui::Button>();
    // The button's selected state is flipped first and then copied to landlordOnly_, so picture
    // and flag agree when landlordPublisher() is asked for the filter.
    sender.setSelected(!sender.isSelected());
    landlordOnly_ = sender.isSelected();
    loadDataWithPublishId(landlordPublisher(), std::nullopt);
}

// ---- jump to a floor

void ZTHomeDetailVC::showFloorChoose()
{
    // The window carries the dialog and the topic supplies the floor total, so nothing opens
    // without both.
    auto window = ui::Application::shared().firstWindow();
    if (!window || !topicEntity_)
        return;
    // Made once: its total stays the one of that moment.
    if (!floorChooseView_) {
        floorChooseView_ = ZTFloorChooseView::make(topicEntity_->floors);
        auto self = sharedAs<ZTHomeDetailVC>();
        // The targets are added together with the view, inside the branch that runs once; adding
        // them at each opening would register them again on the same buttons.
        floorChooseView_->cancelButton()->addTarget(self, &ZTHomeDetailVC::cancelChooseFloor,
                                                    ui::ControlEvent::TouchUpInside);
        floorChooseView_->sureButton()->addTarget(self, &ZTHomeDetailVC::sureChooseFloor,
                                                  ui::ControlEvent::TouchUpInside);
    }
    // The alert is new for each opening and covers the whole screen, while the view inside it is
    // reused.
    alertview_ = std::make_shared<RWAlertView>(ui::Screen::main().bounds());
    alertview_->setContentView(floorChooseView_);
    alertview_->show(window);
}

void ZTHomeDetailVC::cancelChooseFloor()
{
    // Also called by sureChooseFloor to close the dialog once a number has been accepted for
    // checking.
    if (alertview_)
        alertview_->hidden(ui::Application::shared().firstWindow());
}

void ZTHomeDetailVC::sureChooseFloor()
{
    if (!floorChooseView_ || !topicEntity_)
        return;
    const auto& field = floorChooseView_->textfield();
    // The keyboard goes before the input is checked, whether the entry turns out to be good or
    // not.
    field->resignFirstResponder();
    const std::string text = field->text();
    // An empty entry returns with the dialog still open, so the member can type again. The same
    // holds for an invalid number below.
    if (text.empty()) {
        Tools::showToastWithMessage(kJumpEmptyText);
        return;
    }
    // Floors count from 1: nothing, a negative or an unreadable number is no floor.
    const double value = fnd::floatValue(text);
    // Written as a negation so that NaN is refused as well; a test for value <= 0 would let it
    // through.
    if (!(value > 0)) {
        Tools::showToastWithMessage(kJumpInvalidText);
        return;
    }
    // Closed before the upper limit is checked, so asking for a floor beyond the last one ends the
    // dialog as well as showing the message.
    cancelChooseFloor();
    // Compares with the topic's current total, not the one the dialog was made with. With 20
    // floors, 20.5 passes and is cut to 20, while 21 is refused. Comparing as double turns away
    // huge entries before the cast to a 32-bit integer.
    if (value >= static_cast<double>(topicEntity_->floors) + 1) {
        Tools::showToastWithMessage(kJumpMissingText);
        return;
    }
    jumpMethod(static_cast<std::int32_t>(std::trunc(value)));
}
