/*
 * Builds the address form, keeps the region choice in step with a three-column picker, and sends
 * the result as a create or an edit request. createUI settles the region codes and columns first,
 * because the inputs it then lays out read them for the region text. A picker tap goes through
 * didSelectRow, which changes the codes, rebuilds the lower columns and rewrites that text. The
 * done button runs the checks and then submit, whose replies come back through weak references,
 * show a toast and, on success, post a notification before the screen goes back.
 */
#include "app/orders/address/ZTCreateAddressVC.h"

#include "app/orders/address/ZTProvinceShow.h"
#include "app/orders/aftersale/ZTAddresField.h"
#include "app/service/client/ZTAddressClient.h"
#include "app/service/client/ZTCommunityReply.h"
#include "app/service/entity/ZTAddressEntity.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/kit/Tools.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/foundation/JsonFull.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Strings.h"
#include "platform/kit/KeyboardManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {

double createAppWidth() { return ui::Screen::main().applicationFrame().width(); }

ui::Color barTitleColor() { return ui::Color::white(167.0 / 255.0, 1); }

// The address's codes as the choice holds them.
ZTRegions::Entries codesOf(const ZTAddressEntity& address)
{
    // A missing or non-array value gives an empty choice, which the rest of the screen reads as
    // "no region chosen".
    const fnd::Json* list = address.city_codes.get();
    if (!list || !list->is_array())
        return {};
    return ZTRegions::Entries(list->begin(), list->end());
}

} // namespace

ZTCreateAddressVC::ZTCreateAddressVC() = default;
ZTCreateAddressVC::~ZTCreateAddressVC() = default;

void ZTCreateAddressVC::createUI()
{
    // Locked once for the whole method, so the record cannot disappear between reading its codes
    // and filling the fields.
    auto address = address_.lock();
    showNavigationBar(std::string(isEdit_ ? kEditTitle : kCreateTitle));

    showCities_ = ZTRegions::loadProvinces();
    // setComponentsContent replaces a column only when it finds the matching code, so columns left
    // from an earlier run have to be emptied here.
    chooseCodes_.clear();
    secondComponents_.clear();
    thirdComponents_.clear();
    if (address && address->city_codes.size() > 0) {
        chooseCodes_ = codesOf(*address);
    } else if (!showCities_.empty()) {
        // A new address starts with the first entry of each level.
        ZTRegions::Entries level = showCities_;
        // Walks down the first branch and stops early where a level has no children: a province
        // with cities whose first city has no districts gives two codes, not three. An edited
        // address without codes takes this path too.
        for (int depth = 0; depth < 3 && !level.empty(); ++depth) {
            chooseCodes_.push_back(ZTRegions::code(level.front()));
            level = ZTRegions::children(level.front());
        }
    }
    // Passing false fills the columns but leaves the codes as they are, so a saved region is not
    // replaced by first entries.
    if (!chooseCodes_.empty())
        setComponentsContent(false);

    auto done = ui::Button::make({0, 0, 60, 40});
    done->setTitle(std::string(kDoneTitle), ui::ControlState::Normal);
    done->setTitleColor(barTitleColor(), ui::ControlState::Normal);
    done->setTitleEdgeInsets({0, 20, 0, 0});
    done->titleLabel()->setFont(ui::Font::systemFont(kFontSize));
    done->setIdentifier("addressDone");
    done->addTarget(sharedAs<ZTCreateAddressVC>(), &ZTCreateAddressVC::completeMethod, ui::ControlEvent::TouchUpInside);
    navigationbar()->setRightItems({ui::BarButtonItem::fixedSpace(-12), ui::BarButtonItem::withCustomView(done)});

    // Has to follow the region setup above, since the region field takes its text from the codes
    // and columns. The saved texts can be set only once the fields exist.
    createInputs();
    if (isEdit_ && address) {
        phoneField_->setText(address->mobile.value_or(""));
        consigneeField_->setText(address->consignee.value_or(""));
        addressView_->setText(address->detailed_address.value_or(""));
    }
}

