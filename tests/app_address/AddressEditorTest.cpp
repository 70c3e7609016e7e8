// The address editor against the sandbox: the region choice and its picker,
// the checks of "完成", the create and edit requests and what they post.
#include "app/orders/address/ZTCreateAddressVC.h"
#include "app/orders/address/ZTProvinceShow.h"
#include "app/orders/aftersale/ZTAddresField.h"
#include "app/shell/kit/RWMasksView.h"
#include "tests/app_address/AddressTestSupport.h"
#include "tests/support/Snapshots.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/Settings.h"
#include "platform/kit/KeyboardManager.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/EventDriver.h"

#include <filesystem>

namespace {

using namespace addresstest;
using ui::testing::EventDriver;

// The names of the entries with the codes, level by level, joined.
std::string namesOf(const std::vector<Json>& codes)
{
    // Starts at the provinces and goes down to the children of the entry found for each code. A
    // code that is not on its level ends the walk and the names so far are returned, so {"440000"}
    // gives just the province's name and an empty list gives an empty text.
    std::string text;
    auto level = ZTRegions::loadProvinces();
    for (const auto& code : codes) {
        const auto index = ZTRegions::firstIndexOf(level, code);
        if (!index)
            break;
        text += ZTRegions::name(level[*index]);
        level = ZTRegions::children(level[*index]);
    }
    return text;
}

// Runs the address editor in its two modes: create pushes it without an address, edit hands it an
// existing record. Tests fill the fields, move the region picker and call complete, then compare
// the toasts, the requests the sandbox saw and the posted notifications.
class AddressEditorTest : public AddressScreenTest {
protected:
    std::shared_ptr<ZTCreateAddressVC> create()
    {
        return push<ZTCreateAddressVC>([](ZTCreateAddressVC&) {});
    }
    std::shared_ptr<ZTCreateAddressVC> edit(const std::shared_ptr<ZTAddressEntity>& a)
    {
        // The screen gets the shared record itself. Tests keep their own pointer to it, to see
        // when an edit is written into it.
        return push<ZTCreateAddressVC>([&](ZTCreateAddressVC& s) { s.setAddress(a); });
    }
    // One of the sandbox's addresses, as the list holds it.
    std::shared_ptr<ZTAddressEntity> zhou() const
    {
        // The codes run from province to city to district, the same order as chooseCodes and the
        // three picker components.
        return address("a302", "周子墨", "13900001111", {"110000", "110100", "110105"},
                       "建国路 88 号 SOHO 现代城 2 号楼 806");
    }
    std::shared_ptr<ZTAddressEntity> lin() const
    {
        return address("a303", "林晓梅", "13812345678", {"440000", "440300", "440305"}, "科技园南区高新南七道 12 号");
    }
    static void typeInto(const std::shared_ptr<ui::View>& input, const std::string& text)
    {
        // The typed text names no target and goes to the input that has focus, so focus has to be
        // gained first.
        ASSERT_TRUE(input->becomeFirstResponder());
        EventDriver::type(text);
    }
    void fill(ZTCreateAddressVC& screen, const std::string& name, const std::string& phone, const std::string& street)
    {
        // The region is not touched: a new address keeps the first code of each level unless the
        // test moves the picker.
        screen.consigneeField()->setText(name);
        screen.phoneField()->setText(phone);
        screen.addressView()->setText(street);
    }
    // "完成", and the answer to what it sent.
    void complete(ZTCreateAddressVC& screen)
    {
        screen.completeMethod();
        settle();
    }
    // Counts creates and edits together, so 0 means that a refused check let neither kind of
    // request out.
    std::size_t sent() const { return asked(kCreatePath).size() + asked(kEditPath).size(); }
};

TEST_F(AddressEditorTest, ANewAddressStartsWithTheFirstRegionOfEachLevel)
{
    auto screen = create();
    EXPECT_EQ(titleOf(*screen), "新建收货人信息");
    const auto codes = firstCodes();
    ASSERT_EQ(codes.size(), 3u);
    EXPECT_EQ(screen->chooseCodes(), codes);
    EXPECT_EQ(screen->provinceField()->text(), namesOf(codes));
    // The region text follows from the chosen codes and cannot be typed. The tap view with the
    // same frame takes the touch that opens the picker.
    EXPECT_FALSE(screen->provinceField()->isEnabled());

    // The inputs, one point apart from y 74.
    const double w = ui::Screen::main().applicationFrame().width();
    EXPECT_EQ(screen->consigneeField()->frame(), ui::Rect(0, 74, w, 40));
    EXPECT_EQ(screen->phoneField()->frame(), ui::Rect(0, 115, w, 40));
    EXPECT_EQ(screen->provinceField()->frame(), ui::Rect(0, 156, w, 40));
    EXPECT_EQ(screen->provinceTapView()->frame(), screen->provinceField()->frame());
    EXPECT_EQ(screen->detailLabel()->frame().origin, ui::Point(5, 205));
    // The rows before end at 156 + 40 = 196, and one point of gap gives 197. The view starts at
    // the label's right edge and takes the rest of the width, so it ends at w.
    EXPECT_EQ(screen->addressView()->frame(),
              ui::Rect(screen->detailLabel()->frame().maxX(), 197, w - screen->detailLabel()->frame().maxX(), 80));
    EXPECT_EQ(screen->phoneField()->keyboardType(), ui::KeyboardType::NumberPad);
}

TEST_F(AddressEditorTest, PickerFollowsTheChoiceAndResetsTheLevelsBelow)
{
    auto screen = edit(lin());
    EXPECT_EQ(titleOf(*screen), "编辑收货人信息");
    EXPECT_EQ(screen->chooseCodes(), (std::vector<Json>{"440000", "440300", "440305"}));
    EXPECT_EQ(screen->consigneeField()->text(), "林晓梅");
    EXPECT_EQ(screen->phoneField()->text(), "13812345678");
    EXPECT_EQ(screen->provinceField()->text(), namesOf(screen->chooseCodes()));
    // The picker does not exist before the first opening. The codes and the region text above come
    // from the address without it.
    EXPECT_FALSE(screen->provincePicker());

    // The first opening pre-selects the address's region.
    ASSERT_TRUE(EventDriver::tap(screen->provinceTapView()));
    auto picker = screen->provincePicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->frame(), ui::Rect(0, 0, ui::Screen::main().applicationFrame().width(), 216));
    // Each component lists a different level, so the held code is looked up in that level's own
    // entries and its index must be the selected row.
    for (int c = 0; c < 3; ++c) {
        const auto row = ZTRegions::firstIndexOf(c == 0   ? screen->showCities()
                                                 : c == 1 ? screen->secondComponents()
                                                          : screen->thirdComponents(),
                                                 screen->chooseCodes()[static_cast<std::size_t>(c)]);
        ASSERT_TRUE(row) << c;
        EXPECT_EQ(picker->selectedRowInComponent(c), static_cast<int>(*row)) << c;
    }

