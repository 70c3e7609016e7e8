#pragma once

// Internal to platform/kit: the media stack's side of a movie player. It is
// built as a module of its own (movie/QtMovieEngine.cpp), opened with the
// first movie, so that a launch does not load Qt Multimedia and the sound
// libraries it links.

#include <QtCore/QUrl>
#include <QtGui/QImage>

#include <functional>

namespace kit::detail {

class MovieEngine {
public:
    enum class Change { Progress, Failed, Ended };
    struct Handlers {
        std::function<void(const QImage&)> frame; // premultiplied ARGB32
        std::function<void(Change)> change;
    };

    virtual ~MovieEngine() = default;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual double position() const = 0; // seconds
    virtual double duration() const = 0; // seconds, 0 until known
};

// The module's one entry: an engine fetching and decoding `source`, whose
// handlers run on the main thread, through its event loop.
using MakeMovieEngine = MovieEngine* (*)(const QUrl& source, MovieEngine::Handlers handlers);
inline constexpr const char* kMakeMovieEngine = "plumgrove_make_movie_engine";

// The module's entry, opened on the first call; null when it cannot be opened.
MakeMovieEngine movieEngineMaker();

} // namespace kit::detail
