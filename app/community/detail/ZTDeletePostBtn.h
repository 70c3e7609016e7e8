#pragma once

#include "app/shell/views/NoHighlightButton.h"

#include <memory>
#include <string>

class ZTDeletePostBtnDelegate {
public:
    virtual ~ZTDeletePostBtnDelegate() = default;
    virtual void deletePostBtnClick() {}
};

// A floor's delete button, which no screen creates: a touch deletes the floor
// and, once the server accepted, tells its delegate.
class ZTDeletePostBtn : public NoHighlightButton {
public:
    using NoHighlightButton::NoHighlightButton;
    static std::shared_ptr<ZTDeletePostBtn> deletePostBtn();
    const char* className() const override { return "ZTDeletePostBtn"; }

    void deletePost();
    std::string postid;
    std::weak_ptr<ZTDeletePostBtnDelegate> delegate;
};
