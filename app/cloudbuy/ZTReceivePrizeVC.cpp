/*
 * Lets a member pick a delivery address, type a message and claim a won prize. An address arrives
 * either as the default from the address client or as a choice sent by notification, and both go
 * through show, which stores it in showAddress_ and lays out the address row, the line under it
 * and the message box in that order. The button sends the stored address and message with the
 * cloud record. Success is announced by a notification, which ZTMyCloudbuyVC listens to, and then
 * the screen is popped.
 */
#include "app/cloudbuy/ZTReceivePrizeVC.h"

#include "app/orders/address/ZTAddressCell.h"
#include "app/orders/address/ZTAddressCellFrame.h"
#include "app/orders/address/ZTAddressListVC.h"
#include "app/orders/address/ZTNoAddressCell.h"
#include "app/orders/address/ZTNoAddressCellFrame.h"
#include "app/service/client/ZTAddressClient.h"
#include "app/service/client/ZTStoreClient.h"
#include "app/service/entity/ZTAddressEntity.h"
#include "app/service/entity/ZTCloudbuyEntity.h"
#include "app/shell/CodeScreens.h"
#include "app/shell/kit/Tools.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

double W() { return ui::Screen::main().applicationFrame().width(); }
ui::Color prizeHex(std::string_view code) { return ZTCommonMethod::hexColor(code, 1); }

} // namespace

ZTReceivePrizeVC::ZTReceivePrizeVC() = default;
ZTReceivePrizeVC::~ZTReceivePrizeVC() = default;

void ZTReceivePrizeVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    std::weak_ptr<ZTReceivePrizeVC> weak = sharedAs<ZTReceivePrizeVC>();
    selectAddressObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
        std::string(ZTAddressListVC::kSelectAddressNotification), [weak](const fnd::Notification& note) {
            // The pointer form of any_cast gives null for another type instead of throwing, and
            // the screen then shows the row for no address.
            const auto* address = std::any_cast<std::shared_ptr<ZTAddressEntity>>(&note.object);
            if (auto self = weak.lock())
                self->selectAddress(address ? *address : nullptr);
        });
}

// Only the button is made here. The address row and the message box appear when show first runs,
// after the default's answer or a choice.
void ZTReceivePrizeVC::createUI()
{
    setTitle(std::string(kTitle));
    view()->setBackgroundColor(ui::Color::white());
    loadAddress();

    // At the bottom: no bar is shown, so none takes room there.
    receiveButton_ = ui::Button::make(ui::Rect{0, view()->bounds().maxY() - kButtonHeight, W(), kButtonHeight});
    receiveButton_->setBackgroundColor(prizeHex(kButtonColor));
    receiveButton_->setTitle(std::string(kTitle), ui::ControlState::Normal);
    receiveButton_->titleLabel()->setFont(ui::Font::systemFont(kButtonFontSize));
    receiveButton_->setIdentifier("receivePrize");
    receiveButton_->addTarget(sharedAs<ZTReceivePrizeVC>(), &ZTReceivePrizeVC::sureReceiveMethod,
                              ui::ControlEvent::TouchUpInside);
    view()->addSubview(receiveButton_);
}

void ZTReceivePrizeVC::loadAddress()
{
    std::weak_ptr<ZTReceivePrizeVC> weak = sharedAs<ZTReceivePrizeVC>();
    ZTAddressClient::requestForGetDefaultAddress(
        [weak](std::shared_ptr<ZTAddressEntity> address) {
            auto self = weak.lock();
            // The member's own choice outranks a default that answers late.
            if (self && !self->addressChosen_)
                self->show(std::move(address));
        },
        [](const fnd::Error&) {});
}

// The flag is raised even for a null address, so a default that answers later can't replace that
// outcome either.
void ZTReceivePrizeVC::selectAddress(std::shared_ptr<ZTAddressEntity> address)
{
    addressChosen_ = true;
    show(std::move(address));
}

void ZTReceivePrizeVC::show(std::shared_ptr<ZTAddressEntity> address)
{
    showAddress_ = std::move(address);
    createHeaderAddress();
}

// Expects lineView_ to exist, which createHeaderAddress sees to before calling.
void ZTReceivePrizeVC::placeRow(const std::shared_ptr<ui::View>& row, double height)
{
    // True just the first time a row is placed. Without the test each new address would add
    // another tap recognizer, and one tap would push the list several times.
    if (row->superview() != view()) {
        auto tap = std::make_shared<ui::TapGestureRecognizer>();
        // The screen owns the row and the row its recognizer, so a strong capture would close a
        // cycle.
        std::weak_ptr<ZTReceivePrizeVC> weak = sharedAs<ZTReceivePrizeVC>();
        tap->addAction([weak](ui::GestureRecognizer&) {
            if (auto self = weak.lock())
                self->tapForChooseMethod();
        });
        row->addGestureRecognizer(tap);
        view()->addSubview(row);
    }
    row->setHidden(false);
    const double top = belowStatusBar().y();
    row->setFrame({0, top, W(), height});
    // The message box hangs from this line: a row 80 high starting at 20 puts it at 100, and the
    // box is measured from its lower edge, 101.
    lineView_->setFrame({0, top + height, W(), 1});
}

