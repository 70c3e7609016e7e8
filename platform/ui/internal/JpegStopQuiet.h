#pragma once

// Qt's JPEG reader prints what libjpeg warns of and refuses on stderr. A
// read we stop ourselves ends with a marker libjpeg refuses, handed on
// purpose, and so with two such lines of a picture that is not at fault:
// while one of these lives on a thread, Qt's JPEG messages on that thread
// are dropped. Any other message goes on to the handler before.

namespace ui::detail {

class JpegStopQuiet {
public:
    JpegStopQuiet();
    ~JpegStopQuiet();
    JpegStopQuiet(const JpegStopQuiet&) = delete;
    JpegStopQuiet& operator=(const JpegStopQuiet&) = delete;
};

} // namespace ui::detail
