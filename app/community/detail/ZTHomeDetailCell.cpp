/*
 * Shows one floor of a topic and carries out what the member does with it. The constructor builds
 * the views once; setCellFrame then places and fills them from a layout object for each floor the
 * row shows. Taps lead to a sheet, an alert or the action bar, and from there to a reply, a delete
 * request or a favour request. As the row can be given another floor meanwhile, pending steps keep
 * the layout object they began with, and indexPathOf looks up its row only when needed. The
 * screen's objects are held weakly and locked at each use.
 */
#include "app/community/detail/ZTHomeDetailCell.h"

#include "app/community/group/ZTMyGroupDetailVC.h"
#include "app/community/detail/TableView.h"
#include "app/community/detail/ZTDetailDock.h"
#include "app/community/detail/ZTFloorControl.h"
#include "app/community/detail/ZTHomeDetailVC.h"
#include "app/community/detail/ZTReplyBar.h"
#include "app/community/detail/ZTFloorFavorBtn.h"
#include "app/community/detail/ZTHomeDetailCellFrame.h"
#include "app/community/detail/ZTHomeDetailImageViewList.h"
#include "app/messages/ZTAccountCenterViewController.h"
#include "app/service/client/ZTCommunityClient.h"
#include "app/service/entity/EntityContext.h"
#include "app/service/entity/ZTAccountEntity.h"
#include "app/service/entity/ZTGradeEntity.h"
#include "app/service/entity/ZTImageEntity.h"
#include "app/service/entity/ZTPostEntity.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/service/entity/ZTTopicStatEntity.h"
#include "app/shell/categories/UIColor+RWColor.h"
#include "app/shell/categories/UIImageView+Qen.h"
#include "app/shell/kit/RWMasksView.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/shell/views/CopyLable.h"

#include "platform/foundation/JsonFull.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <any>

namespace {

using Frame = ZTHomeDetailCellFrame;

ui::Color hex(std::string_view code) { return RWColor::colorWithHex(code, 1); }

std::shared_ptr<ui::Label> label(double fontSize, const ui::Color& color)
{
    auto label = ui::Label::make();
    label->setFont(ui::Font::systemFont(fontSize));
    label->setTextColor(color);
    return label;
}

// A white badge text on a rounded colour.
std::shared_ptr<ui::Label> badge()
{
    auto badge = label(Frame::kBadgeFontSize, ui::Color::white());
    badge->setTextAlignment(ui::TextAlignment::Center);
    badge->layer().cornerRadius = 3;
    badge->setClipsToBounds(true);
    return badge;
}

std::shared_ptr<ui::TapGestureRecognizer> tap(std::function<void(ui::TapGestureRecognizer&)> action)
{
    auto recognizer = std::make_shared<ui::TapGestureRecognizer>();
    recognizer->addAction([action](ui::GestureRecognizer& r) { action(static_cast<ui::TapGestureRecognizer&>(r)); });
    return recognizer;
}

} // namespace

