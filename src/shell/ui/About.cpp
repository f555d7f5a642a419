/*
 * Builds a small window in the shape of its picture and lets the user move and close it. The
 * constructor loads the picture once into m_image; the window mask and the painting both use that
 * copy at the same origin, so shape and drawing coincide. Since the window has no title bar, the
 * key and mouse handlers do the closing and moving.
 */
#include "About.h"

#include "shell/StaticVersion.h"
#include "util/ui/SWTResourceManager.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace ombrel::shell::ui {

About::About(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("About"));
    // Closing destroys the object, so it has to be created with new, and its pointer must not be
    // used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Velmiron Ombrel Admin"));
    m_image = util::ui::SWTResourceManager::getImage(QStringLiteral("ombrel::shell::OmbrelMainApp"), imagePath)
                  .toImage()
                  .convertToFormat(QImage::Format_ARGB32);
    setFixedSize(629, 454);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("okButton"));
    // QRect takes both corners as inclusive, hence the minus ones: 466 to 579 gives a width of
    // 114, 117 to 139 a height of 23.
    m_ok->setGeometry(QRect(QPoint(466, 117), QPoint(580 - 1, 140 - 1)));
    connect(m_ok, &QPushButton::clicked, this, &QWidget::close);

    m_version = new QLineEdit(QStringLiteral("Version:  ") + StaticVersion::versionNumber, this);
    m_version->setObjectName(QStringLiteral("versionText"));
    m_version->setReadOnly(true);
    m_version->setFrame(false);
    QPalette pal = m_version->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::darkGray);
    m_version->setPalette(pal);
    // From 98 pixels below the top to 343 above the bottom, beside the OK button's column.
    m_version->setGeometry(QRect(QPoint(466, 98), QPoint(580 - 1, height() - 343 - 1)));

    setMask(opaqueRegion(m_image));
    setFocusPolicy(Qt::StrongFocus);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

QRegion About::opaqueRegion(const QImage &image)
{
    // Rows of opaque runs, one rectangle per run: the same shape as one rectangle per pixel.
    QRegion region;
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        int x = 0;
        while (x < img.width()) {
            while (x < img.width() && qAlpha(line[x]) != 255)
                ++x;
            const int start = x;
            while (x < img.width() && qAlpha(line[x]) == 255)
                ++x;
            // A row that ends in other pixels leaves start at the width and adds nothing. Alphas
            // 255, 255, 0, 255 give two runs: x 0 with width 2, and x 3 with width 1.
            if (x > start)
                region += QRect(start, y, x - start, 1);
        }
    }
    return region;
}

void About::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, m_image);
}

void About::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void About::mousePressEvent(QMouseEvent *event)
{
    // Only the first button drags the window.
    m_dragging = event->button() == Qt::LeftButton;
    if (m_dragging)
        m_start = event->position().toPoint();
}

void About::mouseMoveEvent(QMouseEvent *event)
{
    // m_start is the press point inside the window, so the cursor minus it is the new top left
    // corner: pressed at (10, 20) and now at (500, 400), the window goes to (490, 380).
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_start);
}

} // namespace ombrel::shell::ui
