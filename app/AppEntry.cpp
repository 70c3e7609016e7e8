/*
 * Composition comes first, so the delegate's launch finds the screens already registered by name.
 */
#include "app/AppEntry.h"

#include "app/AppComposition.h"
#include "app/shell/AppDelegate.h"

#include "platform/ui/Application.h"

#include <memory>

void plumgroveLaunch(ui::Application& app)
{
    composeApplication();
    app.setDelegate(std::make_shared<AppDelegate>());
}
