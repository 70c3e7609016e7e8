#include "platform/render/Simulator.h"

#include "platform/render/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/internal/Painter.h"
#include "platform/render/internal/ScreenList.h"

#include "platform/foundation/Dates.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QInputMethodEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QRasterWindow>
#include <QtGui/QScreen>
#include <QtGui/QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace render {

// Not file-local: the simulator's state below holds one.
class SimulatorWindow final : public QRasterWindow {
public:
    explicit SimulatorWindow(std::filesystem::path snapshots) : snapshots_(std::move(snapshots))
    {
        setTitle(QStringLiteral("plumgrove"));
        const ui::Size points = ui::Screen::main().bounds().size;
        // Points map to the display's logical pixels unless the phone would not fit.
        zoom_ = 1.0;
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect avail = screen->availableGeometry();
            zoom_ = std::min({1.0, avail.width() * 0.95 / points.width, avail.height() * 0.9 / points.height});
        }
        QSize size(static_cast<int>(std::lround(points.width * zoom_)), static_cast<int>(std::lround(points.height * zoom_)));
        ui::Screen::main().setPaintedScale(zoom_ * devicePixelRatio());
        resize(size);
        setMinimumSize(size);
        setMaximumSize(size);
        // Every frame while something moves; none while nothing changes.
        frameTimer_.setInterval(16);
        QObject::connect(&frameTimer_, &QTimer::timeout, [this] { tick(); });
        // Work waiting for a frame (the rest of a long page), or a picture
        // that changes by the clock (a spinner), asks for one.
        fnd::RunLoop::main().setFrameRequester([this] { askForFrame(); });
        // What changes the screen runs on this thread: the run loop's work
        // (it says so), or a Qt event: a timer, a queued call (a reply from
        // another thread) or a socket.
        fnd::RunLoop::main().setChangeObserver([this] { workArrived(); });
        QCoreApplication::instance()->installEventFilter(this);
        workArrived();
    }

    ~SimulatorWindow() override
    {
        QCoreApplication::instance()->removeEventFilter(this);
        fnd::RunLoop::main().setChangeObserver(nullptr);
        fnd::RunLoop::main().setFrameRequester(nullptr);
        ui::Screen::main().setPaintedScale(0);
    }

    int framesPainted() const { return framesPainted_; }
    bool wantsFrame() const { return framePending_ || frameTimer_.isActive(); }
    void askForFrame()
    {
        framePending_ = true;
        update();
    }

    std::function<void()> onClose;
    std::function<void()> frameObserver;

    // The window itself takes the input method's commits, so text in any
    // script can be typed (Chinese through the desktop's input method).
    QObject* focusObject() const override { return const_cast<SimulatorWindow*>(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != this && watched != &frameTimer_) {
            switch (e->type()) {
            case QEvent::Timer:
                if (watched->objectName() != QLatin1String(fnd::RunLoop::kWakeTimerName))
                    workArrived();
                break;
            case QEvent::MetaCall:
            case QEvent::SockAct:
            case QEvent::SockClose:
                workArrived();
                break;
            default:
                if (e->type() >= QEvent::User)
                    workArrived();
                break;
            }
        }
        return false;
    }

    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::InputMethodQuery) {
            auto* query = static_cast<QInputMethodQueryEvent*>(e);
            if (query->queries() & Qt::ImEnabled)
                query->setValue(Qt::ImEnabled, true);
            query->accept();
            return true;
        }
        if (e->type() == QEvent::InputMethod) {
            auto* input = static_cast<QInputMethodEvent*>(e);
            if (!input->commitString().isEmpty()) {
                Input::type(input->commitString().toStdString());
                changed();
            }
            input->accept();
            return true;
        }
        return QRasterWindow::event(e);
    }

    void paintEvent(QPaintEvent*) override
    {
        // Painted at the window's own resolution, so text and lines stay sharp.
        const double scale = zoom_ * devicePixelRatio();
        ui::Screen::main().setPaintedScale(scale); // the window may have moved to another display
        QImage frame = detail::makeScreenCanvas(ui::Screen::main().bounds().size, scale);
        {
            QPainter fp(&frame);
            fp.setRenderHint(QPainter::Antialiasing);
            fp.setRenderHint(QPainter::TextAntialiasing);
            fp.setRenderHint(QPainter::SmoothPixmapTransform);
            fp.scale(scale, scale);
            detail::paintScreen(fp);
            screens_.paint(fp, ui::Screen::main().bounds());
            detail::paintOpenedBanner(fp, ui::Screen::main().bounds());
        }
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // A vibration moves the whole phone sideways.
        const double shift = ui::Application::shared().vibrationOffset() * zoom_;
        if (shift != 0)
            p.fillRect(QRectF(0, 0, width(), height()), Qt::black);
        p.drawImage(QRectF(shift, 0, width(), height()), frame);
        ++framesPainted_;
        framePending_ = false;
        changedSinceFrame_ = false; // this frame shows it
        fnd::RunLoop::main().frameShown();
        if (frameObserver)
            frameObserver();
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        if (screens_.isShown()) {
            screens_.click(toScreen(e->position()), ui::Screen::main().bounds());
            changed();
            return;
        }
        Input::endWheel();
        if (mouseTouch_)
            Input::touch(mouseTouch_, ui::TouchPhase::Cancelled, toScreen(e->position()));
        mouseTouch_ = Input::newTouchId();
        Input::touch(mouseTouch_, ui::TouchPhase::Began, toScreen(e->position()));
        changed();
    }

    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (!mouseTouch_)
            return;
        Input::touch(mouseTouch_, ui::TouchPhase::Moved, toScreen(e->position()));
        changed();
    }

    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton || !mouseTouch_)
            return;
        Input::touch(mouseTouch_, ui::TouchPhase::Ended, toScreen(e->position()));
        mouseTouch_ = 0;
        changed();
    }

    // The wheel scrolls what is under the pointer (with Ctrl it pinches).
    void wheelEvent(QWheelEvent* e) override
    {
        if (screens_.isShown()) {
            screens_.scroll(e->angleDelta().y() > 0 ? -3 : 3);
            askForFrame();
            return;
        }
        if (mouseTouch_)
            return;
        // A notch is 120 units of angle; touchpads give pixels.
        if (e->modifiers() & Qt::ControlModifier) {
            Input::wheelPinch(toScreen(e->position()), e->angleDelta().y() / 120.0);
        } else {
            QPointF delta = !e->pixelDelta().isNull() ? QPointF(e->pixelDelta()) / zoom_
                                                      : QPointF(e->angleDelta()) / 120.0 * Input::kWheelNotch;
            Input::wheel(toScreen(e->position()), {delta.x(), delta.y()});
        }
        changed();
    }

    void keyPressEvent(QKeyEvent* e) override
    {
        if (screens_.isShown() || e->key() == Qt::Key_F3) {
            // F3: the developer list of every registered screen.
            if (screens_.isShown())
                screens_.key(*e);
            else
                screens_.toggle();
            changed();
            return;
        }
        switch (e->key()) {
        case Qt::Key_F5:
            ui::Application::shared().sendMotion(ui::MotionType::Shake);
            break;
        case Qt::Key_F12:
            snapshot();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Input::pressReturn();
            break;
        case Qt::Key_Backspace:
            Input::deleteBackward();
            break;
        default:
            if (e->matches(QKeySequence::Paste)) {
                QString text = QGuiApplication::clipboard()->text();
                if (!text.isEmpty())
                    Input::paste(text.toStdString());
            } else if (!e->text().isEmpty() && e->text().at(0).isPrint() &&
                       !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
                Input::type(e->text().toStdString());
            }
            break;
        }
        changed();
    }

    void closeEvent(QCloseEvent*) override
    {
        if (auto done = std::move(onClose)) {
            onClose = nullptr;
            done();
        }
    }

