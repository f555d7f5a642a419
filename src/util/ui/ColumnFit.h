#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class QAbstractItemView;
class QHeaderView;

namespace ombrel::util::ui {

// The column rule of the program's tables and trees: a column fits its content (header and
// cells, at most maxFitWidth so one long text cannot push the others away), the stretch
// column (the DN column, else the last) shows its content whole and takes the width the
// others leave; when the view is too narrow for all of it, the view scrolls sideways instead
// of cutting names. Every column stays resizable by the user; a width the user chose is kept
// for the rest of the session, also by a later view of the same kind (the same session key),
// and the rule leaves that column alone from then on.
class ColumnFit : public QObject
{
    Q_OBJECT
public:
    static constexpr int maxFitWidth = 400;

    // Installs the rule on the view (the horizontal header of a table, the header of a tree,
    // shown or not). stretchColumn -1: the last column. The rule runs again when the rows or
    // the view's width change. Returns the rule object (a child of the view).
    static ColumnFit *install(QAbstractItemView *view, const QString &sessionKey, int stretchColumn = -1);
    static ColumnFit *of(const QAbstractItemView *view);

    void setStretchColumn(int column);
    int stretchColumn() const;
    // Lays the columns out now.
    void fit();
    // Forgets the widths users chose this session (tests).
    static void resetSessionWidths();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ColumnFit(QAbstractItemView *view, const QString &sessionKey, int stretchColumn);
    QHeaderView *header() const;
    int contentWidth(int column) const;
    void scheduleFit();

    QPointer<QAbstractItemView> m_view;
    // The viewport whose resizes are watched, kept as a plain object: its events also arrive
    // while the view is being destroyed, when the view may no longer be used as a view.
    QPointer<QObject> m_viewport;
    QString m_key;
    int m_stretch;
    bool m_fitting = false;
    bool m_scheduled = false;
};

} // namespace ombrel::util::ui
