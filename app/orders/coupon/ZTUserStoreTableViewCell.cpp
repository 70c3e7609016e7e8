#include "app/orders/coupon/ZTUserStoreTableViewCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

ZTUserStoreTableViewCell::ZTUserStoreTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    textLabel()->setFont(ui::Font::systemFont(kTitleFontSize));
    textLabel()->setTextColor(ui::Color::black());
    // By its plain name: the chevron is the same by day and by night.
    setAccessoryView(ui::ImageView::make(ui::Image::named(kAccessoryImage)));
    separator_ = ui::View::make();
    separator_->setBackgroundColor(separatorColor());
    contentView()->addSubview(separator_);
}

void ZTUserStoreTableViewCell::setIsLast(bool isLast)
{
    isLast_ = isLast;
    if (isLast_)
        separator_->setFrame(
            {0, frame().height() + 1, ui::Screen::main().bounds().width(), kSeparatorHeight});
    else
        separator_->setFrame({});
}

void ZTUserStoreTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    if (isLast_)
        return;
    // From under the title to just before the chevron's right edge, on the content's bottom.
    const auto content = contentView();
    const double left = textLabel()->frame().x();
    const double right = convertRect(accessoryView()->frame(), content.get()).maxX() - kSeparatorInset;
    const double bottom = content->bounds().height();
    separator_->setFrame({left, bottom - kSeparatorHeight, right - left, kSeparatorHeight});
}
