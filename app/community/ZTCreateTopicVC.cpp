/*
 * Stores the group id, then passes the stored copy on as detail text.
 */
#include "app/community/ZTCreateTopicVC.h"

ZTCreateTopicVC::ZTCreateTopicVC() : PlaceholderScreen(std::string(kClassName)) {}

void ZTCreateTopicVC::setGroupID(std::string groupID)
{
    groupID_ = std::move(groupID);
    setDetail(groupID_);
}
