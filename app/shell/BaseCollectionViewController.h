#pragma once

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ListControllers.h"

#include <memory>

// A collection screen with the themed background, vertical bounce, the
// createUI step and the back rule. Subclasses answer the collection's
// data-source and delegate calls.
class BaseCollectionViewController : public ui::CollectionViewController, public ui::GestureRecognizerDelegate {
public:
    using ui::CollectionViewController::CollectionViewController;
    const char* className() const override { return "BaseCollectionViewController"; }

    virtual void createUI() {}
    void viewDidLoad() override;

    // Yes unless the stack holds exactly one screen.
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;
};