    // Another city: the district goes back to the city's first.
    ASSERT_GE(screen->secondComponents().size(), 2u);
    // Takes a row other than the selected one, so that the spin is a real change: from row 0 it
    // goes to 1, from another row to 0. That is why at least two cities are required above.
    const int otherCity = picker->selectedRowInComponent(1) == 0 ? 1 : 0;
    picker->spinTo(otherCity, 1);
    const Json city = screen->secondComponents()[static_cast<std::size_t>(otherCity)];
    EXPECT_EQ(screen->chooseCodes()[1], ZTRegions::code(city));
    EXPECT_EQ(screen->thirdComponents(), ZTRegions::children(city));
    EXPECT_EQ(screen->chooseCodes()[2], ZTRegions::code(ZTRegions::children(city).front()));
    EXPECT_EQ(picker->selectedRowInComponent(2), 0);
    // Leaves the district on its second row, so that the reset to row 0 after the province change
    // below can be seen.
    picker->spinTo(1, 2);
    EXPECT_EQ(screen->chooseCodes()[2], ZTRegions::code(screen->thirdComponents()[1]));

    // Another province: city and district both back to the first.
    picker->spinTo(0, 0);
    const Json province = screen->showCities().front();
    const auto cities = ZTRegions::children(province);
    EXPECT_EQ(screen->chooseCodes(), (std::vector<Json>{ZTRegions::code(province), ZTRegions::code(cities.front()),
                                                        ZTRegions::code(ZTRegions::children(cities.front()).front())}));
    EXPECT_EQ(screen->secondComponents(), cities);
    EXPECT_EQ(picker->numberOfRowsInComponent(1), static_cast<int>(cities.size()));
    EXPECT_EQ(picker->selectedRowInComponent(1), 0);
    EXPECT_EQ(picker->selectedRowInComponent(2), 0);
    EXPECT_EQ(screen->provinceField()->text(), namesOf(screen->chooseCodes()));
    auto row = std::dynamic_pointer_cast<ui::Label>(picker->viewForRow(0, 0));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(), ZTRegions::name(province));
    // The three components share the width equally, so a row's label takes a third of it.
    EXPECT_EQ(row->frame().width(), ui::Screen::main().applicationFrame().width() / 3);
    EXPECT_EQ(row->font().pointSize(), 16);
}

