/*
 * Draws a fixed name inside a text field and keeps the typed text clear of it. The name label is
 * created on first use, measured by placeName and then centred by centreName. Since only
 * setFieldName sizes the spacer, set the name font before the name.
 */
#include "app/orders/aftersale/ZTAddresField.h"

#include "app/shell/categories/NSString+Qen.h"

#include "platform/ui/Label.h"

std::shared_ptr<ZTAddresField> ZTAddresField::make(const ui::Rect& frame)
{
    auto field = std::make_shared<ZTAddresField>();
    field->setFrame(frame);
    return field;
}

ui::Label& ZTAddresField::label()
{
    if (!nameLabel_) {
        nameLabel_ = ui::Label::make();
        addSubview(nameLabel_);
    }
    return *nameLabel_;
}

ui::Size ZTAddresField::placeName()
{
    const ui::Size size =
        NSStringQen::lineSizeWithFont(fieldName_, nameFont_.value_or(ui::Font::systemFont(kDefaultNameFontSize)));
    // This puts y back to 0, so callers have to run centreName afterwards.
    label().setFrame({kNameX, 0, size.width, size.height});
    label().setText(fieldName_);
    return size;
}

void ZTAddresField::centreName()
{
    const double height = frame().height();
    if (!nameLabel_ || height == 0)
        return;
    ui::Rect f = nameLabel_->frame();
    // A name 17 high in a field 40 high lands at y 11.5.
    f.origin.y = (height - f.height()) / 2;
    nameLabel_->setFrame(f);
}

void ZTAddresField::setFieldName(std::string fieldName)
{
    fieldName_ = std::move(fieldName);
    const ui::Size size = placeName();
    if (!fieldName_.empty()) {
        if (!spacer_)
            spacer_ = ui::View::make();
        // The width includes the label's own offset: a name 56 wide ends at 5 + 56 = 61, and the
        // spacer is 61 wide.
        spacer_->setFrame({kNameX, 0, size.width + kNameX, size.height});
        setLeftView(spacer_);
        setLeftViewMode(ui::TextFieldViewMode::Always);
    }
    centreName();
}

void ZTAddresField::setNameFont(const ui::Font& font)
{
    nameFont_ = font;
    label().setFont(font);
    placeName();
    centreName();
}

void ZTAddresField::setNameColor(const ui::Color& color)
{
    nameColor_ = color;
    label().setTextColor(color);
    centreName();
}

void ZTAddresField::setFrame(const ui::Rect& frame)
{
    // The base has to take the frame first, because centreName reads the new height from it.
    ui::TextField::setFrame(frame);
    label();
    centreName();
}
