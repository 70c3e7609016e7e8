/*
 * Shows a fixed name in the corner of a multi-line text view. The setters funnel into placeName,
 * which measures the name and then lets moveName set its vertical place, so name and font can be
 * set in either order.
 */
#include "app/orders/aftersale/ZTAddressTextView.h"

#include "app/shell/categories/NSString+Qen.h"

#include "platform/ui/Label.h"

std::shared_ptr<ZTAddressTextView> ZTAddressTextView::make(const ui::Rect& frame)
{
    auto view = std::make_shared<ZTAddressTextView>();
    view->setFrame(frame);
    return view;
}

ui::Label& ZTAddressTextView::label()
{
    if (!nameLabel_) {
        nameLabel_ = ui::Label::make();
        // A label made late starts with the colour the text has by then; setTextColor keeps the
        // two equal afterwards.
        nameLabel_->setTextColor(textColor());
        addSubview(nameLabel_);
    }
    return *nameLabel_;
}

void ZTAddressTextView::placeName()
{
    const ui::Size size =
        NSStringQen::lineSizeWithFont(fieldName_, nameFont_.value_or(ui::Font::systemFont(kDefaultNameFontSize)));
    label().setFrame({kNameX, 0, size.width, size.height});
    label().setText(fieldName_);
    moveName();
}

void ZTAddressTextView::moveName()
{
    // While the view has no height the name stays at y 0; the next setFrame with a height moves it
    // down.
    if (!nameLabel_ || frame().height() == 0)
        return;
    ui::Rect f = nameLabel_->frame();
    f.origin.y = kNameY;
    nameLabel_->setFrame(f);
}

void ZTAddressTextView::setFieldName(std::string fieldName)
{
    fieldName_ = std::move(fieldName);
    placeName();
}

void ZTAddressTextView::setNameFont(const ui::Font& font)
{
    nameFont_ = font;
    label().setFont(font);
    placeName();
}

void ZTAddressTextView::setFrame(const ui::Rect& frame)
{
    ui::TextView::setFrame(frame);
    label();
    moveName();
}

void ZTAddressTextView::setTextColor(const ui::Color& color)
{
    ui::TextView::setTextColor(color);
    label().setTextColor(color);
}