// Adds the field to the view at once, so views added later, such as the tap view over the region
// row, lie above it.
std::shared_ptr<ZTAddresField> ZTCreateAddressVC::makeField(double y, std::string_view name)
{
    auto field = ZTAddresField::make({0, y, createAppWidth(), kInputHeight});
    field->setBackgroundColor(ui::Color::white());
    field->setFont(ui::Font::systemFont(kFontSize));
    field->setTextColor(ZTCommonMethod::hexColor(kTextColor, 1));
    field->setNameFont(ui::Font::systemFont(kFontSize));
    field->setNameColor(ZTCommonMethod::hexColor(kNameColor, 1));
    field->setFieldName(std::string(name));
    view()->addSubview(field);
    return field;
}

// Stacks the rows downwards from each previous frame: consignee 74 to 114, phone 115 to 155,
// region 156 to 196, and the street from 197 to 277. The one-point gaps show the background as
// separator lines. A changed height or gap moves all the rows below it.
void ZTCreateAddressVC::createInputs()
{
    auto self = sharedAs<ZTCreateAddressVC>();
    const double W = createAppWidth();

    consigneeField_ = makeField(kFirstInputY, "收货人：");
    consigneeField_->setIdentifier("consigneeField");

    phoneField_ = makeField(consigneeField_->frame().maxY() + kGap, "手机号码：");
    phoneField_->setKeyboardType(ui::KeyboardType::NumberPad);
    phoneField_->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(self));
    phoneField_->setIdentifier("phoneField");

    provinceField_ = makeField(phoneField_->frame().maxY() + kGap, "省市区：");
    provinceField_->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(self));
    // Disabled so that the region cannot be typed; its text comes from reSetProvinceText alone.
    provinceField_->setEnabled(false);
    provinceField_->setText(reSetProvinceText());
    provinceField_->setIdentifier("provinceField");

    // A clear view with the same frame takes the tap that the disabled field does not handle, and
    // opens the picker.
    provinceTapView_ = ui::View::make(provinceField_->frame());
    provinceTapView_->setBackgroundColor(ui::Color::clear());
    provinceTapView_->setIdentifier("provinceTap");
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->numberOfTapsRequired = 1;
    tap->numberOfTouchesRequired = 1;
    tap->addTarget(self, &ZTCreateAddressVC::tapProvince);
    provinceTapView_->addGestureRecognizer(tap);
    view()->addSubview(provinceTapView_);

    const ui::Font font = ui::Font::systemFont(kFontSize);
    const std::string detailName = "详细地址：";
    const ui::Size name = NSStringQen::lineSizeWithFont(detailName, font);
    const double top = provinceField_->frame().maxY() + kGap;
    // White backing for the street's name. It is 5 wider than the text and the label starts at x =
    // 5, so both end at the same x, where the text view begins, and the row looks like one piece.
    auto back = ui::View::make({0, top, name.width + 5, kDetailHeight});
    back->setBackgroundColor(ui::Color::white());
    view()->addSubview(back);

    detailLabel_ = ui::Label::make({5, provinceField_->frame().maxY() + 9, name.width, name.height});
    detailLabel_->setText(detailName);
    detailLabel_->setFont(font);
    detailLabel_->setTextColor(ZTCommonMethod::hexColor(kNameColor, 1));
    view()->addSubview(detailLabel_);

    const double left = detailLabel_->frame().maxX();
    addressView_ = ui::TextView::make({left, top, W - left, kDetailHeight});
    addressView_->setBackgroundColor(ui::Color::white());
    addressView_->setFont(font);
    addressView_->setTextColor(ZTCommonMethod::hexColor(kTextColor, 1));
    addressView_->setDelegate(std::static_pointer_cast<ui::TextViewDelegate>(self));
    addressView_->setIdentifier("detailedAddressView");
    view()->addSubview(addressView_);
}

