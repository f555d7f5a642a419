#pragma once

#include <QSize>
#include <QTabWidget>

#include <optional>
#include <tuple>

namespace ombrel::util::ui {

// A tab widget that lays itself out again only when something it lays out by has changed.
// A QTabWidget answers every layout request (one reaches it whenever a widget on a page
// changes its size hint: a label its text, a scroll bar shown, a tool bar filled) by
// repainting itself whole, pages included, and passing the request on to its parent; a page
// of many widgets then paints several times over while it settles. A request that finds the
// size, the tab bar's and the pages' size hints and the corner widgets as the last layout
// left them is dropped: the layout it would make is the one in place.
class SteadyTabWidget : public QTabWidget
{
    Q_OBJECT
public:
    using QTabWidget::QTabWidget;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void tabInserted(int index) override;
    void tabRemoved(int index) override;

private:
    using Inputs = std::tuple<QSize, QSize, QSize, bool, QSize, QSize, QSize, QSize, QSize, QSize, int, bool>;
    Inputs layoutInputs() const;
    // What the layout in place was made for (none: not known, the next request is answered).
    std::optional<Inputs> m_laidOutFor;
};

} // namespace ombrel::util::ui
