#pragma once

#include "app/shell/views/NoHighlightButton.h"

#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// One row of the topic's more menu; it tells its target which action it stands for.
class navigationmoreBTN : public NoHighlightButton {
public:
    static constexpr std::string_view kTitleColor = "3c3c3c";
    static constexpr std::string_view kHighlightColor = "fafafa";
    static constexpr double kTitleFontSize = 13;
    static constexpr double kImageLeftInset = -40;

    using NoHighlightButton::NoHighlightButton;
    const char* className() const override { return "navigationmoreBTN"; }
    static std::shared_ptr<navigationmoreBTN> navigationmorebtn();

    std::int32_t moreType() const { return moreType_; }
    void setMoreType(std::int32_t type) { moreType_ = type; }

private:
    std::int32_t moreType_ = 0;
};

// The menu the topic's more button drops over the screen: a rounded panel at
// the top right with four rows, hot order (2), reverse or normal order (3),
// jump to a floor (4) and report (5). It covers the application frame and
// is transparent outside its panel.
class ZTNavigationMore : public ui::View {
public:
    static constexpr int kHot = 2;
    static constexpr int kOrder = 3;
    static constexpr int kJump = 4;
    static constexpr int kReport = 5;
    static constexpr std::string_view kReverseTitle = "倒序";
    static constexpr std::string_view kNormalTitle = "正序";
    static constexpr std::string_view kBackgroundImage = "zt_navigation_more";
    static constexpr double kBackgroundAlpha = 0.9;

    struct Item {
        std::string_view normal;
        std::string_view selected;
        std::string_view title;
        int position;
    };
    static const std::vector<Item>& items();

    using ui::View::View;
    const char* className() const override { return "ZTNavigationMore"; }
    static std::shared_ptr<ZTNavigationMore> navigationmore();

    // Every row sends `method` to `target` on touch-up-inside; adding the
    // same pair again changes nothing.
    template <class T>
    void addTarget(const std::shared_ptr<T>& target, void (T::*method)(navigationmoreBTN&))
    {
        for (const auto& row : rows_)
            row->addTarget(target, method, ui::ControlEvent::TouchUpInside);
    }
    // The rows of that action selected or not; the order row also reads
    // "正序" while selected and "倒序" otherwise.
    void setSelectedForMoreType(int type, bool select);

    const std::vector<std::shared_ptr<navigationmoreBTN>>& rows() const { return rows_; }
    std::shared_ptr<navigationmoreBTN> row(int type) const;
    const std::shared_ptr<ui::ImageView>& backgroundView() const { return backgroundView_; }

private:
    void build();

    std::shared_ptr<ui::ImageView> backgroundView_;
    std::vector<std::shared_ptr<navigationmoreBTN>> rows_;
};
