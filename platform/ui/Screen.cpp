/*
 * Holds the size and scale of the one screen, taken from built-in values or the environment and
 * changeable through configure().
 */
#include "platform/ui/Screen.h"

#include "platform/foundation/Log.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace ui {

Screen& Screen::main()
{
    static Screen screen;
    return screen;
}

Screen::Screen() { reset(); }

void Screen::configure(Size size, double scale)
{
    if (size.width > 0 && size.height > 0)
        size_ = size;
    if (scale > 0)
        scale_ = scale;
}

void Screen::reset()
{
    size_ = {375, 667};
    scale_ = 2;
    paintedScale_ = 0;
    if (const char* env = std::getenv("PLUMGROVE_SCREEN"); env && *env) {
        double w = 0, h = 0, s = 2;
        int n = std::sscanf(env, "%lfx%lf@%lf", &w, &h, &s);
        // The scale may be left out: "414x736" reads two numbers and gets scale 2, while "414"
        // alone is only logged.
        if (n >= 2 && w > 0 && h > 0) {
            size_ = {w, h};
            scale_ = (n == 3 && s > 0) ? s : 2;
        } else {
            fnd::logWarning(std::string("PLUMGROVE_SCREEN not understood: ") + env);
        }
    }
}

} // namespace ui
