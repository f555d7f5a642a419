#pragma once

#include <QColor>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QSize>

#include <functional>
#include <optional>

class QPushButton;
class QWidget;

namespace ombrel::util::ui {

// A push button showing a swatch of a colour value; pressing it opens the colour dialog, and a
// chosen colour becomes the value, is reported to the listeners (property "colorValue") and
// is painted into the swatch.
class ColorSelector : public QObject
{
    Q_OBJECT
public:
    static inline const QString PROP_COLORCHANGE = QStringLiteral("colorValue");

    struct PropertyChangeEvent
    {
        ColorSelector *source = nullptr;
        QString property;
        std::optional<QColor> oldValue;
        QColor newValue;
    };
    using Listener = std::function<void(const PropertyChangeEvent &)>;

    explicit ColorSelector(QWidget *parent);

    // Returns an id for removeListener.
    int addListener(Listener listener);
    void removeListener(int id);

    QPushButton *getButton() const { return m_button; }
    std::optional<QColor> getColorValue() const { return m_value; }
    void setColorValue(const QColor &value);
    void setEnabled(bool enabled);
    // The colour dialog; `choose` stands in for it in tests (nothing: cancelled).
    void open();
    void setChooser(std::function<std::optional<QColor>(const QColor &current)> choose) { m_choose = std::move(choose); }
    // (3 x line height - 6) x line height of the dialog font.
    static QSize computeImageSize(const QWidget *control);
    // Paints the outline and the value into the swatch; throws std::invalid_argument
    // without a value.
    void updateColorImage();
    QImage swatch() const { return m_image; }

private:
    QPushButton *m_button = nullptr;
    std::optional<QColor> m_value;
    QSize m_extent;
    QImage m_image;
    mutable QMutex m_listenersMutex;
    QList<QPair<int, Listener>> m_listeners;
    int m_nextId = 1;
    std::function<std::optional<QColor>(const QColor &)> m_choose;
};

} // namespace ombrel::util::ui