// The keyboard manager is shared by the whole app, so it is switched off only while this screen
// shows. Its state has to be read before setEnable(false); otherwise viewWillDisappear would
// restore "off" for the other screens.
void ZTCreateAddressVC::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    auto& manager = kit::KeyboardManager::shared();
    lastStatus_ = manager.enable();
    manager.setEnable(false);
}

void ZTCreateAddressVC::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    kit::KeyboardManager::shared().setEnable(lastStatus_);
}

// ---- region choice

std::string ZTCreateAddressVC::reSetProvinceText() const
{
    if (chooseCodes_.empty())
        return std::string(kNoRegionText);
    std::string text;
    const std::array<const ZTRegions::Entries*, 3> levels{&showCities_, &secondComponents_, &thirdComponents_};
    // Codes and columns are paired by level, and a code that its column does not contain adds
    // nothing to the text. With two codes the text ends after the city.
    for (std::size_t level = 0; level < levels.size() && level < chooseCodes_.size(); ++level)
        if (auto index = ZTRegions::lastIndexOf(*levels[level], chooseCodes_[level]))
            text += ZTRegions::name((*levels[level])[*index]);
    return text;
}

// Works from the top down, because each column is the children of the entry chosen in the column
// above it.
void ZTCreateAddressVC::setComponentsContent(bool reset)
{
    if (chooseCodes_.empty())
        return;
    if (auto province = ZTRegions::firstIndexOf(showCities_, chooseCodes_[0]))
        secondComponents_ = ZTRegions::children(showCities_[*province]);
    // The district column is derived only from a full choice. An address saved with just a
    // province and a city therefore opens with an empty third column, as createUI cleared it.
    if (chooseCodes_.size() != 3)
        return;
    if (reset) {
        // A level without entries holds no code, nor do the levels below it.
        if (secondComponents_.empty()) {
            chooseCodes_.resize(1);
            return;
        }
        // Has to be set before the lookup below, which finds the districts by this code; the old
        // city code belongs to the previous province.
        chooseCodes_[1] = ZTRegions::code(secondComponents_.front());
    }
    if (auto city = ZTRegions::firstIndexOf(secondComponents_, chooseCodes_[1]))
        thirdComponents_ = ZTRegions::children(secondComponents_[*city]);
    if (reset) {
        if (thirdComponents_.empty()) {
            chooseCodes_.resize(2);
            return;
        }
        chooseCodes_[2] = ZTRegions::code(thirdComponents_.front());
    }
}

// Drops the old district before taking the new one: codes P, C, D become P, C and then P, C,
// followed by the first district of C. A city without districts leaves two codes, and submit then
// sends the city's code.
void ZTCreateAddressVC::resetLastComponentsContent()
{
    if (chooseCodes_.size() < 2)
        return;
    if (auto city = ZTRegions::firstIndexOf(secondComponents_, chooseCodes_[1]))
        thirdComponents_ = ZTRegions::children(secondComponents_[*city]);
    chooseCodes_.resize(2);
    if (!thirdComponents_.empty())
        chooseCodes_.push_back(ZTRegions::code(thirdComponents_.front()));
}

const ZTRegions::Entries& ZTCreateAddressVC::column(int component) const
{
    // Static, because the method returns a reference; a local object would be gone by the time the
    // caller used it.
    static const ZTRegions::Entries none;
    switch (component) {
    case 0:
        return showCities_;
    case 1:
        return secondComponents_;
    case 2:
        return thirdComponents_;
    default:
        return none;
    }
}

