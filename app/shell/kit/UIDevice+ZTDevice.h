#pragma once

// What the current device says about itself. On a phone the hardware text is
// the system's "hw.machine"; here it, the system name and the version are
// settings (ZTConfig), so every model can be tried.

#include <string>
#include <string_view>

namespace ZTDevice {

// The hardware text ("iPhone7,2").
std::string platform();
// The model type number of the hardware text, by the model table.
int platformType();
// The model name ("iPhone 5S", "Unknown iPhone"); never empty.
std::string platformString();

// The same for any hardware text; the simulator rows depend on the width of
// the main screen in points.
int platformType(std::string_view hardware, double screenWidth);
std::string platformString(std::string_view hardware, double screenWidth);
// The name of a model type; "Unknown iOS device" for a type without one.
std::string nameForType(int type);

// The platform's own device properties: model ("iPhone", "iPad", "iPod
// touch"), system name ("iPhone OS") and system version ("9.3.2").
std::string model();
std::string systemName();
std::string systemVersion();
// True when the device is not a phone (an iPad).
bool isPad();

} // namespace ZTDevice
