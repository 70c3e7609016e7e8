#include "platform/ui/internal/JpegStopQuiet.h"

#include <QtCore/QtGlobal>

#include <cstdio>
#include <cstring>

namespace ui::detail {

namespace {

// The stops of this thread now going on.
constinit thread_local int quietStops = 0;
QtMessageHandler handlerBefore = nullptr;

void dropStoppedJpegMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (quietStops > 0 && context.category && std::strcmp(context.category, "qt.gui.imageio.jpeg") == 0)
        return;
    if (handlerBefore)
        handlerBefore(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// At start, beneath any handler installed later (a test's), which hands
// this one back when it goes.
[[maybe_unused]] const bool installed = [] {
    handlerBefore = qInstallMessageHandler(dropStoppedJpegMessages);
    return true;
}();

} // namespace

JpegStopQuiet::JpegStopQuiet() { ++quietStops; }

JpegStopQuiet::~JpegStopQuiet() { --quietStops; }

} // namespace ui::detail
