#pragma once

// Pictures of a phone camera's size, made at start, and the process's
// memory, for benchmarks of what such pictures cost, measured in a process
// of their own. Plain ones of any size, cheap to make, are in CameraJpeg.h.

#include "bench/CameraJpeg.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace bench {

// A picture as a JPEG of ordinary quality.
inline std::string jpegBytes(const QImage& picture)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG", 85);
    return out.toStdString();
}

// A 4000 x 3000 photo as a phone camera takes it, as a JPEG.
inline std::string cameraPhoto()
{
    QImage picture(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 4000, 3000);
    gradient.setColorAt(0, QColor::fromHsv(100, 140, 220));
    gradient.setColorAt(1, QColor::fromHsv(220, 160, 120));
    painter.fillRect(picture.rect(), gradient);
    painter.setBrush(Qt::white);
    for (int i = 0; i < 40; ++i)
        painter.drawEllipse(QPointF(100 * i, 75 * i), 200 + 10 * i, 150);
    painter.end();
    return jpegBytes(picture);
}

// The peak resident memory of this process in MB, or (`now`) its resident memory.
inline double peakResidentMB(bool now = false)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const char* field = now ? "VmRSS:" : "VmHWM:";
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}
inline double residentMB() { return peakResidentMB(true); }

// This program again with `flag` alone, in a process of its own whose peak
// is its own, under this one's name (its figures are this program's); its
// exit code, 128 and the signal when one ended it, 127 when it did not start.
inline int runInOwnProcess(const char* flag)
{
    std::fflush(stdout);
    char* argv[] = {program_invocation_name, const_cast<char*>(flag), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, environ) != 0)
        return 127;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return 127;
    return WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 127;
}

} // namespace bench
