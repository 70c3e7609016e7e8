#pragma once

// The member's delivery addresses, opened to manage them or to choose one for
// an order or a prize. Until the screen itself is built it keeps what it was
// handed and shows it ("ZTAddressListVC: 选择, a301").

#include "app/shell/Storyboards.h"

#include <memory>
#include <string_view>

struct ZTAddressEntity;

class ZTAddressListVC : public PlaceholderScreen {
public:
    static constexpr std::string_view kClassName = "ZTAddressListVC";
    // Posted when the chosen address changes (another one tapped, the chosen
    // one edited) with the address (std::shared_ptr<ZTAddressEntity>) as
    // object; with no object when the chosen one was deleted.
    static constexpr std::string_view kSelectAddressNotification = "selectAddress";

    ZTAddressListVC();
    const char* className() const override { return "ZTAddressListVC"; }

    // Yes to manage the addresses, no to choose one.
    void setIsShowEditing(bool isShowEditing);
    bool isShowEditing() const { return isShowEditing_; }
    // The address chosen so far, none when there is none.
    void setSelectAddress(std::shared_ptr<ZTAddressEntity> address);
    const std::shared_ptr<ZTAddressEntity>& selectAddress() const { return selectAddress_; }

private:
    void showValues();

    bool isShowEditing_ = false;
    std::shared_ptr<ZTAddressEntity> selectAddress_;
};

void registerAddressListScreen();
