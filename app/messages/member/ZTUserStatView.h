#pragma once

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class TapGestureRecognizer;
}

struct ZTAccountEntity;
class NumberLabel;

// The strip of a member's counters: 话题, 回复, 关注 and 粉丝, side by side with
// thin separators. The cells are built once, from the strip's frame at the
// first record; later records change only the numbers.
class ZTUserStatView : public ui::View {
public:
    static constexpr std::string_view kSeparatorColor = "e6e6e6";

    ZTUserStatView();
    explicit ZTUserStatView(const ui::Rect& frame);
    static std::shared_ptr<ZTUserStatView> make(const ui::Rect& frame = {});
    const char* className() const override { return "ZTUserStatView"; }

    const std::vector<std::string>& statLists() const { return statLists_; }
    bool isContentShow() const { return isContentShow_; }

    // Held weakly; set by the header, read by nothing yet.
    std::shared_ptr<ui::ViewController> parentVC() const { return parentVC_.lock(); }
    void setParentVC(const std::shared_ptr<ui::ViewController>& controller) { parentVC_ = controller; }
    // Held weakly. The first one builds the cells.
    std::shared_ptr<ZTAccountEntity> account() const { return account_.lock(); }
    void setAccount(const std::shared_ptr<ZTAccountEntity>& account);

    // The counter of the record's "stat" for a cell's name; 0 for a name it does not know.
    static int number(const ZTAccountEntity* account, const std::string& name);
    // A tap on a cell: recognised, it opens nothing.
    void tapMethod(ui::TapGestureRecognizer& recognizer);
    // The tag of the last cell tapped (-1 before one).
    int tappedTag() const { return tappedTag_; }

private:
    void createContent();

    std::vector<std::string> statLists_;
    bool isContentShow_ = false;
    std::weak_ptr<ui::ViewController> parentVC_;
    std::weak_ptr<ZTAccountEntity> account_;
    int tappedTag_ = -1;
};
