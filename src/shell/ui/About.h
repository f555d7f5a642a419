#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace ombrel::shell::ui {

// The About window: a frameless window on top of the others, shaped by the opaque pixels
// (alpha 255) of the edition's About picture, with the version and an OK button. OK and
// Escape close it; dragging with the left button moves it. Not modal: every command opens a
// window of its own.
class About : public QWidget
{
    Q_OBJECT
public:
    static inline const QString imagePath = QStringLiteral("images/OmbrelAdminReports_435x260.png");

    explicit About(QWidget *parent = nullptr);

    // The region of the picture's fully opaque pixels.
    static QRegion opaqueRegion(const QImage &image);

    QPushButton *okButton() const { return m_ok; }
    QLineEdit *versionText() const { return m_version; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QImage m_image;
    QPushButton *m_ok = nullptr;
    QLineEdit *m_version = nullptr;
    QPoint m_start;
    bool m_dragging = false;
};

} // namespace ombrel::shell::ui