TEST_F(AddressEditorTest, AChoiceBelowTheCodesHeldTakesTheSelectedRowsAbove)
{
    // An address that names only its province: no city or district is read.
    auto screen = edit(address("a309", "林晓梅", "13812345678", {"440000"}, "科技园"));
    EXPECT_EQ(screen->chooseCodes(), std::vector<Json>{"440000"});
    EXPECT_TRUE(screen->thirdComponents().empty());
    EXPECT_EQ(screen->provinceField()->text(), namesOf({"440000"}));
    screen->showProvinceChoose();
    auto picker = screen->provincePicker();
    // The picker shows row 0 for the city although no city code is held yet. Opening it does not
    // choose that city; a spin has to.
    EXPECT_EQ(picker->selectedRowInComponent(1), 0);
    ASSERT_GE(screen->secondComponents().size(), 2u);

    // A city: the province's row and the city, then the city's first district.
    picker->spinTo(1, 1);
    const Json city = screen->secondComponents()[1];
    const auto districts = ZTRegions::children(city);
    // The list grows from one code to three in a single spin: the province is kept, the city is
    // the spun row and the district is the city's first. The last code is what gets sent, so
    // stopping at the city would send a city's code.
    EXPECT_EQ(screen->chooseCodes(),
              (std::vector<Json>{"440000", ZTRegions::code(city), ZTRegions::code(districts.front())}));
    EXPECT_EQ(screen->thirdComponents(), districts);
    EXPECT_EQ(picker->selectedRowInComponent(2), 0);
    EXPECT_EQ(screen->provinceField()->text(), namesOf(screen->chooseCodes()));
}

