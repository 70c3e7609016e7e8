#pragma once

#include "platform/ui/Geometry.h"

#include <memory>
#include <string>
#include <string_view>

struct ZTAddressEntity;

// The layout and state of one row of the address list: name, phone and the
// mark "默认" on one line (the name narrowed when they would leave less than
// 60 points of the screen free), the region text and street below, the check
// mark of the chosen address, and in the editing layout a rule, the buttons
// "设为默认", "编辑" and "删除" and a second rule.
class ZTAddressListCellFrame {
public:
    static constexpr std::string_view kDefaultText = "默认";
    static constexpr std::string_view kSelectedImage = "zt_address_selected";
    static constexpr double kNameFontSize = 16;
    static constexpr double kMarkFontSize = 14;
    static constexpr double kAddressFontSize = 14;
    static constexpr double kMargin = 6;
    static constexpr double kTop = 10;
    static constexpr double kSpacing = 20;
    // What name, phone and mark leave free of the screen's width.
    static constexpr double kFreeWidth = 60;
    static constexpr double kButtonHeight = 35;

    const std::shared_ptr<ZTAddressEntity>& address() const { return address_; }
    // Keeps the address and lays the row out in the editing layout; isEditing stays.
    void setAddress(std::shared_ptr<ZTAddressEntity> address);
    // The editing layout, isEditing yes.
    ZTAddressListCellFrame& setEditBegin();
    // The plain layout (the bottom rule only), isEditing no.
    ZTAddressListCellFrame& setEditEnd();

    // The region text of the address's codes; set before the address.
    std::string showAddress;
    bool isSelected = false;
    bool isEditing() const { return isEditing_; }

    ui::Rect nameLabelFrame;
    ui::Rect phoneLabelFrame;
    ui::Rect signLabelFrame;
    ui::Rect addressLabelFrame;
    ui::Rect signViewFrame;
    ui::Rect firstLineFrame;
    ui::Rect secondLineFrame;
    ui::Rect defaultButtonFrame;
    ui::Rect editButtonFrame;
    ui::Rect deleteButtonFrame;
    float cellHeight = 0;

private:
    // The lines, the check mark and the plain height.
    void layoutContent();
    void layoutEditing();
    void layoutPlain();

    std::shared_ptr<ZTAddressEntity> address_;
    bool isEditing_ = false;
};
