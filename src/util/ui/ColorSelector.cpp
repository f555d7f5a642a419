/*
 * Ties a colour value to a button whose icon is a swatch of it. A click runs open, which asks for
 * a colour, stores it, tells the listeners and repaints; setColorValue stores and repaints without
 * telling them. The swatch image is kept and painted over, then copied into a new icon each time.
 */
#include "ColorSelector.h"

#include <QColorDialog>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include <stdexcept>

namespace ombrel::util::ui {

ColorSelector::ColorSelector(QWidget *parent) : QObject(parent)
{
    m_button = new QPushButton(parent);
    m_button->setAccessibleName(QStringLiteral("ColorSelector.Name"));
    m_extent = computeImageSize(parent);
    m_image = QImage(m_extent, QImage::Format_ARGB32);
    m_image.fill(m_button->palette().color(QPalette::Button));
    m_button->setIcon(QIcon(QPixmap::fromImage(m_image)));
    m_button->setIconSize(m_extent);
    connect(m_button, &QPushButton::clicked, this, &ColorSelector::open);
}

QSize ColorSelector::computeImageSize(const QWidget *control)
{
    const int h = QFontMetrics(control ? control->font() : QFont()).height();
    // A font 16 pixels high gives a swatch of 42 x 16.
    return QSize(3 * h - 6, h);
}

int ColorSelector::addListener(Listener listener)
{
    QMutexLocker lock(&m_listenersMutex);
    const int id = m_nextId++;
    m_listeners.append({id, std::move(listener)});
    return id;
}

void ColorSelector::removeListener(int id)
{
    QMutexLocker lock(&m_listenersMutex);
    // An unknown id removes nothing.
    m_listeners.removeIf([id](const auto &entry) { return entry.first == id; });
}

void ColorSelector::setColorValue(const QColor &value)
{
    m_value = value;
    updateColorImage();
}

void ColorSelector::setEnabled(bool enabled)
{
    m_button->setEnabled(enabled);
}

void ColorSelector::open()
{
    const QColor current = m_value.value_or(Qt::white);
    std::optional<QColor> chosen;
    if (m_choose) {
        chosen = m_choose(current);
    } else {
        const QColor c = QColorDialog::getColor(current, m_button->window());
        // A cancelled dialog returns an invalid colour, which leaves chosen empty and the value
        // untouched.
        if (c.isValid())
            chosen = c;
    }
    if (!chosen)
        return;
    const std::optional<QColor> old = m_value;
    m_value = *chosen;
    QList<QPair<int, Listener>> listeners;
    {
        // Listeners run on a copy, after the lock is released, so one may add or remove listeners
        // without blocking on this non-recursive mutex.
        QMutexLocker lock(&m_listenersMutex);
        listeners = m_listeners;
    }
    // Listeners already read the new value from getColorValue, while the swatch still shows the
    // previous one.
    for (const auto &entry : listeners)
        entry.second({this, PROP_COLORCHANGE, old, *chosen});
    updateColorImage();
}

void ColorSelector::updateColorImage()
{
    if (!m_value)
        throw std::invalid_argument("Argument cannot be null");
    QPainter painter(&m_image);
    painter.setPen(Qt::black);
    // The one-pixel pen reaches one past the given size: at 42 x 16 the outline spans columns 0 to
    // 41 and rows 2 to 14, and the fill covers columns 1 to 40 and rows 3 to 13 inside it.
    painter.drawRect(0, 2, m_extent.width() - 1, m_extent.height() - 4);
    painter.fillRect(1, 3, m_extent.width() - 2, m_extent.height() - 5, *m_value);
    painter.end();
    m_button->setIcon(QIcon(QPixmap::fromImage(m_image)));
}

} // namespace ombrel::util::ui
