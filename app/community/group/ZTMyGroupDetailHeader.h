#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string_view>

namespace ui {
class Button;
class ImageView;
class Label;
class View;
} // namespace ui

struct ZTBaseGroupEntity;

// The first row of a group's page: the group's logo, its title with the
// topic count bottom-aligned at its right, and its wrapping introduction, on
// a white band whose bottom line shows only above pinned rows. The join/exit
// button is made but never shown.
class ZTMyGroupDetailHeader : public ui::TableViewCell {
public:
    static constexpr std::string_view kReuseIdentifier = "groupDetailHeaderId";
    static constexpr std::string_view kLogoPlaceholder = "column_group_headImg";
    static constexpr std::string_view kJoinImage = "icon_join_group";
    static constexpr std::string_view kJoinSelectedImage = "icon_join_group_selected";
    static constexpr std::string_view kExitImage = "icon_exit_group";
    static constexpr std::string_view kExitSelectedImage = "icon_exit_group_selected";
    static constexpr std::string_view kLineColor = "f0f0f0";
    static constexpr double kTitleFontSize = 17;
    static constexpr double kTextFontSize = 12;

    ZTMyGroupDetailHeader(ui::TableViewCellStyle style, std::string reuseIdentifier);
    const char* className() const override { return "ZTMyGroupDetailHeader"; }

    // m and s of the layout: 12 and 70 of a 640-point-high screen.
    static float margin();
    static float logoSide();

    void setGroup(const std::shared_ptr<ZTBaseGroupEntity>& group);
    const std::shared_ptr<ZTBaseGroupEntity>& group() const { return group_; }
    void hiddenLine(bool hidden);

    const std::shared_ptr<ui::View>& baseView() const { return baseView_; }
    const std::shared_ptr<ui::ImageView>& headerImageView() const { return headerImageView_; }
    const std::shared_ptr<ui::Label>& titleLb() const { return titleLb_; }
    const std::shared_ptr<ui::Label>& topCountLb() const { return topCountLb_; }
    const std::shared_ptr<ui::Label>& memberCountLb() const { return memberCountLb_; }
    const std::shared_ptr<ui::Button>& operBtn() const { return operBtn_; }
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }

private:
    void operAction();
    // Both do nothing: the button is never shown.
    void joinGroup() {}
    void exitGroup() {}

    std::shared_ptr<ui::View> baseView_;
    std::shared_ptr<ui::ImageView> headerImageView_;
    std::shared_ptr<ui::Label> titleLb_;
    std::shared_ptr<ui::Label> topCountLb_;
    std::shared_ptr<ui::Label> memberCountLb_;
    std::shared_ptr<ui::Button> operBtn_;
    std::shared_ptr<ui::View> lineView_;
    std::shared_ptr<ZTBaseGroupEntity> group_;
};
