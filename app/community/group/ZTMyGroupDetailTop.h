#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>
#include <string_view>

namespace ui {
class Label;
class View;
} // namespace ui

// A pinned topic of a group's page: one line "置顶：<title>" with the prefix
// in orange on a white band, lighter while touched.
class ZTMyGroupDetailTop : public ui::TableViewCell {
public:
    static constexpr std::string_view kReuseIdentifier = "groupDetailTopId";
    static constexpr std::string_view kPrefix = "置顶：";
    static constexpr std::string_view kTextColor = "3c3c3c";
    static constexpr std::string_view kPrefixColor = "f7943d";
    static constexpr std::string_view kHighlightColor = "fafafa";
    static constexpr std::string_view kLineColor = "f0f0f0";
    static constexpr double kFontSize = 12;
    static constexpr double kLineHeight = 0.5;

    ZTMyGroupDetailTop(ui::TableViewCellStyle style, std::string reuseIdentifier);
    const char* className() const override { return "ZTMyGroupDetailTop"; }

    // The band's height: 30 of a 360-point-wide screen.
    static double bandHeight();

    void setTopicTitle(const std::string& title);
    // Shows the bottom line (the last pinned row)...
    void setShadowForCell();
    // ...or hides it (every other pinned row).
    void hiddenShadowForCell();
    void setHighlighted(bool highlighted, bool animated) override;

    const std::shared_ptr<ui::Label>& topTitleLb() const { return topTitleLb_; }
    const std::shared_ptr<ui::View>& signView() const { return signView_; }
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }
    const std::shared_ptr<ui::View>& baseView() const { return baseView_; }

private:
    std::shared_ptr<ui::Label> topTitleLb_;
    std::shared_ptr<ui::View> signView_;
    std::shared_ptr<ui::View> lineView_;
    std::shared_ptr<ui::View> baseView_;
};
