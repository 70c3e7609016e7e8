#pragma once

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ListControllers.h"

#include <memory>

// A table screen with the themed background, the createUI step and the back
// rule. Subclasses answer the table's data-source and delegate calls.
class BaseTableViewController : public ui::TableViewController, public ui::GestureRecognizerDelegate {
public:
    using ui::TableViewController::TableViewController;
    const char* className() const override { return "BaseTableViewController"; }

    // RGB 227 by day, 27 at night.
    static ui::Color backgroundColor();

    virtual void createUI() {}
    void viewDidLoad() override;

    // Yes unless the stack holds exactly one screen.
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;
};
