#include "app/AppEntry.h"

#include "app/shell/AppDelegate.h"

#include "platform/ui/Application.h"

#include <memory>

void plumgroveLaunch(ui::Application& app) { app.setDelegate(std::make_shared<AppDelegate>()); }