// Builds the views and their fixed looks once; setCellFrame supplies frames and contents. The
// night setting is read here alone, so a row keeps the colours it was created with.
ZTHomeDetailCell::ZTHomeDetailCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setSeparatorInset(ui::EdgeInsets{});
    setLayoutMargins(ui::EdgeInsets{});
    const bool night = ZTCommonMethod::isNight();
    const ui::Color nightGrey = ui::Color::white(119 / 255.0);
    auto& content = *contentView();

    // The recognizers and button actions belong to this row's own views.
    avatarView_ = ui::ImageView::make();
    avatarView_->setUserInteractionEnabled(true);
    avatarView_->addGestureRecognizer(tap([this](ui::TapGestureRecognizer& r) { headerClick(r); }));
    content.addSubview(avatarView_);

    nickLabel_ = label(Frame::kNickFontSize, night ? nightGrey : hex(kTextColor));
    content.addSubview(nickLabel_);

    landlordLabel_ = badge();
    landlordLabel_->setText(std::string(kLandlordText));
    landlordLabel_->setBackgroundColor(hex(kAccentColor));
    content.addSubview(landlordLabel_);

    levelLabel_ = badge();
    content.addSubview(levelLabel_);

    floorLabel_ = label(Frame::kFloorFontSize, night ? nightGrey : hex(kDetailColor));
    content.addSubview(floorLabel_);

    dateLabel_ = label(Frame::kDateFontSize, night ? nightGrey : hex(kDetailColor));
    content.addSubview(dateLabel_);

    contentLabel_ = std::make_shared<CopyLable>();
    contentLabel_->setFont(ui::Font::systemFont(Frame::kContentFontSize));
    contentLabel_->setNumberOfLines(0);
    contentLabel_->setTextColor(night ? nightGrey : hex(kTextColor));
    content.addSubview(contentLabel_);

    quoteLabel_ = label(Frame::kQuoteFontSize, hex(kDetailColor));
    quoteLabel_->setBackgroundColor(hex(kQuoteBackground));
    content.addSubview(quoteLabel_);

    imageViewList_ = ZTHomeDetailImageViewList::make();
    content.addSubview(imageViewList_);

    tipsSeparator_ = ui::ImageView::make();
    content.addSubview(tipsSeparator_);

    tipsLabel_ = label(Frame::kTipsFontSize, hex(kTipsColor));
    content.addSubview(tipsLabel_);

    headerTapView_ = std::make_shared<ui::View>();
    headerTapView_->addGestureRecognizer(tap([this](ui::TapGestureRecognizer& r) { tapHeaderMethod(r); }));
    content.addSubview(headerTapView_);

    favorButton_ = ZTFloorFavorBtn::floorFavorBtn();
    content.addSubview(favorButton_);

    groupButton_ = ui::Button::make();
    groupButton_->titleLabel()->setFont(ui::Font::systemFont(Frame::kGroupFontSize));
    groupButton_->setTitleColor(hex(kAccentColor), ui::ControlState::Normal);
    groupButton_->layer().borderWidth = 1;
    groupButton_->layer().borderColor = hex(kAccentColor);
    groupButton_->layer().cornerRadius = 3;
    groupButton_->setClipsToBounds(true);
    groupButton_->addAction([this](ui::Control&) { showGroupDetailAction(); }, ui::ControlEvent::TouchUpInside);
    content.addSubview(groupButton_);

    bottomLine_ = ui::ImageView::make();
    bottomLine_->setImage(RWColor::imageWithColor(hex(kLineColor)));
    content.addSubview(bottomLine_);

    // The avatar lies above the header's tap area, so a tap on it opens the member's centre.
    content.bringSubviewToFront(avatarView_.get());
}

