/*
 * Keeps a window on screen while the main window is built behind it. The constructor loads the
 * image, takes the window's outline from it and centres the result; start() then posts startUp(),
 * which hands this splash to the new main window, and that window closes it once it shows. Without
 * a readable image the window keeps its full rectangle, filled with one colour.
 */
#include "OmbrelAdminReportsSplashWindow.h"

#include "OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/LogCategories.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

static void initSplashResources()
{
    // Q_INIT_RESOURCE may not be used inside a namespace, hence this global function. Resources
    // linked in from a static library need this call before their paths can be found.
    Q_INIT_RESOURCE(images);
}

namespace ombrel::shell::ui {

namespace {
constexpr int splashWidth = 602;
constexpr int splashHeight = 454;
} // namespace

QRegion OmbrelAdminReportsSplashWindow::regionFromImage(const QImage &image)
{
    if (image.isNull())
        return {};
    QImage mask(image.size(), QImage::Format_MonoLSB);
    mask.setColorCount(2);
    mask.setColor(0, qRgb(255, 255, 255));
    // QBitmap treats black pixels as set, so index 1 must be the black entry; QRegion then keeps
    // exactly those pixels.
    mask.setColor(1, qRgb(0, 0, 0));
    const bool alpha = image.hasAlphaChannel();
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            mask.setPixel(x, y, (!alpha || qAlpha(line[x]) == 255) ? 1 : 0);
    }
    return QRegion(QBitmap::fromImage(mask));
}

// For a 1920 by 1080 monitor at the origin and a 602 by 454 window this gives 659, 313.
QPoint OmbrelAdminReportsSplashWindow::placement(const QRect &monitor, const QSize &window, int offsetY)
{
    return {monitor.x() + (monitor.width() - window.width()) / 2,
            monitor.y() + (monitor.height() - window.height()) / 2 + offsetY};
}

OmbrelAdminReportsSplashWindow::OmbrelAdminReportsSplashWindow(const QString &imagePath)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::SplashScreen)
{
    static const bool registered = (initSplashResources(), true);
    Q_UNUSED(registered);
    setObjectName(QStringLiteral("splashWindow"));
    m_image.load(QStringLiteral(":/") + imagePath);
    if (m_image.isNull())
        qCWarning(util::lcUtil, "splash image \"%s\" is missing or unreadable; the splash shows the progress only",
                  qPrintable(imagePath));
    // No platform splash shows the image here, so the window shows it itself, with the
    // progress along its lower edge.
    setFixedSize(splashWidth, splashHeight);
    m_progressBar = new QProgressBar(this);
    m_progressBar->setTextVisible(false);
    m_progressBar->setRange(0, 3);
    m_progressBar->setGeometry(28, splashHeight - 12 - 14, splashWidth - 56, 12);
    m_progressBar->setValue(1);
    const QRegion shape = regionFromImage(m_image);
    if (!shape.isEmpty())
        setMask(shape);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(placement(screen->geometry(), size(), 0));
}

void OmbrelAdminReportsSplashWindow::start()
{
    show();
    // A zero timer fires when the event loop runs again, so the caller returns before the main
    // window is built.
    QTimer::singleShot(0, this, [this] { startUp(); });
}

void OmbrelAdminReportsSplashWindow::startUp()
{
    m_progressBar->setValue(2);
    singletons::ReadWriteFileSingleton::instance();
    auto *window = new OmbrelMainAppWindow(OmbrelMainAppWindow::shellHeading, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_progressBar->setValue(3);
    window->open();
}

void OmbrelAdminReportsSplashWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_image.isNull())
        p.drawImage(0, 0, m_image);
    else
        p.fillRect(rect(), QColor(40, 90, 170));
}

void OmbrelAdminReportsSplashWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

void OmbrelAdminReportsSplashWindow::mousePressEvent(QMouseEvent *event)
{
    // The window has no frame, so the press position inside it is also the distance from its
    // top-left corner to the pointer, which mouseMoveEvent keeps constant.
    if (event->button() == Qt::LeftButton)
        m_dragOffset = event->position().toPoint();
}

void OmbrelAdminReportsSplashWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - m_dragOffset);
}

} // namespace ombrel::shell::ui
