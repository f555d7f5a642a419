/*
 * Compares what the tab widget would be laid out by now with a record of what it was last laid out
 * for, and swallows a layout request when the two are equal. The other handlers let the base class
 * work first and then drop the record, so the next request goes through.
 */
#include "SteadyTabWidget.h"

#include <QEvent>
#include <QStackedWidget>
#include <QTabBar>

namespace ombrel::util::ui {

namespace {

QSize hintOf(const QWidget *w)
{
    // A missing or hidden widget counts as an invalid size, so showing or hiding a corner widget
    // changes the inputs.
    return w && w->isVisibleTo(w->parentWidget()) ? w->sizeHint() : QSize();
}

} // namespace

SteadyTabWidget::Inputs SteadyTabWidget::layoutInputs() const
{
    const QTabBar *bar = tabBar();
    // Direct children only, so that a stacked widget inside a page is not taken for the tab
    // widget's own.
    const auto *pages = findChild<QStackedWidget *>(QString(), Qt::FindDirectChildrenOnly);
    return {size(),
            bar->sizeHint(),
            bar->minimumSizeHint(),
            bar->isVisibleTo(this),
            pages ? pages->sizeHint() : QSize(),
            pages ? pages->minimumSizeHint() : QSize(),
            hintOf(cornerWidget(Qt::TopLeftCorner)),
            hintOf(cornerWidget(Qt::TopRightCorner)),
            hintOf(cornerWidget(Qt::BottomLeftCorner)),
            hintOf(cornerWidget(Qt::BottomRightCorner)),
            int(tabPosition()),
            documentMode()};
}

bool SteadyTabWidget::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest && isVisible()) {
        const Inputs inputs = layoutInputs();
        if (m_laidOutFor == inputs)
            return true;
        // Recorded before the base class acts: a resize it causes then clears the record, which a
        // later assignment would wrongly restore.
        m_laidOutFor = inputs;
    }
    return QTabWidget::event(event);
}

// The other roads to a new layout: each lays the widget out for what it finds then.
void SteadyTabWidget::resizeEvent(QResizeEvent *event)
{
    QTabWidget::resizeEvent(event);
    m_laidOutFor.reset();
}

void SteadyTabWidget::showEvent(QShowEvent *event)
{
    QTabWidget::showEvent(event);
    m_laidOutFor.reset();
}

void SteadyTabWidget::tabInserted(int index)
{
    QTabWidget::tabInserted(index);
    m_laidOutFor.reset();
}

void SteadyTabWidget::tabRemoved(int index)
{
    QTabWidget::tabRemoved(index);
    m_laidOutFor.reset();
}

} // namespace ombrel::util::ui
