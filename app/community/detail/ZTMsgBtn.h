#pragma once

#include "app/shell/views/NoHighlightButton.h"

#include <memory>

class ZTReplyBar;

class ZTMsgBtnDelegate {
public:
    virtual ~ZTMsgBtnDelegate() = default;
    virtual void msgBtnClick() {}
};

// A floor's "回复" button, which no screen creates: a touch opens the reply
// bar and hands the bar itself as the view that opened it, then tells its
// delegate.
class ZTMsgBtn : public NoHighlightButton {
public:
    using NoHighlightButton::NoHighlightButton;
    static std::shared_ptr<ZTMsgBtn> msgBtn();
    const char* className() const override { return "ZTMsgBtn"; }

    void msgClick();
    std::weak_ptr<ZTReplyBar> chatToolBar;
    std::weak_ptr<ZTMsgBtnDelegate> delegate;

    // The title look and the picture's room both floor buttons share.
    static void styleTitle(ui::Button& button);
};