// A null layout object or post falls back to the empty static ones, so the reads below have a
// value and the row's former contents are replaced rather than left standing.
void ZTHomeDetailCell::setCellFrame(std::shared_ptr<ZTHomeDetailCellFrame> cellFrame)
{
    cellFrame_ = std::move(cellFrame);
    static const ZTHomeDetailCellFrame noFrame;
    const ZTHomeDetailCellFrame& f = cellFrame_ ? *cellFrame_ : noFrame;
    static const ZTPostEntity noPost;
    const auto& post = f.postEntity();
    const ZTPostEntity& p = post ? *post : noPost;

    avatarView_->setFrame(f.headerFrame);
    nickLabel_->setFrame(f.nickFrame);
    levelLabel_->setFrame(f.levelFrame);
    floorLabel_->setFrame(f.floorFrame);
    dateLabel_->setFrame(f.createTimeFrame);
    quoteLabel_->setFrame(f.replayFrame);
    contentLabel_->setFrame(f.contentFrame);

    const auto& group = f.groupEntity();
    groupButton_->setHidden(!group);
    favorButton_->setFrame(f.floorFavorFrame);
    groupButton_->setFrame(f.groupButtonFrame);
    // The tap area runs from the row's corner to the level badge's right edge and the date's
    // bottom: a badge ending at x 180 and a date ending at y 50 give 180 by 50.
    headerTapView_->setFrame({0, 0, f.levelFrame.maxX(), f.createTimeFrame.maxY()});
    bottomLine_->setFrame(f.bottomLineFrame);

    if (!p.images.empty()) {
        imageViewList_->setFrame(f.imageListViewFrame);
        imageViewList_->resetWidthForList(static_cast<float>(f.imageListViewFrame.width()));
        imageViewList_->setImages(p.images);
        imageViewList_->setHidden(false);
    } else {
        imageViewList_->setImages({});
        imageViewList_->setHidden(true);
    }

    // Empty tips hide the label and its separator together and drop the old text, so nothing from
    // the former floor remains.
    const std::string tips = ZTHomeDetailCellFrame::tipsText(p);
    tipsLabel_->setHidden(tips.empty());
    tipsSeparator_->setHidden(tips.empty());
    tipsLabel_->setFrame(f.rewardFrame);
    tipsSeparator_->setFrame(f.rewardSepFrame);
    if (tips.empty())
        tipsLabel_->setAttributedText(std::nullopt);
    else {
        ui::AttributedString text(tips);
        text.addForegroundColor({0, text.length()}, hex(kTipsColor));
        tipsLabel_->setAttributedText(text);
    }

    favorButton_->setHidden(p.floor == 1);
    landlordLabel_->setHidden(!p.isPostwithPublisherId(f.landlordId));
    landlordLabel_->setFrame(f.landlordFrame);

    const auto& publisher = p.publisher;
    UIImageViewQen::roundImageViewWithURL(*avatarView_,
                                          publisher && publisher->avatar ? publisher->avatar->url : std::nullopt,
                                          kAvatarPlaceholder, 0, {50, 50});
    nickLabel_->setText(publisher ? publisher->nick.value_or("") : std::string());
    // A member without a grade takes the default entity's level and colour; a grade at level 7
    // reads "LV7".
    static const ZTGradeEntity noGrade;
    const ZTGradeEntity& grade = publisher && publisher->grade ? *publisher->grade : noGrade;
    levelLabel_->setText("LV" + std::to_string(grade.level));
    levelLabel_->setBackgroundColor(grade.levelColor());
    floorLabel_->setText(p.getFloor());

    // Names for automation: "floorLike2" is floor 2's like button, "floorAvatar2" its avatar,
    // "floorHeader2" the header's tap area.
    favorButton_->setIdentifier("floorLike" + std::to_string(p.floor));
    avatarView_->setIdentifier("floorAvatar" + std::to_string(p.floor));
    headerTapView_->setIdentifier("floorHeader" + std::to_string(p.floor));
    // The button takes its look and enabled state from the post here, so a row that returns to a
    // floor with a running request shows it disabled.
    favorButton_->setPostEntity(post);
    favorButton_->setTopic_id(f.topic_id.value_or(""));
    groupButton_->setTitle(group ? ZTHomeDetailCellFrame::groupText(*group) : std::string(), ui::ControlState::Normal);
    dateLabel_->setText(ZTHomeDetailCellFrame::dateText(p));
    contentLabel_->setText(p.content.value_or(""));
    quoteLabel_->setText(ZTHomeDetailCellFrame::quoteText(p));
}

// Floors are matched by pointer, not by number, so a layout object rebuilt for the same floor is
// not found. Rows lie in section 0, so the third entry gives row 2.
std::optional<ui::IndexPath> ZTHomeDetailCell::indexPathOf(const std::shared_ptr<ZTHomeDetailCellFrame>& floor) const
{
    auto rows = cellsFrameArray_.lock();
    if (!rows || !floor)
        return std::nullopt;
    const auto it = std::find(rows->begin(), rows->end(), floor);
    if (it == rows->end())
        return std::nullopt;
    return ui::IndexPath(0, static_cast<int>(it - rows->begin()));
}

void ZTHomeDetailCell::headerClick(ui::TapGestureRecognizer&)
{
    auto screen = parentVC_.lock();
    if (!screen || !screen->navigationController() || !cellFrame_ || !cellFrame_->postEntity())
        return;
    auto centre = std::make_shared<ZTAccountCenterViewController>();
    centre->setAccount(cellFrame_->postEntity()->publisher);
    screen->navigationController()->pushViewController(centre, true);
}