private:
    ui::Point toScreen(QPointF p) const { return {p.x() / zoom_, p.y() / zoom_}; }

    // The next frame shows what the work changed.
    void workArrived()
    {
        changedSinceFrame_ = true;
        if (!frameTimer_.isActive())
            frameTimer_.start();
    }

    void tick()
    {
        const auto& app = ui::Application::shared();
        const bool moving = ui::View::runningAnimationsEnd() || app.isVibrating() || app.openedBanner();
        // The frame after a movement ends shows where it ended.
        if (moving || movedLastFrame_ || changedSinceFrame_)
            askForFrame();
        changedSinceFrame_ = false;
        movedLastFrame_ = moving;
        if (!moving)
            frameTimer_.stop();
    }

    // An event reached the views: the next frame shows it, and frames go on
    // while what it set moving moves. What it started runs from the event
    // loop after it; the handler never pumps the run loop (that would handle
    // the events queued behind this one inside it) nor waits for decodes.
    void changed()
    {
        workArrived();
        askForFrame();
    }

    void snapshot()
    {
        fnd::DateFormatter stamp("yyyyMMdd-HHmmss");
        auto path = snapshots_ / ("plumgrove-" + stamp.string(fnd::RunLoop::main().now()) + ".png");
        std::string error;
        if (snapshotScreen(path, &error))
            std::printf("snapshot: %s\n", path.string().c_str());
        else
            std::fprintf(stderr, "plumgrove: snapshot failed: %s\n", error.c_str());
        std::fflush(stdout);
    }

    std::filesystem::path snapshots_;
    double zoom_ = 1;
    QTimer frameTimer_;
    bool changedSinceFrame_ = false;
    int framesPainted_ = 0;
    bool framePending_ = false;
    bool movedLastFrame_ = false;
    int mouseTouch_ = 0;
    detail::ScreenList screens_;
};


struct Simulator::Impl {
    std::unique_ptr<SimulatorWindow> window;
};

bool Simulator::displayAvailable()
{
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

Simulator::Simulator(std::filesystem::path snapshotDirectory) : impl_(std::make_unique<Impl>())
{
    impl_->window = std::make_unique<SimulatorWindow>(std::move(snapshotDirectory));
}

Simulator::~Simulator() = default;

void Simulator::show() { impl_->window->show(); }

void Simulator::setOnClose(std::function<void()> onClose) { impl_->window->onClose = std::move(onClose); }

void Simulator::refresh() { impl_->window->askForFrame(); }

int Simulator::framesPainted() const { return impl_->window->framesPainted(); }

bool Simulator::isAtRest() const { return !impl_->window->wantsFrame(); }

void Simulator::setFrameObserver(std::function<void()> observer) { impl_->window->frameObserver = std::move(observer); }

} // namespace render
