#pragma once

#include <QPixmap>
#include <QWidget>

namespace ombrel::samples::wizards::ui {

// A frameless window, always on top, cut to a mesh of 100 x 100 dots (every second pixel of
// every second row, 199 x 199 pixels) with the splash picture stretched into it. Nothing in
// the window closes it.
class Snippet180 : public QWidget
{
    Q_OBJECT
public:
    explicit Snippet180(QWidget *parent = nullptr);
    static int main();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};

} // namespace ombrel::samples::wizards::ui