// May run again for each new address. The two kinds of row are made when first needed and then
// kept, with the unused one hidden, so switching between them builds nothing twice.
void ZTReceivePrizeVC::createHeaderAddress()
{
    if (!lineView_) {
        lineView_ = ui::View::make();
        lineView_->setBackgroundColor(lineColor());
        view()->addSubview(lineView_);
    }
    if (showAddress_) {
        auto frame = std::make_shared<ZTAddressCellFrame>();
        // The entity goes in before cellHeight is read for placing the row.
        frame->setAddressEntity(showAddress_);
        if (!addressView_)
            addressView_ = std::make_shared<ZTAddressCell>(ui::TableViewCellStyle::Default,
                                                           std::string(kAddressCellIdentifier));
        if (noAddressView_)
            noAddressView_->setHidden(true);
        placeRow(addressView_, frame->cellHeight);
        addressView_->setCellFrame(frame);
    } else {
        auto frame = std::make_shared<ZTNoAddressCellFrame>();
        if (!noAddressView_)
            noAddressView_ = std::make_shared<ZTNoAddressCell>(ui::TableViewCellStyle::Default,
                                                               std::string(kNoAddressCellIdentifier));
        if (addressView_)
            addressView_->setHidden(true);
        placeRow(noAddressView_, frame->cellHeight);
        noAddressView_->setCellFrame(frame);
    }
    // Comes last because it reads the line's position, which placeRow has just moved.
    createMessageView();
}

void ZTReceivePrizeVC::createMessageView()
{
    // Made once and afterwards only moved, so text already typed survives a change of address.
    if (!messageBaseView_) {
        messageBaseView_ = ui::View::make();
        messageBaseView_->setBackgroundColor(prizeHex(kMessageColor));
        view()->addSubview(messageBaseView_);

        messageTipLabel_ = ui::Label::make();
        messageTipLabel_->setText(std::string(kMessageCaption));
        messageTipLabel_->setFont(ui::Font::systemFont(kMessageFontSize));
        messageTipLabel_->setTextColor(prizeHex(kCaptionColor));
        view()->addSubview(messageTipLabel_);

        messageView_ = ui::TextView::make();
        messageView_->setBackgroundColor(prizeHex(kMessageColor));
        messageView_->setFont(ui::Font::systemFont(kMessageFontSize));
        // The Done key reaches the delegate as a newline, which textViewShouldChangeText turns
        // into closing the keyboard.
        messageView_->setReturnKeyType(ui::ReturnKeyType::Done);
        messageView_->setDelegate(sharedAs<ZTReceivePrizeVC>());
        view()->addSubview(messageView_);
    }
    const double L = lineView_ ? lineView_->frame().maxY() : 0;
    messageBaseView_->setFrame({8, L + 8, W() - 16, kMessageHeight});
    // Three characters of the caption's font wide. At a size of 14 that is 42, so the caption ends
    // at 54; on a width of 320 the text view is then 320 - 16 - 54 = 250 wide and ends at 304, 8
    // inside the background's right edge.
    messageTipLabel_->setFrame({12, L + 17, 3 * kMessageFontSize, kMessageFontSize});
    const double captionRight = messageTipLabel_->frame().maxX();
    messageView_->setFrame({captionRight, L + 8, W() - 16 - captionRight, kMessageHeight});
}

// The list receives the current address, but the choice doesn't come back through this call: it
// arrives by the notification observed in viewDidLoad.
void ZTReceivePrizeVC::tapForChooseMethod()
{
    auto nav = navigationController();
    if (!nav)
        return;
    auto list = std::make_shared<ZTAddressListVC>();
    list->setIsShowEditing(false);
    list->setSelectAddress(showAddress_);
    nav->pushViewController(list, true);
}

// The checks run in order: a claim under way, no address, no record left. Just the last one leaves
// the screen, as there is nothing to claim without the record.
void ZTReceivePrizeVC::sureReceiveMethod()
{
    if (claiming_)
        return;
    if (!showAddress_) {
        Tools::showToastWithMessage(kNoAddressText);
        return;
    }
    auto cloud = cloudEntity();
    if (!cloud) {
        Tools::showToastWithMessage(kRecordGoneText);
        if (auto nav = navigationController())
            nav->popViewController(true);
        return;
    }
    // Set before the request goes out, so a second tap is ignored until success or failure clears
    // it.
    claiming_ = true;
    std::weak_ptr<ZTReceivePrizeVC> weak = sharedAs<ZTReceivePrizeVC>();
    // Missing ids are sent as empty strings.
    ZTStoreClient::requestForAvardPrizeWithGoods_id(
        cloud->id.value_or(""), cloud->cloud_num, showAddress_->id.value_or(""),
        messageView_ ? messageView_->text() : std::string(),
        [weak] {
            // The prize is claimed whether or not the screen is still there.
            Tools::showToastWithMessage(kSuccessText);
            // Posted before the weak pointer is tried, so that listeners hear of the claim even
            // when this screen has gone.
            fnd::NotificationCenter::defaultCenter().post(kAwardSuccessNotification);
            auto self = weak.lock();
            if (!self)
                return;
            self->claiming_ = false;
            if (auto nav = self->navigationController())
                nav->popViewController(true);
        },
        [weak](const fnd::Error&) {
            // The screen stays open with its address and message, and the button works again for
            // another try.
            if (auto self = weak.lock())
                self->claiming_ = false;
        });
}

bool ZTReceivePrizeVC::textViewShouldChangeText(ui::TextView& textView, ui::TextRange, const std::string& text)
{
    // Just a lone newline is caught, as the key sends it; returning false keeps it out of the
    // text. A longer pasted text with line breaks in it goes through.
    if (text == "\n") {
        textView.resignFirstResponder();
        return false;
    }
    return true;
}

void registerReceivePrizeScreen()
{
    CodeScreens::registerClass<ZTReceivePrizeVC>(ZTReceivePrizeVC::kClassName);
}