// Rebuilds the choice from the rows the picker shows. For an address saved with a province alone,
// a tap on a city calls this with 1: the loop stores the province and city codes, and
// resetLastComponentsContent adds the first district.
void ZTCreateAddressVC::chooseThrough(int component)
{
    chooseCodes_.clear();
    const fnd::Json* chosen = nullptr;
    for (int c = 0; c <= component; ++c) {
        const auto& entries = column(c);
        const int row = provincePicker_ ? provincePicker_->selectedRowInComponent(c) : 0;
        // A column with no valid selected row ends the walk, and the codes gathered so far stay as
        // the choice.
        if (row < 0 || static_cast<std::size_t>(row) >= entries.size())
            return;
        chosen = &entries[static_cast<std::size_t>(row)];
        chooseCodes_.push_back(ZTRegions::code(*chosen));
    }
    if (component == 0) {
        // The pointer refers to an entry of showCities_ here, so replacing the second column does
        // not invalidate it.
        secondComponents_ = ZTRegions::children(*chosen);
        if (secondComponents_.empty())
            return;
        chooseCodes_.push_back(ZTRegions::code(secondComponents_.front()));
    }
    // For component 2 the loop has already stored the district the user picked, so it must not be
    // reset to the first one.
    if (component <= 1)
        resetLastComponentsContent();
}

// A level without a code, or with a code its column lacks, falls back to row 0.
void ZTCreateAddressVC::allocComponentSelect()
{
    for (int c = 0; c < 3; ++c) {
        std::optional<std::size_t> row;
        if (static_cast<std::size_t>(c) < chooseCodes_.size())
            row = ZTRegions::firstIndexOf(column(c), chooseCodes_[static_cast<std::size_t>(c)]);
        provincePicker_->selectRow(static_cast<int>(row.value_or(0)), c, false);
    }
}

void ZTCreateAddressVC::showProvinceChoose()
{
    // The keyboard is dismissed first, so that it does not compete with the picker for the bottom
    // of the screen.
    resignEdit();
    // Built on the first opening and kept, so later openings show the rows as they were left. The
    // reload comes before the selection because the rows must exist to be selected.
    if (!provincePicker_) {
        auto self = sharedAs<ZTCreateAddressVC>();
        provincePicker_ = ui::PickerView::make({0, 0, createAppWidth(), ui::PickerView::kHeight});
        provincePicker_->setDelegate(std::static_pointer_cast<ui::PickerViewDelegate>(self));
        provincePicker_->setDataSource(std::static_pointer_cast<ui::PickerViewDataSource>(self));
        provincePicker_->setShowsSelectionIndicator(true);
        provincePicker_->setIdentifier("provincePicker");
        provincePicker_->reloadAllComponents();
        allocComponentSelect();
        provinceShow_ = ZTProvinceShow::make();
    }
    provinceShow_->setContentView(provincePicker_);
    provinceShow_->show();
}

int ZTCreateAddressVC::numberOfRows(ui::PickerView&, int component)
{
    return static_cast<int>(column(component).size());
}

std::shared_ptr<ui::View> ZTCreateAddressVC::viewForRow(ui::PickerView&, int row, int component,
                                                       const std::shared_ptr<ui::View>&)
{
    const auto& entries = column(component);
    auto label = ui::Label::make({0, 0, createAppWidth() / 3, kPickerRowHeight});
    label->setFont(ui::Font::systemFont(kPickerFontSize));
    label->setTextAlignment(ui::TextAlignment::Center);
    if (row >= 0 && static_cast<std::size_t>(row) < entries.size())
        label->setText(ZTRegions::name(entries[static_cast<std::size_t>(row)]));
    return label;
}