void ZTHomeDetailCell::showGroupDetailAction()
{
    auto screen = parentVC_.lock();
    if (!screen || !screen->navigationController() || !cellFrame_)
        return;
    auto group = std::make_shared<ZTMyGroupDetailVC>();
    group->setGroup(cellFrame_->groupEntity());
    screen->navigationController()->pushViewController(group, true);
}

// A member's own floor 1 offers nothing, own floor 5 offers the delete sheet, and another member's
// floor of any number offers the reply sheet.
void ZTHomeDetailCell::tapHeaderMethod(ui::TapGestureRecognizer&)
{
    if (!cellFrame_ || !cellFrame_->postEntity())
        return;
    const ZTPostEntity& post = *cellFrame_->postEntity();
    // Only what the member is offered; the server decides who may delete.
    if (post.isPostwithPublisherId(entity::boundMemberId())) {
        if (post.floor < 2)
            return;
        showSheet(kDeleteSheetTag, std::string(kDeleteFloorTitle));
    } else {
        showSheet(kReplySheetTag, std::string(kReplyTitle));
    }
}

// The floor is stored with the sheet because the row may show another one before the member
// answers; the choice then still applies to the floor that was tapped.
void ZTHomeDetailCell::showSheet(int tag, std::string title)
{
    sheetFloor_ = cellFrame_;
    sheet_ = ZTActionSheet::initWithTitle(std::nullopt, nullptr, sharedAs<ZTHomeDetailCell>(), "取消", {std::move(title)});
    sheet_->setTag(tag);
    sheet_->show();
}

// Index 1 is the first title after the cancel button; other indexes leave everything as it was. A
// delete still needs the alert, while a reply starts at once.
void ZTHomeDetailCell::actionSheet(ZTActionSheet& sheet, int clickedButtonAtIndex)
{
    if (clickedButtonAtIndex != 1)
        return;
    if (sheet.tag() == kDeleteSheetTag) {
        // The alert gets its own copy of the pointer, so a sheet opened later for another floor
        // does not change what the alert deletes.
        alertFloor_ = sheetFloor_;
        auto alert = ui::AlertView::make(std::string(kDeleteAlertTitle), std::string(kDeleteAlertMessage),
                                         sharedAs<ZTHomeDetailCell>(), "取消", {"确定"});
        alert->setTag(kDeleteAlertTag);
        alert->show();
    } else if (sheet.tag() == kReplySheetTag) {
        replyToFloor(sheetFloor_);
    }
}

void ZTHomeDetailCell::replyToFloor(const std::shared_ptr<ZTHomeDetailCellFrame>& floor)
{
    // The current row is set first, or to none when the floor has left the list; the reply bar
    // opens only if the floor has a post.
    if (auto table = tableView_.lock())
        table->setCurrentIndexPath(indexPathOf(floor));
    const auto& post = floor ? floor->postEntity() : nullptr;
    // The opening text for nick "Ann" is "@Ann "; without a publisher or nick it is "@ ".
    if (auto bar = chatToolBar_.lock(); bar && post)
        bar->openForReply("@" + (post->publisher ? post->publisher->nick.value_or("") : std::string()) + " ");
}

// Both ways to delete, the header's sheet and the bar's item, meet here; each must set alertFloor_
// before its alert shows.
void ZTHomeDetailCell::alertViewClickedButtonAtIndex(ui::AlertView& alert, int buttonIndex)
{
    if (alert.tag() == kDeleteAlertTag && buttonIndex == 1)
        deletePostInCell(alertFloor_);
}

// Nothing changes locally until the request succeeds, and a failure leaves list and count as they
// are. The callback owns the floor but holds the row weakly, so a row that is gone updates
// nothing.
void ZTHomeDetailCell::deletePostInCell(const std::shared_ptr<ZTHomeDetailCellFrame>& floor)
{
    if (!floor || !floor->postEntity() || !floor->postEntity()->id)
        return;
    std::weak_ptr<ZTHomeDetailCell> weak = sharedAs<ZTHomeDetailCell>();
    ZTCommunityClient::requestForDeleteReplyWithPostID(
        *floor->postEntity()->id,
        [weak, floor] {
            if (auto self = weak.lock())
                self->deleteComplete(floor);
        },
        nullptr);
}

