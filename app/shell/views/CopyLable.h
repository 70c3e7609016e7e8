#pragma once

#include "platform/ui/Label.h"

#include <memory>

// A label whose text can be copied: a long press makes it first responder and
// shows the edit menu (copy only) at its frame.
class CopyLable : public ui::Label {
public:
    CopyLable();
    explicit CopyLable(const ui::Rect& frame);
    const char* className() const override { return "CopyLable"; }

    bool canBecomeFirstResponder() const override { return true; }
    bool canPerformAction(ui::EditAction action) const override { return action == ui::EditAction::Copy; }
    // Copy puts the text on the general pasteboard.
    void performEditAction(ui::EditAction action) override;

private:
    void longPressBegan();
};
