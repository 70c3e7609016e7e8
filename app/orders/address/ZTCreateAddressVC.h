#pragma once

#include "app/orders/address/ZTRegions.h"
#include "app/shell/BaseViewController.h"

#include "platform/ui/PickerView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace ui {
class Label;
class TapGestureRecognizer;
} // namespace ui

class ZTAddresField;
class ZTProvinceShow;
struct ZTAddressEntity;

// Creates a delivery address, or edits the one given by setAddress: the
// consignee, the mobile number, the region chosen in a three-column picker
// that slides up from the bottom, and the street. "完成" checks the inputs in
// order and stops at the first failure with a toast; otherwise it sends one
// request, and after success posts "CreateAddressSuccess" (the server's new
// record) or "EditAddress" (the edited record, changed in place) and goes back.
//
// The region choice is `chooseCodes` (province, city, district, as JSON
// values); the picker's columns and the region field follow it.
class ZTCreateAddressVC : public BaseViewController,
                         public ui::PickerViewDataSource,
                         public ui::PickerViewDelegate,
                         public ui::TextFieldDelegate,
                         public ui::TextViewDelegate {
public:
    static constexpr std::string_view kClassName = "ZTCreateAddressVC";
    static constexpr std::string_view kCreateTitle = "新建收货人信息";
    static constexpr std::string_view kEditTitle = "编辑收货人信息";
    static constexpr std::string_view kDoneTitle = "完成";
    // Posted with the new address (shared_ptr<ZTAddressEntity>) as the server returned it.
    static constexpr std::string_view kCreateAddressSuccessNotification = "CreateAddressSuccess";
    // Posted with the edited address record (shared_ptr<ZTAddressEntity>).
    static constexpr std::string_view kEditAddressNotification = "EditAddress";
    static constexpr std::string_view kNoRegionText = "请选择";
    static constexpr std::string_view kNameColor = "aeaeae";
    static constexpr std::string_view kTextColor = "333333";
    static constexpr double kFirstInputY = 74;
    static constexpr double kInputHeight = 40;
    static constexpr double kGap = 1;
    static constexpr double kFontSize = 14;
    static constexpr double kDetailHeight = 80;
    static constexpr double kPickerRowHeight = 20;
    static constexpr double kPickerFontSize = 16;
    static constexpr std::size_t kMaxPhoneLength = 11;
    static constexpr std::size_t kMaxConsigneeLength = 11;

    ZTCreateAddressVC();
    ~ZTCreateAddressVC() override;
    const char* className() const override { return "ZTCreateAddressVC"; }

    // Edit mode: the address, not kept alive (its list owns it).
    void setAddress(const std::shared_ptr<ZTAddressEntity>& address)
    {
        address_ = address;
        isEdit_ = address != nullptr;
    }
    std::shared_ptr<ZTAddressEntity> address() const { return address_.lock(); }
    bool isEditMode() const { return isEdit_; }

    void createUI() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The region text of the choice from the picker's current columns (the
    // last entry of each with the code), or "请选择" for an empty choice.
    std::string reSetProvinceText() const;
    // The second and third columns from the choice; with `reset` the lower
    // codes become the first entries of the new columns.
    void setComponentsContent(bool reset);
    // Another city: its districts, the first of them chosen.
    void resetLastComponentsContent();
    void showProvinceChoose();
    void completeMethod();
    // Every input gives up the keyboard.
    void resignEdit();
    // The name weight: (non-zero bytes of the UTF-16 text + 1) / 2.
    static std::size_t convertToByte(std::string_view text);

    const ZTRegions::Entries& showCities() const { return showCities_; }
    const ZTRegions::Entries& chooseCodes() const { return chooseCodes_; }
    const ZTRegions::Entries& secondComponents() const { return secondComponents_; }
    const ZTRegions::Entries& thirdComponents() const { return thirdComponents_; }
    const std::shared_ptr<ZTAddresField>& consigneeField() const { return consigneeField_; }
    const std::shared_ptr<ZTAddresField>& phoneField() const { return phoneField_; }
    const std::shared_ptr<ZTAddresField>& provinceField() const { return provinceField_; }
    const std::shared_ptr<ui::View>& provinceTapView() const { return provinceTapView_; }
    const std::shared_ptr<ui::Label>& detailLabel() const { return detailLabel_; }
    const std::shared_ptr<ui::TextView>& addressView() const { return addressView_; }
    const std::shared_ptr<ui::PickerView>& provincePicker() const { return provincePicker_; }
    const std::shared_ptr<ZTProvinceShow>& provinceShow() const { return provinceShow_; }
    bool lastStatus() const { return lastStatus_; }

    // Picker
    int numberOfComponents(ui::PickerView&) override { return 3; }
    int numberOfRows(ui::PickerView&, int component) override;
    std::shared_ptr<ui::View> viewForRow(ui::PickerView&, int row, int component,
                                         const std::shared_ptr<ui::View>& reusing) override;
    void didSelectRow(ui::PickerView&, int row, int component) override;
    // Text field and view
    bool textFieldShouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                         const std::string& replacement) override;

private:
    void createInputs();
    std::shared_ptr<ZTAddresField> makeField(double y, std::string_view name);
    void allocComponentSelect();
    // The entries of a picker column.
    const ZTRegions::Entries& column(int component) const;
    // A choice in a column below the codes held: the codes of the rows
    // selected up to it, then the lower levels from their first entries.
    void chooseThrough(int component);
    // The first check that fails, as its toast; none when all pass.
    std::optional<std::string_view> firstFailure() const;
    void submit();
    void createFinished(const std::shared_ptr<ZTAddressEntity>& address);
    void editFinished(const std::string& consignee, const std::string& mobile, const std::string& detailed);
    void finishWithToast(std::string_view text);
    void tapProvince(ui::TapGestureRecognizer&) { showProvinceChoose(); }

    std::weak_ptr<ZTAddressEntity> address_;
    bool isEdit_ = false;
    ZTRegions::Entries showCities_;
    ZTRegions::Entries chooseCodes_;
    ZTRegions::Entries secondComponents_;
    ZTRegions::Entries thirdComponents_;
    std::shared_ptr<ZTAddresField> consigneeField_;
    std::shared_ptr<ZTAddresField> phoneField_;
    std::shared_ptr<ZTAddresField> provinceField_;
    std::shared_ptr<ui::View> provinceTapView_;
    std::shared_ptr<ui::Label> detailLabel_;
    std::shared_ptr<ui::TextView> addressView_;
    std::shared_ptr<ui::PickerView> provincePicker_;
    std::shared_ptr<ZTProvinceShow> provinceShow_;
    bool lastStatus_ = true;
};
