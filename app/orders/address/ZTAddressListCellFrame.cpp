/*
 * Works out where the parts of an address row go, in a plain and an editing form. Each pass lays
 * out the texts first, and the rules and buttons are then placed below them or emptied. Frames
 * build on those computed before them, so the order of steps matters. The region text has to be in
 * showAddress beforehand, because it is measured as part of the address line.
 */
#include "app/orders/address/ZTAddressListCellFrame.h"

#include "app/service/entity/ZTAddressEntity.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"

#include <limits>

namespace {

constexpr double kUnbounded = std::numeric_limits<float>::max();

double appWidth() { return ui::Screen::main().applicationFrame().width(); }

// The text on one line of the font, as wide as it needs.
ui::Size oneLine(std::string_view text, double fontSize)
{
    const ui::Font font = ui::Font::systemFont(fontSize);
    return NSStringQen::stringSizeWithFont(text, font, kUnbounded, font.lineHeight(), ui::LineBreakMode::WordWrap);
}

} // namespace

void ZTAddressListCellFrame::setAddress(std::shared_ptr<ZTAddressEntity> address)
{
    address_ = std::move(address);
    layoutContent();
    layoutEditing();
}

ZTAddressListCellFrame& ZTAddressListCellFrame::setEditBegin()
{
    // Comes first because layoutEditing hangs everything on the bottom of the address label.
    layoutContent();
    layoutEditing();
    isEditing_ = true;
    return *this;
}

ZTAddressListCellFrame& ZTAddressListCellFrame::setEditEnd()
{
    layoutContent();
    layoutPlain();
    isEditing_ = false;
    return *this;
}

void ZTAddressListCellFrame::layoutContent()
{
    // Without an address the row is laid out with empty texts.
    static const ZTAddressEntity none;
    const ZTAddressEntity& address = address_ ? *address_ : none;

    const ui::Size name = oneLine(address.consignee.value_or(""), kNameFontSize);
    const ui::Size phone = oneLine(address.mobile.value_or(""), kNameFontSize);
    const ui::Size mark = oneLine(kDefaultText, kMarkFontSize);
    nameLabelFrame = {kMargin, kTop, name.width, name.height};
    // On a screen 320 wide with a phone of 100 and a mark of 28, 320 - 100 - 28 - 60 leaves 132,
    // so a name of 150 is cut to 132.
    const float available =
        static_cast<float>(ui::Screen::main().bounds().width() - phone.width - mark.width - kFreeWidth);
    if (available < name.width)
        nameLabelFrame.size.width = available;
    // Follows the narrowed name: 6 + 132 + 20 = 158 in that case.
    phoneLabelFrame = {nameLabelFrame.maxX() + kSpacing, kTop, phone.width, phone.height};
    signLabelFrame = {phoneLabelFrame.maxX() + kSpacing, kTop, mark.width, mark.height};

    const ui::Size line = NSStringQen::stringSizeWithFont(
        showAddress + address.detailed_address.value_or(""), ui::Font::systemFont(kAddressFontSize),
        static_cast<float>(appWidth() - 2 * kMargin), kUnbounded, ui::LineBreakMode::WordWrap);
    addressLabelFrame = {kMargin, nameLabelFrame.maxY() + 8, line.width, line.height};
    // The plain height; layoutEditing replaces it with a larger one.
    cellHeight = static_cast<float>(addressLabelFrame.maxY() + kTop);

    const ui::Size check = ZTCommonMethod::imageNamed(kSelectedImage).size();
    signViewFrame = {appWidth() - kMargin - check.width, kTop, check.width, check.height};
}

void ZTAddressListCellFrame::layoutEditing()
{
    const double W = appWidth();
    // With the address ending at 60, the rule is at 70, the buttons run from 71 to 106, and the
    // second rule ends at 107, the row's height.
    firstLineFrame = {0, addressLabelFrame.maxY() + 10, W, 1};
    const double buttonsY = firstLineFrame.maxY();
    defaultButtonFrame = {kMargin, buttonsY, 100, kButtonHeight};
    deleteButtonFrame = {W - 66, buttonsY, 60, kButtonHeight};
    // At a width of 320, delete starts at 254 and edit at 174, which leaves 20 between them.
    editButtonFrame = {deleteButtonFrame.x() - 80, buttonsY, 60, kButtonHeight};
    secondLineFrame = {0, defaultButtonFrame.maxY(), W, 1};
    cellHeight = static_cast<float>(secondLineFrame.maxY());
}

void ZTAddressListCellFrame::layoutPlain()
{
    // Starting 9 below the address and 1 high, the rule ends exactly at the plain height, 10 below
    // it.
    firstLineFrame = {0, addressLabelFrame.maxY() + 9, appWidth(), 1};
    // Clears what an earlier editing layout left behind.
    defaultButtonFrame = editButtonFrame = deleteButtonFrame = secondLineFrame = {};
}
