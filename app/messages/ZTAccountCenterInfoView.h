#pragma once

// The personal centre's info block on the cover: the nickname, "LV" with the
// level and grade name run together beside the progress to the next level,
// and the introduction on one line, all in white.

#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {
class Label;
class ProgressView;
} // namespace ui

struct ZTAccountEntity;

class ZTAccountCenterInfoView : public ui::View {
public:
    static constexpr ui::Rect kNickFrame{0, 4, 200, 20};
    static constexpr double kNickFontSize = 16; // bold
    static constexpr ui::Rect kLevelFrame{0, 26, 90, 14};
    static constexpr double kLevelFontSize = 12;
    static constexpr ui::Rect kLevelBarFrame{94, 32, 100, 2};
    static constexpr double kTrackAlpha = 0.3;
    static constexpr ui::Rect kIntroFrame{0, 44, 200, 14};
    static constexpr double kIntroFontSize = 11;
    static constexpr double kIntroAlpha = 0.8;

    explicit ZTAccountCenterInfoView(const ui::Rect& frame);
    static std::shared_ptr<ZTAccountCenterInfoView> accountCenterInfoViewWithFrame(const ui::Rect& frame);
    const char* className() const override { return "ZTAccountCenterInfoView"; }

    // Keeps the record and fills the block from it.
    void setAccount(std::shared_ptr<ZTAccountEntity> account);
    const std::shared_ptr<ZTAccountEntity>& account() const { return account_; }
    // "LV", the level, then the grade's name; "LV0" without a grade.
    static std::string levelText(const ZTAccountEntity& account);

    const std::shared_ptr<ui::Label>& nickLB() const { return nickLB_; }
    const std::shared_ptr<ui::Label>& lvLB() const { return lvLB_; }
    const std::shared_ptr<ui::Label>& introLB() const { return introLB_; }
    const std::shared_ptr<ui::ProgressView>& levelView() const { return levelView_; }

private:
    std::shared_ptr<ui::Label> nickLB_;
    std::shared_ptr<ui::Label> lvLB_;
    std::shared_ptr<ui::Label> introLB_;
    std::shared_ptr<ui::ProgressView> levelView_;
    std::shared_ptr<ZTAccountEntity> account_;
};
