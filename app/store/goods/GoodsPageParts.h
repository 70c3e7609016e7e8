#pragma once

// What both goods pages do alike: the changes they follow while alive (a
// new comment, a new or deleted experience report), the share sheet of the
// goods, and the keyboard, over which the goods bar sits under a mask that
// one tap takes away.

#include "platform/foundation/NotificationCenter.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class View;
class ViewController;
} // namespace ui

class RWActionSheet;
class ZTGoodsCommentCellFrame;
class ZTGoodsMutual;
class ZTGoodsTopicCellFrame;
struct ZTGoodsCommentEntity;
struct ZTInnerGoodsEntity;
struct ZTTopicEntity;

namespace GoodsPageParts {

// Posted by the goods bar's comment field, which this system never makes.
inline constexpr std::string_view kCommentSuccessNotification = "CommentSuccess";

// "CommentSuccess", "AddTopicSuccess" and "RemoveTopic", each with its
// object; a post without one of the expected kind is ignored.
struct Changes {
    std::function<void(std::shared_ptr<ZTGoodsCommentEntity>)> commentAdded;
    std::function<void(std::shared_ptr<ZTTopicEntity>)> topicAdded;
    std::function<void(const std::string& topicId)> topicRemoved;
};
std::vector<fnd::Observer> observeChanges(Changes changes);

// The member's new comment as the pages put it first: the member as its
// publisher, the page's goods, no score.
std::shared_ptr<ZTGoodsCommentCellFrame> memberCommentFrame(const std::shared_ptr<ZTGoodsCommentEntity>& comment,
                                                            const std::shared_ptr<ZTInnerGoodsEntity>& goods);
// The member's new report about the goods of `goodsId`, with the member as
// its creator; none for a topic about other goods or about none.
std::shared_ptr<ZTGoodsTopicCellFrame> memberReportFrame(const std::shared_ptr<ZTTopicEntity>& topic,
                                                         const std::optional<std::string>& goodsId);
// Takes the first report of that topic out; false when there is none.
bool removeReport(std::vector<std::shared_ptr<ZTGoodsTopicCellFrame>>& reports, const std::string& topicId);

// The share sheet of the goods, shown over `base`.
std::shared_ptr<RWActionSheet> showShareSheet(const std::shared_ptr<ZTInnerGoodsEntity>& goods,
                                              const std::shared_ptr<ui::ViewController>& base);

// Follows the keyboard for a page (held weakly): `shown` with the
// keyboard's height on will-show and on a frame change while the page's
// goods bar (which the page may replace) has its text field editing,
// `hidden` on will-hide. Observers go with stop or with the follower.
class KeyboardFollower {
public:
    template <class Page>
    void start(const std::shared_ptr<Page>& page, const std::shared_ptr<ZTGoodsMutual>& (Page::*bar)() const,
               void (Page::*shown)(double height), void (Page::*hidden)())
    {
        std::weak_ptr<Page> weak = page;
        auto editing = [weak, bar] {
            auto self = weak.lock();
            return self && barEditing(((*self).*bar)());
        };
        auto onShown = [weak, shown](double height) {
            if (auto self = weak.lock())
                ((*self).*shown)(height);
        };
        auto onHidden = [weak, hidden] {
            if (auto self = weak.lock())
                ((*self).*hidden)();
        };
        start(std::move(editing), std::move(onShown), std::move(onHidden));
    }
    void stop() { observers_.clear(); }

private:
    static bool barEditing(const std::shared_ptr<ZTGoodsMutual>& bar);
    void start(std::function<bool()> editing, std::function<void(double height)> shown,
               std::function<void()> hidden);

    std::vector<fnd::Observer> observers_;
};

// Covers `page` from its top down to `bottom` with the mask, made at first
// need and kept in `mask`; a one-finger tap takes it away.
void coverAbove(ui::View& page, std::shared_ptr<ui::View>& mask, double bottom);

} // namespace GoodsPageParts