// The row is looked up now, not when the request went out, as the list may have grown or shrunk
// since. A floor that already left it skips the removal, yet the topic's count and the dock are
// still updated.
void ZTHomeDetailCell::deleteComplete(const std::shared_ptr<ZTHomeDetailCellFrame>& floor)
{
    auto rows = cellsFrameArray_.lock();
    auto table = tableView_.lock();
    if (const auto indexPath = indexPathOf(floor); indexPath && rows && table) {
        // The list shrinks before the table is told, so the table finds the row count it expects
        // after the deletion.
        rows->erase(rows->begin() + indexPath->row);
        table->deleteRows({*indexPath}, ui::TableViewRowAnimation::None);
    }
    if (auto topic = topicEntity_.lock()) {
        if (!topic->stat)
            topic->stat = std::make_shared<ZTTopicStatEntity>();
        // Never below none: the count may already have missed this floor.
        topic->stat->post_count = std::max(topic->stat->post_count - 1, 0);
        if (auto dock = detailDock_.lock())
            dock->setTopicEntity(topic);
    }
    // The stored index path could now name a different floor, so it is cleared.
    if (table)
        table->setCurrentIndexPath(std::nullopt);
    if (floorControl_)
        floorControlHidden();
}

void ZTHomeDetailCell::msgBtnClick()
{
    if (auto table = tableView_.lock())
        table->setCurrentIndexPath(indexPathOf(cellFrame_));
}

void ZTHomeDetailCell::deletePostBtnClick()
{
    auto table = tableView_.lock();
    auto rows = cellsFrameArray_.lock();
    // The index path is taken before the erase, because afterwards the floor can no longer be
    // found in the list.
    const auto indexPath = indexPathOf(cellFrame_);
    if (!table || !rows || !indexPath)
        return;
    table->setCurrentIndexPath(indexPath);
    rows->erase(rows->begin() + indexPath->row);
    table->deleteRows({*indexPath}, ui::TableViewRowAnimation::None);
}

// ---- the floor action bar

std::int32_t ZTHomeDetailCell::floorControlType(const ZTPostEntity& post)
{
    if (post.floor == 1)
        return 3;
    // A publisher without an id counts as another member, so a missing id is not taken for the
    // member's own.
    return post.publisher && post.publisher->id && post.publisher->id == entity::boundMemberId() ? 2 : 3;
}

void ZTHomeDetailCell::floorMoreClick() { floorControlCreate(); }

// Places the bar over the window at this row, puts it in a fresh mask and fades it in. It gives up
// if the row has left the list or there is no table, window or post.
void ZTHomeDetailCell::floorControlCreate()
{
    auto table = tableView_.lock();
    const auto indexPath = indexPathOf(cellFrame_);
    auto window = ui::Application::shared().firstWindow();
    // indexPathOf returns none for a null floor, so cellFrame_ is known to be set by the time the
    // last test reads it.
    if (!table || !indexPath || !window || !cellFrame_->postEntity())
        return;
    // The row's place is converted from table to window coordinates, which takes scrolling into
    // account; a row whose top is at y 200 puts the bar at y 212.
    const double top = table->convertRect(table->rectForRow(*indexPath), window.get()).minY();
    const std::int32_t type = floorControlType(*cellFrame_->postEntity());
    double dx = 0;
    // A row shown again for another floor offers that floor's actions.
    if (!floorControl_ || floorControl_->type() != type) {
        floorControl_ = ZTFloorControl::shareFloorControl(type);
        // Only a new bar is shifted. A reused one starts from its present frame, which already
        // holds the 6, so the shift does not add up with each opening.
        dx = 6;
    }
    const ui::Rect frame = floorControl_->frame();
    floorControl_->setFrame({frame.minX() + dx, top + 12, frame.width(), frame.height()});
    floorControl_->setAlpha(0);
    ZTHomeDetailCell* self = this;
    floorControl_->addTarget([self](managerBTN& button) { self->floorcontrolMethod(button); });
    // favor_floor holds the collected floor's number: with 3, the collect item is marked when the
    // bar opens on floor 3.
    if (cellFrame_->favor_floor == cellFrame_->postEntity()->floor)
        floorControl_->setSelectedForManagerType(ZTFloorControl::kCollect, true);
    floorMask_ = RWMasksView::masksview();
    floorMask_->masksviewWithContentView(floorControl_);
    floorMask_->setObject(sharedAs<ZTHomeDetailCell>());
    floorMask_->setTapGestureMethod(&ZTHomeDetailCell::tapFloorMask);
    floorControlShow();
}

