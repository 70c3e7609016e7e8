// The start-up benchmark's reference: the least a Qt program does to show a
// frame headless. It starts Qt, paints one phone-sized frame at scale 2 with
// a line of text, saves it as PNG (as fast as the snapshots are saved) and ends.
#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    QImage frame(750, 1334, QImage::Format_RGB32);
    frame.fill(Qt::white);
    {
        QPainter p(&frame);
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(QFont(QStringLiteral("sans-serif"), 32));
        p.fillRect(QRectF(0, 0, 750, 40), Qt::black);
        p.drawText(QRectF(0, 600, 750, 134), Qt::AlignCenter, QStringLiteral("登录 Sign in"));
    }
    return frame.save(QString::fromLocal8Bit(argv[1]), "PNG", 85) ? 0 : 1;
}
