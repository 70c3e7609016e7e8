/*
 * Ties three controller classes to their identifiers in one storyboard, so that a screen can be
 * created by name without its class being known; it has to run before any of them is asked for
 * that way.
 */
#include "app/messages/settings/SettingsScreens.h"

#include "app/messages/settings/ZTAboutViewController.h"
#include "app/messages/settings/ZTSettingViewController.h"
#include "app/messages/settings/ZTSuggestViewController.h"
#include "app/shell/Storyboards.h"

void registerSettingsScreens()
{
    Storyboards::registerScene<ZTSettingViewController>(Storyboards::kHome,
                                                        ZTSettingViewController::kStoryboardIdentifier);
    Storyboards::registerScene<ZTSuggestViewController>(Storyboards::kHome,
                                                        ZTSuggestViewController::kStoryboardIdentifier);
    Storyboards::registerScene<ZTAboutViewController>(Storyboards::kHome, ZTAboutViewController::kStoryboardIdentifier);
}
