/*
 * Keeps the group and shows its id and title; a missing field becomes empty text, and a null group
 * clears the detail.
 */
#include "app/community/ZTMyGroupDetailVC.h"

#include "app/service/entity/ZTBaseGroupEntity.h"

ZTMyGroupDetailVC::ZTMyGroupDetailVC() : PlaceholderScreen(std::string(kClassName)) {}

void ZTMyGroupDetailVC::setGroup(std::shared_ptr<ZTBaseGroupEntity> group)
{
    group_ = std::move(group);
    setDetail(group_ ? group_->id.value_or("") + " " + group_->title.value_or("") : std::string());
}