void ZTHomeDetailCell::floorControlShow()
{
    auto bar = floorControl_;
    bar->setAlpha(0);
    ui::View::animate(kFloorControlFade, [bar] { bar->setAlpha(1); });
}

void ZTHomeDetailCell::tapFloorMask(ui::TapGestureRecognizer&) { floorControlHidden(); }

// The mask is held from the call on, so one made during the fade is not removed in its place. It
// goes only at the end, since it carries the bar and removing it at once would cut the fade short.
void ZTHomeDetailCell::floorControlHidden()
{
    auto bar = floorControl_;
    auto mask = floorMask_;
    if (!bar)
        return;
    bar->setAlpha(1);
    ui::View::animate(kFloorControlFade, [bar] { bar->setAlpha(0); }, [mask](bool) {
        if (mask)
            mask->removemasksview();
    });
}

// Reply and award close the bar at once. Collecting leaves it open so that an accepted answer can
// mark the item, and deleting leaves it open until deleteComplete.
void ZTHomeDetailCell::floorcontrolMethod(managerBTN& button)
{
    auto floor = cellFrame_;
    if (!floor || !floor->postEntity())
        return;
    if (auto table = tableView_.lock())
        table->setCurrentIndexPath(indexPathOf(floor));
    switch (button.managerType) {
    case ZTFloorControl::kCollect:
        if (floor->favor_floor == 0)
            collectMethod();
        else if (floor->favor_floor == floor->postEntity()->floor)
            unCollectMethod();
        else
            changeCollectMethod();
        break;
    case ZTFloorControl::kReply:
        replyToFloor(floor);
        floorControlHidden();
        break;
    case ZTFloorControl::kAward:
        actionsheetshowForAward();
        floorControlHidden();
        break;
    case ZTFloorControl::kDelete: {
        alertFloor_ = floor;
        auto alert = ui::AlertView::make(std::string(kDeleteAlertTitle), std::string(kDeleteAlertMessage),
                                         sharedAs<ZTHomeDetailCell>(), "取消", {"确定"});
        alert->setTag(kDeleteAlertTag);
        alert->show();
        break;
    }
    default:
        break;
    }
}

// Only an accepted request sets favor_floor. Number and topic id are copied at the call, so the
// answer describes the floor that was sent even if the row shows another by then.
void ZTHomeDetailCell::collectMethod()
{
    auto floor = cellFrame_;
    if (!floor || !floor->postEntity() || !floor->topic_id)
        return;
    const std::int32_t number = floor->postEntity()->floor;
    const std::string topicId = *floor->topic_id;
    std::weak_ptr<ZTFloorControl> bar = floorControl_;
    ZTCommunityClient::requestForFavorWithTopicIds(
        topicId, number,
        [floor, number, topicId, bar] {
            floor->favor_floor = number;
            if (auto control = bar.lock())
                control->setSelectedForManagerType(ZTFloorControl::kCollect, true);
            // The topic's id lets every detail screen tell its own topic's favour.
            fnd::NotificationCenter::defaultCenter().post(
                ZTHomeDetailVC::kFavorFloorNotification, nullptr, {},
                std::any(fnd::Json{{"favor_floor", number}, {"topic_id", topicId}}));
        },
        nullptr);
}

void ZTHomeDetailCell::actionsheetshowForAward()
{
    sheet_ = ZTActionSheet::initWithTitle(std::string(kAwardTitle), nullptr, sharedAs<ZTHomeDetailCell>(), "取消",
                                          {"打赏一根橡果", "打赏两根橡果", "打赏五根橡果"});
    // The tag must differ from kDeleteSheetTag and kReplySheetTag, since actionSheet tells sheets
    // apart by tag alone and index 1 would otherwise start a delete or a reply.
    sheet_->setTag(kAwardSheetTag);
    sheet_->show();
}
