/*
 * Supplies the pieces a goods page is put together from: notifications turned into typed
 * callbacks, cell frames for the member's own comments and reports, the share sheet, and the
 * handling of the keyboard. Most functions keep no state; the caller owns the returned observers,
 * the report list and the mask, while KeyboardFollower holds its own observers. Notification
 * payloads are unpacked by their exact type, and one of another type is dropped silently.
 */
#include "app/store/goods/GoodsPageParts.h"

#include "app/account/BindedUser.h"
#include "app/community/compose/ZTCreateTopicVC.h"
#include "app/community/detail/ZTHomeDetailHeaderCell.h"
#include "app/service/entity/ZTGoodsCommentEntity.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/shell/kit/RWActionSheet.h"
#include "app/shell/kit/ZTShareView.h"
#include "app/store/goods/ZTGoodsCommentCellFrame.h"
#include "app/store/goods/ZTGoodsMutual.h"
#include "app/store/home/ZTGoodsTopicCellFrame.h"

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"

#include <algorithm>
#include <any>

namespace GoodsPageParts {

namespace {

// The pointer form of any_cast gives null on a mismatch instead of throwing. The payload must be
// exactly a std::shared_ptr<T>; a pointer to a derived or const type does not match.
template <class T>
std::shared_ptr<T> objectOf(const fnd::Notification& note)
{
    const auto* object = std::any_cast<std::shared_ptr<T>>(&note.object);
    return object ? *object : nullptr;
}

} // namespace

// Each callback moves into its own observer. One left empty is skipped, since calling an empty
// std::function would throw.
std::vector<fnd::Observer> observeChanges(Changes changes)
{
    auto& center = fnd::NotificationCenter::defaultCenter();
    std::vector<fnd::Observer> observers;
    observers.push_back(center.addObserver(std::string(kCommentSuccessNotification),
                                           [added = std::move(changes.commentAdded)](const fnd::Notification& note) {
                                               if (auto comment = objectOf<ZTGoodsCommentEntity>(note); comment && added)
                                                   added(std::move(comment));
                                           }));
    observers.push_back(center.addObserver(std::string(ZTCreateTopicVC::kAddTopicSuccessNotification),
                                           [added = std::move(changes.topicAdded)](const fnd::Notification& note) {
                                               if (auto topic = objectOf<ZTTopicEntity>(note); topic && added)
                                                   added(std::move(topic));
                                           }));
    observers.push_back(center.addObserver(std::string(ZTHomeDetailHeaderCell::kRemoveTopicNotification),
                                           [removed = std::move(changes.topicRemoved)](const fnd::Notification& note) {
                                               // The payload here is the id itself as a
                                               // std::string; a string literal or a string_view
                                               // posted instead would not match.
                                               const auto* id = std::any_cast<std::string>(&note.object);
                                               if (id && removed)
                                                   removed(*id);
                                           }));
    return observers;
}

// Writes into the comment passed in, which must not be null, so other holders of it see the
// changes too. The fields are filled before the frame receives the comment, so that it never works
// from the old values.
std::shared_ptr<ZTGoodsCommentCellFrame> memberCommentFrame(const std::shared_ptr<ZTGoodsCommentEntity>& comment,
                                                            const std::shared_ptr<ZTInnerGoodsEntity>& goods)
{
    comment->publisher = gBindedUser.entity();
    comment->good = goods;
    comment->score = 0;
    auto frame = std::make_shared<ZTGoodsCommentCellFrame>();
    frame->setCommentEntity(comment);
    return frame;
}

std::shared_ptr<ZTGoodsTopicCellFrame> memberReportFrame(const std::shared_ptr<ZTTopicEntity>& topic,
                                                         const std::optional<std::string>& goodsId)
{
    // A report about other goods belongs on their page, not here.
    if (!topic || !topic->good || !goodsId || topic->good->id != goodsId)
        return nullptr;
    // Reached only by a report that belongs here, so a refused one stays unchanged.
    topic->creator = gBindedUser.entity();
    auto frame = std::make_shared<ZTGoodsTopicCellFrame>();
    frame->setTopicEntity(topic);
    return frame;
}

// Removes the first frame with this id and tells whether the list changed; frames without a topic
// are passed over.
bool removeReport(std::vector<std::shared_ptr<ZTGoodsTopicCellFrame>>& reports, const std::string& topicId)
{
    const auto found = std::find_if(reports.begin(), reports.end(), [&topicId](const auto& frame) {
        return frame->topicEntity() && frame->topicEntity()->id == topicId;
    });
    if (found == reports.end())
        return false;
    reports.erase(found);
    return true;
}

std::shared_ptr<RWActionSheet> showShareSheet(const std::shared_ptr<ZTInnerGoodsEntity>& goods,
                                              const std::shared_ptr<ui::ViewController>& base)
{
    auto panel = ZTShareView::init();
    panel->setFrame({{0, 0}, panel->contentSize()});
    auto sheet = RWActionSheet::initWithTitle(std::nullopt, "取消");
    sheet->setContentView(panel);
    sheet->setShareObject(goods);
    sheet->setBaseController(base);
    // Comes last, once the sheet has its content, the goods to share and its base controller.
    sheet->show();
    return sheet;
}

bool KeyboardFollower::barEditing(const std::shared_ptr<ZTGoodsMutual>& bar)
{
    auto field = bar ? bar->textField() : nullptr;
    return field && field->isFirstResponder();
}

// Dropping the old observers first keeps a second start from reporting each keyboard change twice.
// All three callbacks are called unchecked, so none may be empty.
void KeyboardFollower::start(std::function<bool()> editing, std::function<void(double height)> shown,
                             std::function<void()> hidden)
{
    observers_.clear();
    auto& center = fnd::NotificationCenter::defaultCenter();
    auto onShow = [shown](const fnd::Notification& note) {
        if (const auto* info = std::any_cast<ui::KeyboardInfo>(&note.userInfo))
            shown(info->frameEnd.height());
    };
    observers_.push_back(center.addObserver(std::string(ui::Keyboard::kWillShowNotification), onShow));
    // Unlike the show notification, a frame change counts only while editing() is true. Both then
    // pass on the height of the keyboard's end frame.
    observers_.push_back(center.addObserver(std::string(ui::Keyboard::kDidChangeFrameNotification),
                                            [editing = std::move(editing), onShow](const fnd::Notification& note) {
                                                if (editing())
                                                    onShow(note);
                                            }));
    observers_.push_back(center.addObserver(std::string(ui::Keyboard::kWillHideNotification),
                                            [hidden = std::move(hidden)](const fnd::Notification&) { hidden(); }));
}

// The mask is the caller's own slot: made on the first call and reused after that. A tap only
// takes it off the page, so the next call can put the same view back.
void coverAbove(ui::View& page, std::shared_ptr<ui::View>& mask, double bottom)
{
    if (!mask) {
        mask = ui::View::make();
        mask->setIdentifier("goodsKeyboardMask");
        auto tap = std::make_shared<ui::TapGestureRecognizer>();
        // The mask holds the recognizer and the recognizer this action, so a strong reference
        // would form a cycle that keeps the mask alive.
        tap->addAction([weak = std::weak_ptr<ui::View>(mask)](ui::GestureRecognizer&) {
            if (auto shown = weak.lock())
                shown->removeFromSuperview();
        });
        mask->addGestureRecognizer(tap);
    }
    // Set on every call, so the mask follows a changed keyboard height: a bottom of 400 covers y
    // from 0 to 400 and leaves what lies below free.
    mask->setFrame({0, 0, ui::Screen::main().applicationFrame().width(), bottom});
    page.addSubview(mask);
}

} // namespace GoodsPageParts
