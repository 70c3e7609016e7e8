/*
 * Plays a sound by number, through one function-local list that play appends to before it picks
 * vibration or log line, and that the test calls read and empty.
 */
#include "platform/kit/SystemSound.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"

#include <string>

namespace kit {

namespace {

std::vector<int>& played()
{
    static std::vector<int> sounds;
    return sounds;
}

} // namespace

void SystemSound::play(int soundID)
{
    played().push_back(soundID);
    if (soundID == kVibrate)
        ui::Application::shared().vibrate();
    else
        fnd::logInfo("system sound " + std::to_string(soundID));
}

// Refers to the live list: later plays appear in it and a reset empties it.
const std::vector<int>& SystemSound::playedSounds() { return played(); }

void SystemSound::resetForTesting() { played().clear(); }

} // namespace kit
