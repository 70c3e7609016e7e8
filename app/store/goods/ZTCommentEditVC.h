#pragma once

// The comment editor of a bought goods: a score of one to five stars
// (five to start with) and a text of at most 100 characters, whose hint is
// the text "评论内容" itself. "发送" posts both; once the service has taken
// them the goods read as scored, "ScoreNotication" tells the orders list and
// the editor goes back. A refusal is shown by the client and the editor stays.

#include "app/shell/BaseViewController.h"

#include "platform/ui/TextView.h"

#include <memory>
#include <string>
#include <string_view>

namespace ui {
class Button;
}

class ZTGoodsStarLevel;
struct ZTInnerGoodsEntity;

class ZTCommentEditVC : public BaseViewController, public ui::TextViewDelegate {
public:
    static constexpr std::string_view kClassName = "ZTCommentEditVC";
    static constexpr std::string_view kTitle = "撰写评论";
    static constexpr std::string_view kSendTitle = "发送";
    static constexpr std::string_view kHint = "评论内容";
    static constexpr std::string_view kEmptyText = "请输入评论内容";
    static constexpr std::string_view kScoredText = "评分成功";
    // Posted with the new comment (shared_ptr<ZTGoodsCommentEntity>).
    static constexpr std::string_view kScoreNotification = "ScoreNotication";
    static constexpr std::size_t kMaxLength = 100;
    static constexpr int kStartStars = 5;
    static constexpr double kTextHeight = 140;
    static constexpr double kFontSize = 14;
    static constexpr std::string_view kTextColor = "aeaeae";
    static constexpr double kSendFontSize = 13;
    static constexpr std::string_view kSendColor = "ff5800";

    ZTCommentEditVC();
    ~ZTCommentEditVC() override;
    const char* className() const override { return "ZTCommentEditVC"; }

    // Not kept alive: the order record the list holds owns the goods.
    void setGoodsEntity(const std::shared_ptr<ZTInnerGoodsEntity>& goods) { goodsEntity_ = goods; }
    std::shared_ptr<ZTInnerGoodsEntity> goodsEntity() const { return goodsEntity_.lock(); }

    void createUI() override;
    // "发送".
    void sendComment();

    const std::shared_ptr<ui::TextView>& textview() const { return textview_; }
    const std::shared_ptr<ZTGoodsStarLevel>& starLevel() const { return starLevel_; }
    const std::shared_ptr<ui::Button>& sendButton() const { return sendButton_; }

    void textViewDidBeginEditing(ui::TextView& textView) override;
    void textViewDidEndEditing(ui::TextView& textView) override;
    bool textViewShouldChangeText(ui::TextView& textView, ui::TextRange range, const std::string& text) override;

private:
    std::weak_ptr<ZTInnerGoodsEntity> goodsEntity_;
    std::shared_ptr<ui::TextView> textview_;
    std::shared_ptr<ZTGoodsStarLevel> starLevel_;
    std::shared_ptr<ui::Button> sendButton_;
};