TEST_F(AddressEditorTest, PopUpSlidesOverADarkeningMaskAndClosesOnATapAboveIt)
{
    auto screen = create();
    // Puts the focus in a field first, to show that opening the picker takes it away and the
    // keyboard does not stay over the pop-up.
    screen->consigneeField()->becomeFirstResponder();
    screen->showProvinceChoose();
    EXPECT_FALSE(screen->consigneeField()->isFirstResponder());
    auto show = screen->provinceShow();
    auto mask = show->masksview()->mask();
    ASSERT_TRUE(mask);
    // The mask belongs to the application's window and not to the screen's view, so it is looked
    // for there when it opens and after it closes.
    EXPECT_EQ(mask->superview(), ui::Application::shared().windows().front());
    EXPECT_EQ(mask->backgroundColor(), ui::Color::white(0, 0.6));
    const double H = ui::Screen::main().bounds().height();
    // The pop-up ends at the bottom edge and is 216 high, the height of the picker it holds.
    EXPECT_EQ(show->baseView()->frame(), ui::Rect(0, H - 216, ui::Screen::main().applicationFrame().width(), 216));
    // Lets the slide finish, so the snapshot shows the pop-up at rest.
    advance(0.3);
    pgtest::snapshotScreen(home(), "address-picker.png");

    // On the picker: nothing; above it: down, the mask cleared, then gone.
    EventDriver::tapAt({100, H - 100});
    advance(0.5);
    EXPECT_EQ(mask->superview(), window);
    EventDriver::tapAt({100, 100});
    // The colour is checked before time moves on, as it changes with the tap itself. The mask
    // leaves the window during the slide, so its superview is checked after 0.31 s.
    EXPECT_EQ(mask->backgroundColor(), ui::Color::clear());
    advance(0.31);
    EXPECT_EQ(mask->superview(), nullptr);
    // Closing leaves the picker inside the base view, which lets the next opening show the same
    // object with its rows unchanged.
    EXPECT_EQ(screen->provincePicker()->superview(), show->baseView());

    // The next opening keeps the picker and where the member left it.
    screen->provincePicker()->spinTo(2, 0);
    auto picker = screen->provincePicker();
    screen->showProvinceChoose();
    EXPECT_EQ(screen->provincePicker(), picker);
    EXPECT_EQ(picker->selectedRowInComponent(0), 2);
}

TEST_F(AddressEditorTest, ChecksStopAtTheFirstFailureAndSendNothing)
{
    struct Case {
        std::string name, phone, street, toast;
    };
    // The checks run in the order name, phone, street, and a case's toast belongs to the first one
    // that fails. "abc" passes the name check, so its toast is about the phone. The two overlong
    // names have eleven characters, one in Chinese and one in Latin letters. The bad phones fail
    // in different ways: one has ten digits, the other has eleven but starts with 2.
    const std::vector<Case> cases{
        {"", "13912345678", "文一路 1 号", "请输入收货人姓名！"},
        {"ab", "13912345678", "文一路 1 号", "收货人不能少于两个字！"},
        {"陈", "13912345678", "文一路 1 号", "收货人不能少于两个字！"},
        {"欧阳慕容思远明轩志强子", "13912345678", "文一路 1 号", "收货人姓名过长！"},
        {"abcdefghijk", "13912345678", "文一路 1 号", "收货人姓名过长！"},
        {"abc", "", "文一路 1 号", "请输入收货人电话！"},
        {"张三", "1391234567", "文一路 1 号", "请输入正确的收货人电话！"},
        {"张三", "23912345678", "文一路 1 号", "请输入正确的收货人电话！"},
        {"张三", "13912345678", "", "请输入收货人地址！"},
    };
    auto screen = create();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toast + " " + c.name);
        fill(*screen, c.name, c.phone, c.street);
        complete(*screen);
        EXPECT_EQ(shownTexts(), std::vector<std::string>{c.toast});
    }
    // Counted once after the loop, which covers all the cases, since one screen served them all
    // and the log was not cleared in between.
    EXPECT_EQ(sent(), 0u);
    EXPECT_EQ(ZTCreateAddressVC::convertToByte(""), 0u);
    // The measure behind the minimum of two: three Latin letters count 2, as much as two Chinese
    // characters. So "abc" is long enough while "ab" and "陈" are not.
    EXPECT_EQ(ZTCreateAddressVC::convertToByte("abc"), 2u);
    EXPECT_EQ(ZTCreateAddressVC::convertToByte("张三"), 2u);

    // The phone field takes no twelfth character, whatever is typed.
    screen->phoneField()->setText("");
    typeInto(screen->phoneField(), "139123456789");
    EXPECT_EQ(screen->phoneField()->text(), "13912345678");
    // The limit applies to the length that would result. Inserting one character at the end gives
    // 11 + 1 = 12 and is refused; replacing all eleven gives 11 - 11 + 11 = 11 and is allowed.
    EXPECT_FALSE(screen->phoneField()->replaceRange({11, 0}, "0"));
    EXPECT_TRUE(screen->phoneField()->replaceRange({0, 11}, "13700002222"));
}