void ZTCreateAddressVC::didSelectRow(ui::PickerView& picker, int row, int component)
{
    // Read before the range check, which works because column returns an empty list for an unknown
    // component.
    const auto& entries = column(component);
    if (component < 0 || component > 2 || row < 0 || static_cast<std::size_t>(row) >= entries.size())
        return;
    const fnd::Json code = ZTRegions::code(entries[static_cast<std::size_t>(row)]);
    const auto level = static_cast<std::size_t>(component);
    // The lower columns go back to row 0 because their codes have just become first entries;
    // without this the wheels and the region text would disagree.
    auto reloadFrom = [&picker](int first) {
        for (int c = first; c < 3; ++c) {
            picker.reloadComponent(c);
            picker.selectRow(0, c, false);
        }
    };
    // The column has no code yet, for instance a city tap while only the province is held, so
    // indexing chooseCodes_ at this level would run past its end.
    if (chooseCodes_.size() <= level) {
        chooseThrough(component);
        reloadFrom(component + 1);
    } else if (component == 0) {
        if (code != chooseCodes_[0])
            chooseCodes_[0] = code;
        setComponentsContent(true);
        reloadFrom(1);
    } else if (component == 1) {
        if (code != chooseCodes_[1])
            chooseCodes_[1] = code;
        resetLastComponentsContent();
        reloadFrom(2);
    } else if (code != chooseCodes_[2]) {
        // Nothing lies below the district, so no column needs rebuilding.
        chooseCodes_[2] = code;
    }
    if (provinceField_)
        provinceField_->setText(reSetProvinceText());
}

// ---- inputs

bool ZTCreateAddressVC::textFieldShouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                                        const std::string& replacement)
{
    if (&field != phoneField_.get())
        return true;
    // Judges the text as it would be after the change, so replacing one digit of a full 11-digit
    // number is allowed while adding a twelfth is refused. Ranges and lengths count UTF-16 units,
    // not bytes.
    const std::string result = fnd::replacingUtf16Range(field.text(), {range.location, range.length}, replacement);
    return fnd::utf16Length(result) <= kMaxPhoneLength;
}

void ZTCreateAddressVC::resignEdit()
{
    // Inputs may still be null before createInputs has run. The region field is left out because
    // it is disabled.
    for (ui::Responder* input : std::initializer_list<ui::Responder*>{consigneeField_.get(), addressView_.get(),
                                                                      phoneField_.get()})
        if (input && input->isFirstResponder())
            input->resignFirstResponder();
}

std::size_t ZTCreateAddressVC::convertToByte(std::string_view text)
{
    std::size_t bytes = 0;
    // An ASCII letter has one non-zero byte and most Chinese characters have two. "abc" gives (3 +
    // 1) / 2 = 2, while "ab" gives (2 + 1) / 2 = 1 after integer division.
    for (const char16_t unit : fnd::toUtf16(text))
        bytes += ((unit & 0xff) != 0) + ((unit >> 8) != 0);
    return (bytes + 1) / 2;
}

// The order decides which message the user sees when several inputs are wrong, so a new check
// belongs where its message should take precedence.
std::optional<std::string_view> ZTCreateAddressVC::firstFailure() const
{
    const std::string consignee = consigneeField_->text();
    const std::string mobile = phoneField_->text();
    const std::string detailed = addressView_->text();
    if (consignee.empty())
        return "请输入收货人姓名！";
    // A single Chinese character such as 李 weighs 1 and is refused, as are one or two Latin
    // letters; 李明 weighs 2 and passes.
    if (convertToByte(consignee) <= 1)
        return "收货人不能少于两个字！";
    // The limit itself is refused, so the longest accepted name has 10 UTF-16 units, whereas the
    // phone field accepts its full limit of 11.
    if (fnd::utf16Length(consignee) >= kMaxConsigneeLength)
        return "收货人姓名过长！";
    if (mobile.empty())
        return "请输入收货人电话！";
    if (!ZTCommonMethod::checkPhoneNumber(mobile))
        return "请输入正确的收货人电话！";
    if (detailed.empty())
        return "请输入收货人地址！";
    // Skipped when the record no longer exists, as there is nothing to compare with. All three
    // texts and the full list of codes must match for the edit to count as unchanged.
    if (auto address = address_.lock(); isEdit_ && address) {
        if (consignee == address->consignee.value_or("") && mobile == address->mobile.value_or("") &&
            detailed == address->detailed_address.value_or("") && chooseCodes_ == codesOf(*address))
            return "您还未修改，请修改之后提交！";
    }
    // No request goes without a region.
    if (chooseCodes_.empty())
        return "请选择省市区！";
    return std::nullopt;
}

