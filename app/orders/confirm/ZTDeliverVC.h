#pragma once

#include "app/shell/BaseViewController.h"

#include "platform/ui/TableView.h"

#include <memory>
#include <string_view>
#include <vector>

class ZTDeliverCellFrame;
struct ZTDeliverEntity;

// "选择配送方式": the delivery options of the last price preview, the current
// one ticked (every option of its type). Choosing another type posts
// "selectDeliverSuccess" with the option; any choice closes the screen.
class ZTDeliverVC : public BaseViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr std::string_view kClassName = "ZTDeliverVC";
    static constexpr std::string_view kTitle = "选择配送方式";
    // Posted with the chosen option (std::shared_ptr<ZTDeliverEntity>) when its type differs.
    static constexpr std::string_view kSelectDeliverSuccessNotification = "selectDeliverSuccess";
    // The table starts this far down: 10 points under the bar.
    static constexpr double kTableTop = 74;

    using Delivers = std::vector<std::shared_ptr<ZTDeliverEntity>>;

    ZTDeliverVC();
    ~ZTDeliverVC() override;
    const char* className() const override { return "ZTDeliverVC"; }

    // ---- set by the opener before the push
    void setDelivers(Delivers delivers) { delivers_ = std::move(delivers); }
    const Delivers& delivers() const { return delivers_; }
    void setSelect_deliver_type(int type) { select_deliver_type_ = type; }
    int select_deliver_type() const { return select_deliver_type_; }

    void createUI() override;

    const std::vector<std::shared_ptr<ZTDeliverCellFrame>>& deliverFrames() const { return deliverFrames_; }
    std::shared_ptr<ui::TableView> tableView() const { return tableView_.lock(); }

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) override;

private:
    Delivers delivers_;
    int select_deliver_type_ = 0;
    std::vector<std::shared_ptr<ZTDeliverCellFrame>> deliverFrames_;
    std::weak_ptr<ui::TableView> tableView_;
};

void registerDeliverScreen();
