#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/ui/TabBarController.h"

#include <memory>

// The four tabs (hot topics, community, store, messages) under the side-menu
// container, each screen made by name through the screen registry, with the
// unread poll: while the member has unread messages a red dot sits on the
// messages tab; choosing that tab then opens the messages page, reloads it
// (MessagesTab), removes the dot and marks everything read.
class TabBarViewController : public ui::TabBarController {
public:
    static constexpr double kPollInterval = 360;
    static constexpr int kMessagesIndex = 3;

    TabBarViewController() = default;
    ~TabBarViewController() override;
    const char* className() const override { return "TabBarViewController"; }

    void viewDidLoad() override;
    void configurationTabBarController();
    // One unread-messages request.
    void getMessageStatus();
    void tabBarDidSelectItem(ui::TabBar& tabBar, ui::TabBarItem& item) override;
    void setAllMessageToRead();

    bool redPointIsShow() const { return redPointIsShow_; }
    void setRedPointIsShow(bool show) { redPointIsShow_ = show; }
    // The messages tab's screen.
    const std::shared_ptr<ui::ViewController>& noticeVC() const { return noticeVC_; }

private:
    std::shared_ptr<ui::ViewController> noticeVC_;
    bool redPointIsShow_ = false;
    std::shared_ptr<fnd::Timer> pollTimer_;
};
