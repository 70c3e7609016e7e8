#pragma once

// What the tab bar asks of the screen on its messages tab, which the
// messages subsystem builds: when the member chooses the tab over the unread
// dot, the member's messages are shown and loaded afresh.
class MessagesTab {
public:
    virtual ~MessagesTab() = default;
    virtual void showMessagesAfresh() = 0;
};
