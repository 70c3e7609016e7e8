// The movie player's media stack: Qt Multimedia, in a module of its own.
#include "platform/kit/internal/MovieEngine.h"

#include <QtCore/QObject>
#include <QtGui/QGuiApplication>
#include <QtMultimedia/QAudioDevice>
#include <QtMultimedia/QAudioOutput>
#include <QtMultimedia/QMediaDevices>
#include <QtMultimedia/QMediaPlayer>
#include <QtMultimedia/QVideoFrame>
#include <QtMultimedia/QVideoSink>

#include <algorithm>
#include <memory>

namespace kit::detail {

namespace {

// Plays one movie from a URL through QMediaPlayer and reports back through the handlers it was
// given. Decoded frames go from the player to the sink, then through takeFrame to the frame
// handler as images; progress, end and failure go to the change handler. These calls are queued to
// `context_`, so they run only while the event loop of the thread that built the object is
// turning.
class QtMovieEngine final : public MovieEngine {
public:
    QtMovieEngine(const QUrl& source, Handlers handlers) : handlers_(std::move(handlers))
    {
        player_.setVideoSink(&sink_);
        // Sound only where there is somewhere to play it (never headless).
        if (QGuiApplication::platformName() != QStringLiteral("offscreen") && !QMediaDevices::audioOutputs().isEmpty()) {
            // Left null otherwise: the player then has no audio output and the movie runs silent.
            audio_ = std::make_unique<QAudioOutput>();
            player_.setAudioOutput(audio_.get());
        }
        // Everything arrives on the main thread, through its event loop.
        QObject::connect(&sink_, &QVideoSink::videoFrameChanged, &context_,
                         [this](const QVideoFrame& frame) { takeFrame(frame); }, Qt::QueuedConnection);
        // The new position is not passed on; a handler that wants it asks position().
        QObject::connect(&player_, &QMediaPlayer::positionChanged, &context_,
                         [this](qint64) { handlers_.change(Change::Progress); }, Qt::QueuedConnection);
        QObject::connect(&player_, &QMediaPlayer::durationChanged, &context_,
                         [this](qint64) { handlers_.change(Change::Progress); }, Qt::QueuedConnection);
        QObject::connect(&player_, &QMediaPlayer::errorOccurred, &context_,
                         [this](QMediaPlayer::Error error, const QString&) {
                             if (error != QMediaPlayer::NoError)
                                 handlers_.change(Change::Failed);
                         },
                         Qt::QueuedConnection);
        // A source that cannot be played may show up here and as an error above, so Failed can
        // arrive more than once.
        QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &context_,
                         [this](QMediaPlayer::MediaStatus status) {
                             if (status == QMediaPlayer::InvalidMedia)
                                 handlers_.change(Change::Failed);
                             else if (status == QMediaPlayer::EndOfMedia)
                                 handlers_.change(Change::Ended);
                         },
                         Qt::QueuedConnection);
        // Set last, so that nothing the loading reports comes before the connections are there.
        player_.setSource(source);
    }

    ~QtMovieEngine() override
    {
        // Cut before stop(), whose own signals would otherwise queue more calls into an object on
        // its way out.
        QObject::disconnect(&sink_, nullptr, &context_, nullptr);
        QObject::disconnect(&player_, nullptr, &context_, nullptr);
        player_.stop();
    }

    void play() override { player_.play(); }
    void pause() override { player_.pause(); }
    void stop() override { player_.stop(); }
    double position() const override { return static_cast<double>(player_.position()) / 1000.0; }
    // Milliseconds to seconds, 1500 giving 1.5; a negative length counts as 0.
    double duration() const override { return static_cast<double>(std::max<qint64>(0, player_.duration())) / 1000.0; }

private:
    void takeFrame(const QVideoFrame& frame)
    {
        // An empty frame is dropped, so it never replaces the last picture handed over.
        if (!frame.isValid())
            return;
        QImage image = frame.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (!image.isNull())
            handlers_.frame(image);
    }

    Handlers handlers_;
    // Declared after `handlers_` and so destroyed before it; calls still queued to it go with it.
    QObject context_;
    QMediaPlayer player_;
    QVideoSink sink_;
    std::unique_ptr<QAudioOutput> audio_;
};

} // namespace

} // namespace kit::detail

// C linkage keeps the name unmangled, for lookup in the built module. The caller owns the engine
// returned and must delete it.
extern "C" __attribute__((visibility("default"))) kit::detail::MovieEngine*
plumgrove_make_movie_engine(const QUrl& source, kit::detail::MovieEngine::Handlers handlers)
{
    return new kit::detail::QtMovieEngine(source, std::move(handlers));
}
