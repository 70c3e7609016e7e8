/*
 * Shows the first two recommended reports side by side under a title bar whose button leads to a
 * group page. setRecommonds hands the topics to the two items, and a tap reads the topic back from
 * the item, not from the list. The button alone returns to the weak list, and only when the
 * settings name no group. The button and the taps work only on a view built by make().
 */
#include "app/store/home/ZTStoreCellPavixRecom.h"

#include "app/community/group/ZTMyGroupDetailVC.h"
#include "app/community/detail/ZTHomeDetailVC.h"
#include "app/service/entity/ZTAdEntity.h"
#include "app/shell/categories/UILabel+ZTAddition.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/store/StoreScreens.h"
#include "app/store/home/StoreHomeMetrics.h"
#include "app/store/home/ZTRecommendedRecords.h"
#include "app/store/home/ZTTopicReportItem.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"

ZTStoreCellPavixRecom::ZTStoreCellPavixRecom(const ui::Rect& frame) : ui::View(frame)
{
    const double W = StoreHomeMetrics::W();
    // With W at 360 the title bar is 40 high and the items 104, together the 144 that the row
    // gives this view; each item is 180 wide.
    const double T = W * 40 / 360, R = W * 104 / 360;
    titleLabel_ = ZTAddition::labelWithFont(15, "3c3c3c");
    titleLabel_->setFrame({12, 0, 100, T});
    titleLabel_->setText(std::string(kTitle));
    addSubview(titleLabel_);

    // Placed from the right edge: with W at 360 the button runs from x = 275 to 355, leaving a
    // margin of 5.
    morebutton_ = ui::Button::make({W - 5 - 80, 0, 80, T});
    morebutton_->setTitle(std::string(kMoreTitle), ui::ControlState::Normal);
    morebutton_->titleLabel()->setFont(ui::Font::systemFont(12));
    morebutton_->setTitleColor(ZTCommonMethod::hexColor("a0a0a0", 1), ui::ControlState::Normal);
    morebutton_->setImage(ZTCommonMethod::imageNamed(kMoreIcon), ui::ControlState::Normal);
    morebutton_->setImageEdgeInsets({10, 50, 0, -40});
    morebutton_->setTitleEdgeInsets({0, 30, 0, 0});
    addSubview(morebutton_);

    leftItem_ = std::make_shared<ZTTopicReportItem>(ui::Rect{0, T, W / 2, R});
    addSubview(leftItem_);
    rightItem_ = std::make_shared<ZTTopicReportItem>(ui::Rect{W / 2, T, W / 2, R});
    addSubview(rightItem_);
}

std::shared_ptr<ZTStoreCellPavixRecom> ZTStoreCellPavixRecom::make(const ui::Rect& frame)
{
    auto view = std::make_shared<ZTStoreCellPavixRecom>(frame);
    std::weak_ptr<ZTStoreCellPavixRecom> weak = view;
    view->morebutton_->addTarget(view, &ZTStoreCellPavixRecom::showMoreReports, ui::ControlEvent::TouchUpInside);
    // Each item holds its recognizer and thereby the handler, so both the view and the item are
    // captured weakly; a strong capture of either would keep them alive in a circle.
    for (const auto& item : {view->leftItem_, view->rightItem_})
        item->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
            [weak, item = std::weak_ptr<ZTTopicReportItem>(item)](ui::GestureRecognizer&) {
                auto self = weak.lock();
                auto tapped = item.lock();
                if (self && tapped)
                    self->showTopicOf(*tapped);
            }));
    return view;
}

void ZTStoreCellPavixRecom::setRecommonds(std::weak_ptr<const Recommonds> recommonds)
{
    recommonds_ = std::move(recommonds);
    auto list = recommonds_.lock();
    // A list that is null or already released leaves both items as they are.
    if (!list)
        return;
    // The size is checked before each index is read: one report sets only the left item, and of
    // five the first two are used.
    if (!list->empty())
        leftItem_->setTopicEntity(ZTRecommendedRecords::topicOf((*list)[0].get()));
    if (list->size() > 1)
        rightItem_->setTopicEntity(ZTRecommendedRecords::topicOf((*list)[1].get()));
}

void ZTStoreCellPavixRecom::showTopicOf(const ZTTopicReportItem& item)
{
    // An item that has not been given a topic ignores the tap, so no detail page opens without
    // one.
    if (!item.topicEntity())
        return;
    auto detail = std::make_shared<ZTHomeDetailVC>();
    detail->setTopicEntity(item.topicEntity());
    StoreScreens::pushOnStackOf(parentVC_.lock(), detail);
}

void ZTStoreCellPavixRecom::showMoreReports(ui::Button&)
{
    auto page = std::make_shared<ZTMyGroupDetailVC>();
    // A group id in the settings takes precedence, and the reports are then not consulted at all.
    if (const auto groupId = fnd::UserDefaults::standard().string(kReportGroupKey)) {
        page->setGroup_id(*groupId);
    } else {
        auto list = recommonds_.lock();
        // The group comes from the first report alone, and each link on the way may be missing: an
        // empty list, a null entry or an entry without an object all give null. A second report
        // that has a group is not tried.
        auto group = list && !list->empty() && list->front() && list->front()->object ? list->front()->object->group
                                                                                        : nullptr;
        // Neither a group of the setting nor a report: there is no group to show.
        if (!group)
            return;
        // The fallback hands over the whole group object, where the settings branch supplies just
        // an id.
        page->setGroup(std::move(group));
    }
    StoreScreens::pushOnStackOf(parentVC_.lock(), page);
}
