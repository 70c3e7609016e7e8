#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string_view>

namespace ui {
class ImageView;
class Label;
} // namespace ui

class ZTLikeBtn;
class ZTManagerBtn;
class ZTPostBtn;
struct ZTBaseGroupEntity;
struct ZTTopicEntity;

// The dock under a classic topic row, also embedded by other rows: a line at
// the top, the creator's nickname and the age of the latest reply at the left,
// and the reply count, the like button and the (hidden) manage button ending
// at base_width.
class ZTHomeDockView : public ui::View {
public:
    static constexpr std::string_view kLineImage = "cell_dock_line";
    static constexpr double kFontSize = 12;
    static constexpr double kHeight = 20;
    // Measured texts are cut to this width.
    static constexpr double kMaxTextWidth = 100;
    // A button is its text's width plus this.
    static constexpr double kButtonPadding = 37;

    ZTHomeDockView();
    // Keeps the origin; the size is always (W - 14, 20).
    explicit ZTHomeDockView(const ui::Rect& frame);
    static std::shared_ptr<ZTHomeDockView> make(const ui::Rect& frame = {});
    const char* className() const override { return "ZTHomeDockView"; }

    // Gives the topic to the buttons and lays the dock out for it.
    void setTopicEntity(std::shared_ptr<ZTTopicEntity> topic);
    const std::shared_ptr<ZTTopicEntity>& topicEntity() const { return topicEntity_; }
    void setGroupEntity(std::shared_ptr<ZTBaseGroupEntity> group) { groupEntity_ = std::move(group); }
    const std::shared_ptr<ZTBaseGroupEntity>& groupEntity() const { return groupEntity_; }

    // Lays the buttons out again to end at the width.
    void resetFrame(float width);
    void hiddenLine();
    void showManager();
    float baseWidth() const { return base_width_; }

    const std::shared_ptr<ui::ImageView>& lineView() const { return lineView_; }
    const std::shared_ptr<ui::Label>& nickLabel() const { return nickLabel_; }
    const std::shared_ptr<ui::Label>& latestPostTimeLabel() const { return latestPostTimeLabel_; }
    const std::shared_ptr<ZTPostBtn>& postBtn() const { return postBtn_; }
    const std::shared_ptr<ZTLikeBtn>& likeBtn() const { return likeBtn_; }
    const std::shared_ptr<ZTManagerBtn>& managerBtn() const { return managerBtn_; }

private:
    void layoutButtons();

    std::shared_ptr<ui::ImageView> lineView_;
    std::shared_ptr<ui::Label> nickLabel_;
    std::shared_ptr<ui::Label> latestPostTimeLabel_;
    std::shared_ptr<ZTPostBtn> postBtn_;
    std::shared_ptr<ZTLikeBtn> likeBtn_;
    std::shared_ptr<ZTManagerBtn> managerBtn_;
    float base_width_ = 0;
    std::shared_ptr<ZTTopicEntity> topicEntity_;
    std::shared_ptr<ZTBaseGroupEntity> groupEntity_;
};
