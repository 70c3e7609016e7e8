#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string_view>

namespace ui {
class ImageView;
}

class TableView;
class ZTLikeBtn;
class ZTPostBtn;
class ZTReplyBar;
struct ZTTopicEntity;

// The bottom dock of the topic detail: the topic's like button on the left
// half, its reply button on the right half, over a light bar.
class ZTDetailDock : public ui::View {
public:
    static constexpr std::string_view kBackgroundImage = "zt_tabbar_bottom.png";

    explicit ZTDetailDock(const ui::Rect& frame);
    static std::shared_ptr<ZTDetailDock> initWithFrame(const ui::Rect& frame);
    const char* className() const override { return "ZTDetailDock"; }

    // Hands the topic to both buttons, so their counts follow the record.
    void setTopicEntity(std::shared_ptr<ZTTopicEntity> topic);
    const std::shared_ptr<ZTTopicEntity>& topicEntity() const { return topicEntity_; }
    void setChatToolBar(const std::shared_ptr<ZTReplyBar>& bar);
    // The floor table whose reply target the reply button clears.
    void setTableView(const std::shared_ptr<TableView>& table);

    const std::shared_ptr<ZTLikeBtn>& likeBtn() const { return likeBtn_; }
    const std::shared_ptr<ZTPostBtn>& postBtn() const { return postBtn_; }
    const std::shared_ptr<ui::ImageView>& backgroundView() const { return backgroundView_; }

private:
    std::shared_ptr<ui::ImageView> backgroundView_;
    std::shared_ptr<ZTLikeBtn> likeBtn_;
    std::shared_ptr<ZTPostBtn> postBtn_;
    std::shared_ptr<ZTTopicEntity> topicEntity_;
    std::weak_ptr<ZTReplyBar> chatToolBar_;
};
