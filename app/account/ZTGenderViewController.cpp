/*
 * Shows one row for each entry of kGenders and saves the one that is tapped. The same array gives
 * the row count, the row texts and the value sent, so a row's index must mean the same entry in
 * all three. After the reply the shared gBindedUser takes over the edit and the screen is popped.
 */
#include "app/account/ZTGenderViewController.h"

#include "app/account/BindedUser.h"
#include "app/account/ZTAccountInfoViewController.h"
#include "app/service/client/ZTUserClient.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/JsonFull.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include <string>

ZTGenderViewController::ZTGenderViewController() = default;

void ZTGenderViewController::viewDidLoad()
{
    ui::TableViewController::viewDidLoad();
    setTitle(std::string(kTitle));
    // The class has to be registered under the same identifier that cellForRow dequeues with, and
    // before the first row is asked for.
    tableView()->registerCellClass<ui::TableViewCell>(std::string(kCellIdentifier));
}

void ZTGenderViewController::viewWillAppear(bool animated)
{
    ui::TableViewController::viewWillAppear(animated);
    ZTAccountInfoViewController::showStackBar(*this);
}

int ZTGenderViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(kGenders.size()); }

std::shared_ptr<ui::TableViewCell> ZTGenderViewController::cellForRow(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCell(std::string(kCellIdentifier), indexPath);
    if (!cell)
        return nullptr;
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    // The remainder keeps the index inside the array and leaves valid rows unchanged. With two
    // entries, row 3 would read entry 3 % 2 = 1.
    const auto gender = kGenders[static_cast<std::size_t>(indexPath.row) % kGenders.size()];
    // The row shows the text for the stored value, from the same function the account screen
    // offers. A value without a text leaves the label empty.
    cell->textLabel()->setText(ZTAccountInfoViewController::getGenderText(std::string(gender)).value_or(""));
    return cell;
}

std::shared_ptr<ui::View> ZTGenderViewController::viewForHeader(ui::TableView&, int)
{
    auto view = ui::View::make();
    view->setBackgroundColor(ui::Color::clear());
    return view;
}

std::shared_ptr<ui::View> ZTGenderViewController::viewForFooter(ui::TableView&, int)
{
    auto view = ui::View::make();
    view->setBackgroundColor(ui::Color::clear());
    return view;
}

void ZTGenderViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    // A row out of range is refused here and not wrapped as in cellForRow, because the choice is
    // about to be saved.
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(kGenders.size()))
        return;
    // An owned copy is made because the reply callback captures it and runs after this method has
    // returned.
    const std::string gender(kGenders[static_cast<std::size_t>(indexPath.row)]);
    std::weak_ptr<ZTGenderViewController> weak = sharedAs<ZTGenderViewController>();
    ZTUserClient::requestForChangeUserInfo(
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, gender,
        [weak, gender](net::JsonValue reply) {
            const fnd::Json sent(gender);
            // The shared record is updated before the screen is looked up, so the edit is handed
            // over even if the screen has gone. The pointer to sent is valid only until this
            // callback ends.
            gBindedUser.adoptEdit(reply.get(), "gender", &sent);
            if (auto self = weak.lock())
                if (auto nav = self->navigationController())
                    nav->popViewController(true);
        },
        [](const fnd::Error&) {});
}