void ZTCreateAddressVC::completeMethod()
{
    resignEdit();
    if (auto failure = firstFailure()) {
        Tools::showToastWithMessage(*failure);
        return;
    }
    submit();
}

// Requires a non-empty choice, since it reads the last code; completeMethod ensures this by
// running firstFailure first.
void ZTCreateAddressVC::submit()
{
    const std::string consignee = consigneeField_->text();
    const std::string mobile = phoneField_->text();
    const std::string detailed = addressView_->text();
    // The deepest code stands for the region: the district's when three are held, the city's when
    // there are two.
    const std::string cityCode = ZTRegions::codeText(chooseCodes_.back());
    Tools::showRequestHud();
    // The callbacks hold the screen weakly, so a pending request does not keep it alive, and a
    // reply that arrives after it is gone does not touch it.
    std::weak_ptr<ZTCreateAddressVC> weak = sharedAs<ZTCreateAddressVC>();
    if (isEdit_) {
        const auto address = address_.lock();
        // The success callback carries copies of the texts that were sent, so the record receives
        // those even if the fields have changed by the time the reply arrives.
        ZTAddressClient::requestForEditAddressWithAddressID(
            address ? address->id : std::nullopt, consignee, mobile, cityCode, detailed, false,
            [weak, consignee, mobile, detailed](std::shared_ptr<ZTAddressEntity>) {
                if (auto self = weak.lock())
                    self->editFinished(consignee, mobile, detailed);
            },
            [weak](const fnd::Error& error) {
                if (auto self = weak.lock())
                    self->finishWithToast(error.domain == ZTCommunityReply::kRefusedDomain ? "编辑地址失败"
                                                                                          : "修改地址失败，请重试");
            });
        return;
    }
    ZTAddressClient::requestForCreateAddressWithconsignee(
        consignee, mobile, cityCode, detailed,
        [weak](std::shared_ptr<ZTAddressEntity> address) {
            if (auto self = weak.lock())
                self->createFinished(address);
        },
        [weak](const fnd::Error& error) {
            if (auto self = weak.lock())
                self->finishWithToast(error.domain == ZTCommunityReply::kRefusedDomain ? "添加地址失败"
                                                                                      : "添加地址失败，请重试");
        });
}

void ZTCreateAddressVC::finishWithToast(std::string_view text)
{
    Tools::hideHudMessage();
    Tools::showToastWithMessage(text, view());
}

void ZTCreateAddressVC::createFinished(const std::shared_ptr<ZTAddressEntity>& address)
{
    // A success reply without a record counts as a failure: the screen stays open with its inputs
    // and nothing is posted.
    if (!address) {
        finishWithToast("添加地址失败");
        return;
    }
    finishWithToast("添加地址成功");
    fnd::NotificationCenter::defaultCenter().post(kCreateAddressSuccessNotification, this, address);
    backToSuperviewAction();
}

void ZTCreateAddressVC::editFinished(const std::string& consignee, const std::string& mobile,
                                     const std::string& detailed)
{
    finishWithToast("编辑地址成功");
    if (auto address = address_.lock()) {
        // Writes into the shared record itself, so every holder of this pointer sees the new
        // values; observers are told only after all four fields are set. If the record is gone,
        // nothing is posted, but the screen still goes back.
        address->consignee = consignee;
        address->mobile = mobile;
        address->detailed_address = detailed;
        address->city_codes.set(fnd::Json(chooseCodes_));
        fnd::NotificationCenter::defaultCenter().post(kEditAddressNotification, this, address);
    }
    backToSuperviewAction();
}
