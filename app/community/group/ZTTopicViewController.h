#pragma once

#include "app/shell/BaseViewController.h"

// A topic screen that adds nothing to the base screen; nothing opens it.
class ZTTopicViewController : public BaseViewController {
public:
    const char* className() const override { return "ZTTopicViewController"; }
};
