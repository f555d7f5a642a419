#pragma once

#include <QWidget>

class QToolButton;

namespace ombrel::samples::ui {

// An expand bar of three collapsed items, "Bar 1" to "Bar 3", each holding a label inside a
// margin of 8 pixels; 6 pixels between the items. 300 x 200, titled "Expand Bar".
class ExpandBarExample : public QWidget
{
    Q_OBJECT
public:
    explicit ExpandBarExample(QWidget *parent = nullptr);
    // The header of item i (0 to 2) and its content.
    QToolButton *header(int i) const { return m_headers.at(i); }
    QWidget *content(int i) const { return m_contents.at(i); }
    static int main();

private:
    QList<QToolButton *> m_headers;
    QList<QWidget *> m_contents;
};

} // namespace ombrel::samples::ui
