#pragma once

#include "app/shell/Storyboards.h"

#include <memory>
#include <string_view>

struct ZTTopicEntity;

// The topic detail, declared with the setter its openers call; until its
// floors are built it shows which topic it was handed.
class ZTHomeDetailVC : public PlaceholderScreen {
public:
    static constexpr std::string_view kClassName = "ZTHomeDetailVC";

    ZTHomeDetailVC();
    const char* className() const override { return "ZTHomeDetailVC"; }

    void setTopicEntity(std::shared_ptr<ZTTopicEntity> topic);
    const std::shared_ptr<ZTTopicEntity>& topicEntity() const { return topicEntity_; }

    void createUI() override;
    // "ZTHomeDetailVC: <id> <title>".
    std::string shownText() const;

private:
    std::shared_ptr<ZTTopicEntity> topicEntity_;
};
