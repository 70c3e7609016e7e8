#pragma once

namespace entity {

// A width and height, in points or pixels as the operation says.
struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

} // namespace entity
