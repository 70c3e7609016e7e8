#pragma once

#include "platform/ui/ListControllers.h"

#include <array>
#include <memory>
#include <string_view>

// The gender list of the profile: three rows, each sending its gender as the
// member's profile edit; an accepted edit pops the list.
class ZTGenderViewController : public ui::TableViewController {
public:
    static constexpr std::string_view kTitle = "性别";
    static constexpr std::string_view kCellIdentifier = "identifier";
    static constexpr std::array<std::string_view, 3> kGenders{"m", "f", "i"};

    ZTGenderViewController();
    const char* className() const override { return "ZTGenderViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForFooter(ui::TableView&, int section) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
};
