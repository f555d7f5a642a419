/*
 * Builds a scrolling column of collapsible sections from plain Qt widgets. Each row of a small
 * table yields a checkable header button and a content widget below it, and the button's toggled
 * signal turns the arrow and shows or hides the content. Headers and contents are appended in
 * step, so one index finds both parts of a section.
 */
#include "ExpandBarExample.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace ombrel::samples::ui {

ExpandBarExample::ExpandBarExample(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Expand Bar"));
    auto *outer = new QVBoxLayout(this);
    auto *scroll = new QScrollArea(this);
    // Fits the inner widget to the viewport and lets it grow in height as sections open.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *bar = new QWidget(scroll);
    auto *items = new QVBoxLayout(bar);
    items->setSpacing(6);
    const struct
    {
        const char *text;
        const char *label;
    } rows[] = {{"Bar 1", "This is Bar 1"}, {"Bar 2", "This is Bar2"}, {"Bar 3", "This is Bar3"}};
    for (const auto &row : rows) {
        auto *header = new QToolButton(bar);
        header->setText(QString::fromLatin1(row.text));
        header->setCheckable(true);
        header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        header->setArrowType(Qt::RightArrow);
        header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto *content = new QWidget(bar);
        auto *grid = new QGridLayout(content);
        grid->setContentsMargins(8 + 5, 8 + 5, 8 + 5, 8 + 5);
        grid->setHorizontalSpacing(5);
        grid->setVerticalSpacing(10);
        grid->addWidget(new QLabel(QString::fromLatin1(row.label), content), 0, 0);
        // Hidden from the start to match the unchecked header and its right arrow.
        content->setVisible(false);
        // The content is the context object, so the connection ends when it is deleted.
        connect(header, &QToolButton::toggled, content, [header, content](bool open) {
            header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
            content->setVisible(open);
        });
        items->addWidget(header);
        items->addWidget(content);
        m_headers.append(header);
        m_contents.append(content);
    }
    // Takes up the spare height, which keeps the sections together at the top.
    items->addStretch(1);
    scroll->setWidget(bar);
    outer->addWidget(scroll);
    resize(300, 200);
}

int ExpandBarExample::main()
{
    ExpandBarExample window;
    window.show();
    return QApplication::exec();
}

} // namespace ombrel::samples::ui