TEST_F(AddressEditorTest, CreateSendsTheLastChosenCodeAndPostsTheServersRecord)
{
    // Listens from before the first screen to the end of the test, so the count of 1 at the end
    // also proves that neither failure posted.
    Posts created(std::string(ZTCreateAddressVC::kCreateAddressSuccessNotification));
    auto screen = create();
    fill(*screen, "陈思远", "13912345678", "文一西路 969 号");
    complete(*screen);
    ASSERT_EQ(asked(kCreatePath).size(), 1u);
    const auto request = asked(kCreatePath).front();
    EXPECT_EQ(request.param("consignee"), "陈思远");
    EXPECT_EQ(request.param("mobile"), "13912345678");
    EXPECT_EQ(request.param("detailed_address"), "文一西路 969 号");
    // One code goes out for the whole region, the district's, which is the last of the three.
    EXPECT_EQ(request.param("city_code"), ZTRegions::codeText(firstCodes().back()));
    ASSERT_EQ(created.count(), 1u);
    ASSERT_TRUE(created.address(0));
    EXPECT_EQ(created.address(0)->consignee, "陈思远");
    // The posted address carries an id under which the sandbox holds a record, so it was built
    // from the reply; the form has no id to give.
    EXPECT_FALSE(stored(created.address(0)->id.value_or("")).is_null());
    EXPECT_EQ(shownTexts(screen->view()), std::vector<std::string>{"添加地址成功"});
    advance(0.5);
    // After a success the editor leaves by itself, and the first screen of the stack is on top
    // again.
    EXPECT_EQ(nav->topViewController(), nav->viewControllers().front());

    // A refusal keeps the screen and posts nothing.
    auto again = create();
    // A reply with a non-zero code shows the editor's own text, not the service's message. The
    // HTTP 500 below takes the other path, with the toast that asks to try again.
    answer(Service::Community, "POST", std::string(kCreatePath),
           sandbox::Reply::json(Json{{"code", 4102}, {"message", "手机号码格式不正确"}}));
    fill(*again, "陈思远", "13912345678", "文一西路 969 号");
    complete(*again);
    EXPECT_EQ(shownTexts(again->view()), std::vector<std::string>{"添加地址失败"});
    // Gives the first toast time to go. The next check compares the full list of shown texts, so a
    // leftover would fail it.
    advance(2);
    answer(Service::Community, "POST", std::string(kCreatePath), sandbox::Reply::text("down", "text/plain", 500));
    complete(*again);
    EXPECT_EQ(shownTexts(again->view()), std::vector<std::string>{"添加地址失败，请重试"});
    EXPECT_EQ(created.count(), 1u);
    EXPECT_EQ(nav->topViewController(), again);
}

TEST_F(AddressEditorTest, EditChangesTheRecordOnlyWhenTheServiceAccepted)
{
    Posts edited(std::string(ZTCreateAddressVC::kEditAddressNotification));
    // Shared with the screen, so an edit written before the service's answer would show in this
    // pointer.
    auto record = zhou();
    auto screen = edit(record);

    // Unchanged: refused here.
    complete(*screen);
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"您还未修改，请修改之后提交！"});
    EXPECT_EQ(sent(), 0u);

    // Refused by the service: the record stays as it was.
    answer(Service::Community, "POST", std::string(kEditPath),
           sandbox::Reply::json(Json{{"code", 4102}, {"message", "手机号码格式不正确"}}));
    // The new name has two Chinese characters, which meets the minimum length. The request
    // therefore goes out and the refusal comes from the service.
    screen->consigneeField()->setText("周墨");
    complete(*screen);
    EXPECT_EQ(shownTexts(screen->view()), std::vector<std::string>{"编辑地址失败"});
    // The field already shows the new name while the record keeps the old one. That also keeps the
    // form different from the record, so the second attempt below is sent and not stopped as
    // unchanged.
    EXPECT_EQ(record->consignee, "周子墨");
    EXPECT_EQ(edited.count(), 0u);
    advance(2);
    answer(Service::Community, "POST", std::string(kEditPath), sandbox::Reply::text("down", "text/plain", 500));
    complete(*screen);
    EXPECT_EQ(shownTexts(screen->view()), std::vector<std::string>{"修改地址失败，请重试"});
    EXPECT_EQ(edited.count(), 0u);
}

