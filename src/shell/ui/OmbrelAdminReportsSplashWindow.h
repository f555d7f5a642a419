#pragma once

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QWidget>

class QProgressBar;

namespace ombrel::shell::ui {

// The start-up window: a borderless, always-on-top window shaped by the fully opaque pixels
// of the edition's splash image, with a three-step progress bar (1 shown, 2 start-up
// running, 3 main window built). Esc closes it; it can be dragged with the first button.
// start() posts the start-up routine: load the settings, build the main window (which
// closes the splash) and show it.
class OmbrelAdminReportsSplashWindow : public QWidget
{
    Q_OBJECT
public:
    explicit OmbrelAdminReportsSplashWindow(const QString &imagePath);

    // The window shape: every pixel whose alpha is 255 (without an alpha channel, every
    // pixel). An image that cannot be read gives no shape.
    static QRegion regionFromImage(const QImage &image);
    // Centred horizontally; vertically centred, plus offsetY.
    static QPoint placement(const QRect &monitor, const QSize &window, int offsetY);

    QProgressBar *progressBar() const { return m_progressBar; }
    const QImage &image() const { return m_image; }
    // Shows the splash and posts the start-up routine.
    void start();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void startUp();

    QImage m_image;
    QProgressBar *m_progressBar = nullptr;
    QPoint m_dragOffset;
};

} // namespace ombrel::shell::ui
