#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string_view>
#include <vector>

class ZTTopicReportItem;
struct ZTAdEntity;
namespace ui {
class Button;
class Label;
class ViewController;
} // namespace ui

// The recommended experience reports: "帕友推荐" with "更多" (the report
// group's page) and the first two reports side by side (each opens its
// topic). The list and the parent screen are not kept alive by the view.
class ZTStoreCellPavixRecom : public ui::View {
public:
    using Recommonds = std::vector<std::shared_ptr<ZTAdEntity>>;
    static constexpr std::string_view kTitle = "帕友推荐";
    static constexpr std::string_view kMoreTitle = "更多";
    static constexpr std::string_view kMoreIcon = "zt_store_more_icon";
    // The user default naming the group of experience reports.
    static constexpr std::string_view kReportGroupKey = "GoodsReportGroupID";

    explicit ZTStoreCellPavixRecom(const ui::Rect& frame = {});
    static std::shared_ptr<ZTStoreCellPavixRecom> make(const ui::Rect& frame);
    const char* className() const override { return "ZTStoreCellPavixRecom"; }

    // Keeps the list and fills the items from its first two entries.
    void setRecommonds(std::weak_ptr<const Recommonds> recommonds);
    std::shared_ptr<const Recommonds> recommonds() const { return recommonds_.lock(); }
    void setParentVC(const std::shared_ptr<ui::ViewController>& parent) { parentVC_ = parent; }
    std::shared_ptr<ui::ViewController> parentVC() const { return parentVC_.lock(); }

    // "更多": the group of the user default, else the first report's group.
    void showMoreReports(ui::Button& button);
    // A tap on an item: its topic in the detail.
    void showTopicOf(const ZTTopicReportItem& item);

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& morebutton() const { return morebutton_; }
    const std::shared_ptr<ZTTopicReportItem>& leftItem() const { return leftItem_; }
    const std::shared_ptr<ZTTopicReportItem>& rightItem() const { return rightItem_; }

private:
    std::weak_ptr<const Recommonds> recommonds_;
    std::weak_ptr<ui::ViewController> parentVC_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> morebutton_;
    std::shared_ptr<ZTTopicReportItem> leftItem_;
    std::shared_ptr<ZTTopicReportItem> rightItem_;
};