TEST_F(AddressEditorTest, ARegionOnlyChangeIsAnEditAndIsWrittenIntoTheRecord)
{
    Posts edited(std::string(ZTCreateAddressVC::kEditAddressNotification));
    auto record = lin();
    auto screen = edit(record);
    screen->showProvinceChoose();
    // Moving the province resets city and district too, so the codes change while name, phone and
    // street stay the same. The check for an unchanged form has to include the region, or this
    // edit would be refused.
    screen->provincePicker()->spinTo(0, 0);
    const auto codes = screen->chooseCodes();
    complete(*screen);
    ASSERT_EQ(asked(kEditPath).size(), 1u);
    const auto request = asked(kEditPath).front();
    EXPECT_EQ(request.param("id"), "a303");
    EXPECT_EQ(request.param("consignee"), "林晓梅");
    EXPECT_EQ(request.param("city_code"), ZTRegions::codeText(codes.back()));
    // The edit leaves the default mark out of the request, so changing a region does not ask for a
    // change of default.
    EXPECT_FALSE(request.param("is_default"));
    ASSERT_EQ(edited.count(), 1u);
    // The notification carries the very object that was handed in, not a copy, so whoever holds it
    // sees the new values.
    EXPECT_EQ(edited.address(0), record);
    // The request names the region by its last code, yet the record and the sandbox's store both
    // end up with the full list of three.
    EXPECT_EQ(*record->city_codes.get(), Json(codes));
    EXPECT_EQ(stored("a303")["city_codes"], Json(codes));
    EXPECT_EQ(shownTexts(screen->view()), std::vector<std::string>{"编辑地址成功"});
}

TEST_F(AddressEditorTest, KeyboardAvoidanceIsOffWhileTheEditorShows)
{
    auto& manager = kit::KeyboardManager::shared();
    // The manager is shared by the whole process. Switching it on first shows that the editor is
    // what turns it off, and gives lastStatus a true value to remember and restore.
    manager.setEnable(true);
    auto screen = create();
    EXPECT_FALSE(manager.enable());
    EXPECT_TRUE(screen->lastStatus());
    nav->popViewController(false);
    // Lets the pop take effect before the check, since the old setting comes back when the editor
    // leaves.
    pump();
    EXPECT_TRUE(manager.enable());
}

TEST_F(AddressEditorTest, WithoutARegionResourceNothingIsSent)
{
    // A bundle whose region resource does not read.
    const auto bundle = home() / "bundle";
    std::filesystem::create_directories(bundle);
    // The images stay reachable through a link, so the region list is what fails to load and not
    // the pictures.
    std::filesystem::create_directory_symlink(fnd::Bundle::main().resourcePath() / "images", bundle / "images");
    ASSERT_TRUE(fnd::writeFileAtomically(bundle / "cities.json", "not json"));
    // Has to be set before the screen is created, because the editor takes its first region codes
    // while it is being set up.
    fnd::Settings::set("resources", bundle.string());

    auto screen = create();
    EXPECT_TRUE(screen->chooseCodes().empty());
    EXPECT_EQ(screen->provinceField()->text(), "请选择");
    screen->showProvinceChoose();
    // Opening the picker without regions must still work and shows a component with 0 rows.
    EXPECT_EQ(screen->provincePicker()->numberOfRowsInComponent(0), 0);
    // Name, phone and street are all valid, so the toast can come from the region check alone.
    // Without a last code there would be no city_code to send.
    fill(*screen, "陈思远", "13912345678", "文一西路 969 号");
    complete(*screen);
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"请选择省市区！"});
    EXPECT_EQ(sent(), 0u);
}

} // namespace
