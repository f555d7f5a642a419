/*
 * Shows how far a parent's background reaches its children by imitating three inheritance modes
 * with Qt palettes. Each group gets its palette first and its row of children second, and the mode
 * without inheritance then undoes the effect child by child. Everything is built once in the
 * constructor.
 */
#include "Snippet237.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ombrel::samples::ui {

Snippet237::Snippet237(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Composite.setBackgroundMode()"));
    auto *layout = new QVBoxLayout(this);
    // Inheritance of the background: none, the default (children that draw no background of
    // their own show it) and forced (every child shows it).
    const struct
    {
        const char *title;
        bool children;
        bool force;
    } modes[] = {{"SWT.INHERIT_NONE", false, false}, {"SWT.INHERIT_DEFAULT", true, false}, {"SWT.INHERIT_FORCE", true, true}};
    for (const auto &mode : modes) {
        auto *group = new QGroupBox(QString::fromLatin1(mode.title), this);
        // A plain child widget paints its Window colour only with this switched on; without it the
        // cyan set below would not fill the group.
        group->setAutoFillBackground(true);
        QPalette palette = group->palette();
        palette.setColor(QPalette::Window, Qt::cyan);
        // Base is the role that item views and text fields fill their interior with, so only
        // changing it too makes the list and the text field cyan.
        if (mode.force)
            palette.setColor(QPalette::Base, Qt::cyan);
        group->setPalette(palette);
        createChildren(group);
        if (!mode.children) {
            // The children inherit the group's palette, so each is given the application's palette
            // for its class and fills itself with it, which covers the cyan. Needs the children to
            // exist already; deeper widgets such as the list's viewport are not visited.
            for (QWidget *child : group->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
                child->setAutoFillBackground(true);
                child->setPalette(QApplication::palette(child));
            }
        }
        layout->addWidget(group);
    }
    adjustSize();
}

void Snippet237::createChildren(QWidget *parent)
{
    auto *row = new QHBoxLayout(parent);
    row->setContentsMargins(3, 3, 3, 3);
    row->setSpacing(3);
    auto *list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    list->addItems({QStringLiteral("List item 1"), QStringLiteral("List item 2")});
    row->addWidget(list);
    row->addWidget(new QLabel(QStringLiteral("Label"), parent));
    row->addWidget(new QRadioButton(QStringLiteral("Radio Button"), parent));
    row->addWidget(new QCheckBox(QStringLiteral("Check box Button"), parent));
    row->addWidget(new QPushButton(QStringLiteral("Push Button"), parent));
    row->addWidget(new QLineEdit(QStringLiteral("Text"), parent));
}

int Snippet237::main()
{
    Snippet237 window;
    window.show();
    return QApplication::exec();
}

} // namespace ombrel::samples::ui
