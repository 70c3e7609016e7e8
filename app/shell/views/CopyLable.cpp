/*
 * Leads from a long press to copied text: the recognizer's action calls longPressBegan, which
 * shows the edit menu, and the chosen menu action arrives in performEditAction.
 */
#include "app/shell/views/CopyLable.h"

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Pasteboard.h"

CopyLable::CopyLable() : CopyLable(ui::Rect{}) {}

CopyLable::CopyLable(const ui::Rect& frame) : ui::Label(frame)
{
    setUserInteractionEnabled(true);
    auto press = std::make_shared<ui::LongPressGestureRecognizer>();
    // The recognizer belongs to this label and never outlives it.
    press->addAction([this](ui::GestureRecognizer& r) {
        // A long press reports several states; acting on the first one opens the menu once, while
        // the finger is still down.
        if (r.state() == ui::GestureState::Began)
            longPressBegan();
    });
    addGestureRecognizer(press);
}

void CopyLable::longPressBegan()
{
    becomeFirstResponder();
    auto& menu = ui::MenuController::shared();
    // frame() is in the superview's coordinates, so the superview goes with it.
    menu.setTargetRect(frame(), superview());
    menu.setMenuVisible(true, true);
}

void CopyLable::performEditAction(ui::EditAction action)
{
    if (action == ui::EditAction::Copy)
        ui::Pasteboard::general().setString(text());
}
