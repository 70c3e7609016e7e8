#pragma once

// The topic composer. Until it is built it keeps the group it was opened for
// and shows it ("ZTCreateTopicVC: 301").

#include "app/shell/Storyboards.h"

#include <string>
#include <string_view>

class ZTCreateTopicVC : public PlaceholderScreen {
public:
    static constexpr std::string_view kClassName = "ZTCreateTopicVC";
    // Posted with the created topic (a std::shared_ptr<ZTTopicEntity>) as object.
    static constexpr std::string_view kAddTopicSuccessNotification = "AddTopicSuccess";

    ZTCreateTopicVC();
    const char* className() const override { return "ZTCreateTopicVC"; }

    void setGroupID(std::string groupID);
    const std::string& groupID() const { return groupID_; }

private:
    std::string groupID_;
};
