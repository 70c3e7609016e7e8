#include "app/community/detail/ZTFloorMoreBtn.h"

#include "app/shell/kit/ZTCommonMethod.h"

std::shared_ptr<ZTFloorMoreBtn> ZTFloorMoreBtn::floorMoreBtn()
{
    auto button = std::make_shared<ZTFloorMoreBtn>(ui::ButtonType::Custom);
    // The pressed picture replaces the plain one at once, as it always has.
    button->setImage(ZTCommonMethod::imageNamed("zt_home_detail_floor_opera"), ui::ControlState::Normal);
    button->setImage(ZTCommonMethod::imageNamed("zt_home_detail_floor_opera_s"), ui::ControlState::Normal);
    button->addTarget(button, &ZTFloorMoreBtn::floorMoreClick, ui::ControlEvent::TouchUpInside);
    return button;
}
