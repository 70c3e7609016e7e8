#pragma once

#include <vector>

namespace kit {

// The phone's system sounds. 4095 is the vibration: in the simulator the
// phone shakes briefly (ui::Application::vibrate); other sounds are only
// logged, and headless nothing shows. Every call is recorded.
class SystemSound {
public:
    static constexpr int kVibrate = 4095;

    static void play(int soundID);

    // ---- test driver
    static const std::vector<int>& playedSounds();
    static void resetForTesting();
};

} // namespace kit
