#include "PromptParent.h"

#include <QVariant>
#include <QWidget>

namespace ombrel::messagebox::ui {

namespace {

constexpr const char *transientProperty = "ombrelTransientWindow";

} // namespace

void markTransient(QWidget *window)
{
    if (window)
        window->setProperty(transientProperty, true);
}

bool isTransient(const QWidget *window)
{
    return window && window->property(transientProperty).toBool();
}

QWidget *lastingWindow(QWidget *window)
{
    QWidget *shell = window ? window->window() : nullptr;
    while (shell && isTransient(shell)) {
        QWidget *above = shell->parentWidget();
        shell = above ? above->window() : nullptr;
    }
    return shell;
}

} // namespace ombrel::messagebox::ui
