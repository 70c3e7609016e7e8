#pragma once

#include "app/shell/BaseViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/IndexPath.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ui {
class Label;
}

struct ZTBaseGroupEntity;
struct ZTTopicEntity;
class ZTMyGroupDetailView;

// A group's page: the header row of the group, its pinned topics and its
// topics newest reply first, ten a page, with the compose button in the bar.
// Opened with the group's record or only its id; the list is made once the
// group's info has arrived. While the page lives it follows topics written
// in this group, removed topics, pin changes (a new list) and likes.
class ZTMyGroupDetailVC : public BaseViewController {
public:
    static constexpr std::string_view kClassName = "ZTMyGroupDetailVC";
    static constexpr std::string_view kComposeImage = "iquor_edit";
    static constexpr std::string_view kBackgroundColor = "ebebeb";
    static constexpr std::string_view kSort = "latest_post_time_desc";
    static constexpr int kPageSize = 10;
    static constexpr double kComposeSpace = -10;
    // Shown when the service answers without the group and nothing is shown yet.
    static constexpr std::string_view kMissingGroupText = "该小组不存在";

    ZTMyGroupDetailVC();
    ~ZTMyGroupDetailVC() override;
    const char* className() const override { return "ZTMyGroupDetailVC"; }

    // One of the two, before the page is pushed.
    void setGroup(std::shared_ptr<ZTBaseGroupEntity> group);
    void setGroup_id(std::string groupId);
    const std::shared_ptr<ZTBaseGroupEntity>& group() const { return group_; }
    const std::string& group_id() const { return groupId_; }
    // The group's id: the record's, else the one given.
    std::string groupID() const;

    const std::shared_ptr<ZTMyGroupDetailView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::Label>& missingLabel() const { return missingLabel_; }

    void createUI() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void loadGroup();
    void refreshTopics();
    void loadMoreTopics();
    void rightBtnClick();

private:
    void showGroup(const std::shared_ptr<ZTBaseGroupEntity>& group);
    void showMissingGroup();
    void hideLoading();
    void endRefreshing();
    void rowTapped(const ui::IndexPath& indexPath);
    void observeTopics();
    bool isOfThisGroup(const ZTTopicEntity& topic) const;
    void addTopic(const std::shared_ptr<ZTTopicEntity>& topic);
    void removeTopic(const std::string& topicId);
    void likeChanged(const std::shared_ptr<ZTTopicEntity>& topic);

    std::shared_ptr<ZTBaseGroupEntity> group_;
    std::string groupId_;
    std::shared_ptr<ZTMyGroupDetailView> tableView_;
    std::shared_ptr<ui::Label> missingLabel_;
    // Raised by every new list and every refresh; older pages are dropped.
    std::uint64_t generation_ = 0;
    // The loading message of the group's info is up.
    bool loading_ = false;
    fnd::Observer addObserver_;
    fnd::Observer removeObserver_;
    fnd::Observer resetObserver_;
    fnd::Observer likeObserver_;
};
