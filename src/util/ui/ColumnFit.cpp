#include "ColumnFit.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

namespace ombrel::util::ui {

namespace {

// Widths users chose this session: session key -> header text -> width.
QHash<QString, QHash<QString, int>> &chosenWidths()
{
    static QHash<QString, QHash<QString, int>> widths;
    return widths;
}

QString headerTextOf(const QHeaderView *header, int column)
{
    const QAbstractItemModel *model = header->model();
    const QString text = model ? model->headerData(column, Qt::Horizontal).toString() : QString();
    return text.isEmpty() ? QStringLiteral("#%1").arg(column) : text;
}

// What a text of Latin-1 characters is estimated to take in a font: the sum of its
// characters' advances (fractional, each character measured once per font), which leaves out
// only what shaping a whole line changes (kerning, ligatures: a pixel or two). A text with
// any other character gets no estimate (-1): it is always measured.
class AdvanceEstimate
{
public:
    explicit AdvanceEstimate(const QFont &font) : m_metrics(font) { m_advances.fill(-1); }

    qreal of(QStringView text)
    {
        qreal sum = 0;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u >= m_advances.size())
                return -1;
            qreal &advance = m_advances[u];
            if (advance < 0)
                advance = m_metrics.horizontalAdvance(c);
            sum += advance;
        }
        return sum;
    }

private:
    QFontMetricsF m_metrics;
    std::array<qreal, 256> m_advances{};
};

// The width a table's cells of one column ask for, over the rows QTableView::sizeHintForColumn
// looks at (those shown, then the ones below and above them, at most the row header's resize
// precision in all). The view asks the delegate of every one of those rows, and each answer
// lays the cell out with the style: for a report of many columns that took longer than reading
// its rows. Here the texts are compared by their estimated advance first, and only the few
// widest of each kind of cell (its font, icon and check box) are laid out as lines with the
// font; the delegate is asked only for the widest text of each kind and for the cells a text
// width cannot stand for (several lines, a size of their own, a widget): the same width at a
// fraction of the cost.
int tableCellsWidth(const QTableView *table, int column)
{
    // The texts with the largest estimates measured exactly, per kind of cell: what shaping
    // changes is far smaller than the difference between the widest text and the tenth.
    constexpr qsizetype measuredPerKind = 16;
    const QAbstractItemModel *model = table->model();
    const QHeaderView *rowsHeader = table->verticalHeader();
    const QModelIndex root = table->rootIndex();
    const int rows = model ? model->rowCount(root) : 0;
    int top = 0;
    int bottom = rows - 1;
    if (table->isVisible()) {
        top = std::max(0, rowsHeader->visualIndexAt(0));
        const int shownBottom = rowsHeader->visualIndexAt(table->viewport()->height());
        if (shownBottom >= 0)
            bottom = shownBottom;
    }
    // The header's precision: that many rows (0: those shown, -1: all).
    const int precision = rowsHeader->resizeContentsPrecision();
    const int limit = precision < 0 ? rows : precision == 0 ? bottom - top + 1 : precision;
    struct Candidate
    {
        qreal estimate = 0;
        int order = 0;  // in the order the view looks at the rows
        QString text;
        QModelIndex index;
    };
    struct Kind
    {
        QString fontKey;
        bool icon = false;
        bool check = false;
        QFont font;
        std::vector<Candidate> candidates;
        std::vector<Candidate> unestimated;
    };
    std::vector<Kind> kinds;
    QList<QModelIndex> direct;
    QHash<QString, AdvanceEstimate> estimates;
    int processed = 0;
    // Visual rows in the view's order of looking: the shown ones, then below, then above.
    for (int step = 0; step < rows && processed < limit; ++step) {
        const int visual = top + step < rows ? top + step : rows - 1 - step;
        const int logical = rowsHeader->logicalIndex(visual);
        if (rowsHeader->isSectionHidden(logical))
            continue;
        ++processed;
        const QModelIndex index = model->index(logical, column, root);
        QString text = index.data(Qt::DisplayRole).toString();
        if (index.data(Qt::SizeHintRole).isValid() || table->indexWidget(index)
            || text.contains(QLatin1Char('\n')) || text.contains(QChar::LineSeparator)) {
            direct.append(index);
            continue;
        }
        const QVariant fontData = index.data(Qt::FontRole);
        const QFont font = fontData.isValid() ? qvariant_cast<QFont>(fontData).resolve(table->font()) : table->font();
        const QString fontKey = fontData.isValid() ? font.key() : QString();
        const bool icon = index.data(Qt::DecorationRole).isValid();
        const bool check = index.data(Qt::CheckStateRole).isValid();
        auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const Kind &k) {
            return k.icon == icon && k.check == check && k.fontKey == fontKey;
        });
        if (kind == kinds.end())
            kind = kinds.insert(kinds.end(), Kind{fontKey, icon, check, font, {}, {}});
        auto estimate = estimates.find(fontKey);
        if (estimate == estimates.end())
            estimate = estimates.insert(fontKey, AdvanceEstimate(font));
        Candidate candidate{estimate->of(text), processed, std::move(text), index};
        (candidate.estimate < 0 ? kind->unestimated : kind->candidates).push_back(std::move(candidate));
    }
    for (Kind &kind : kinds) {
        // The widest estimates (the earlier row first among equals), then every text without
        // an estimate; of those the widest by its measured advance, the earliest among equals.
        const auto wider = [](const Candidate &a, const Candidate &b) {
            return a.estimate != b.estimate ? a.estimate > b.estimate : a.order < b.order;
        };
        const auto measured = std::min<qsizetype>(measuredPerKind, qsizetype(kind.candidates.size()));
        std::partial_sort(kind.candidates.begin(), kind.candidates.begin() + measured, kind.candidates.end(), wider);
        kind.candidates.resize(size_t(measured));
        kind.candidates.insert(kind.candidates.end(), std::make_move_iterator(kind.unestimated.begin()),
                               std::make_move_iterator(kind.unestimated.end()));
        const QFontMetrics metrics(kind.font);
        int widestAdvance = -1;
        int widestOrder = 0;
        QModelIndex widestIndex;
        for (const Candidate &c : std::as_const(kind.candidates)) {
            const int advance = metrics.horizontalAdvance(c.text);
            if (advance > widestAdvance || (advance == widestAdvance && c.order < widestOrder)) {
                widestAdvance = advance;
                widestOrder = c.order;
                widestIndex = c.index;
            }
        }
        direct.append(widestIndex);
    }
    int hint = 0;
    for (const QModelIndex &index : std::as_const(direct)) {
        if (const QWidget *editor = table->indexWidget(index))
            hint = std::max(hint, editor->sizeHint().width());
        hint = std::max(hint, table->sizeHintForIndex(index).width());
    }
    return table->showGrid() ? hint + 1 : hint;
}

} // namespace

ColumnFit::ColumnFit(QAbstractItemView *view, const QString &sessionKey, int stretchColumn)
    : QObject(view), m_view(view), m_key(sessionKey), m_stretch(stretchColumn)
{
    setObjectName(QStringLiteral("columnFit"));
}

ColumnFit *ColumnFit::install(QAbstractItemView *view, const QString &sessionKey, int stretchColumn)
{
    delete of(view);
    auto *rule = new ColumnFit(view, sessionKey, stretchColumn);
    QHeaderView *header = rule->header();
    if (!header)
        return rule;
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    // Names are shown whole: a view too narrow for them scrolls instead of eliding them.
    view->setTextElideMode(Qt::ElideNone);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    if (auto *tree = qobject_cast<QTreeView *>(view))
        tree->setUniformRowHeights(true);
    connect(header, &QHeaderView::sectionResized, rule, [rule](int column, int, int width) {
        // A width the user dragged: kept for the session under the column's header text.
        if (rule->m_fitting || !rule->header())
            return;
        chosenWidths()[rule->m_key].insert(headerTextOf(rule->header(), column), width);
    });
    if (QAbstractItemModel *model = view->model()) {
        connect(model, &QAbstractItemModel::modelReset, rule, &ColumnFit::scheduleFit);
        connect(model, &QAbstractItemModel::layoutChanged, rule, &ColumnFit::scheduleFit);
        connect(model, &QAbstractItemModel::rowsInserted, rule, &ColumnFit::scheduleFit);
        connect(model, &QAbstractItemModel::rowsRemoved, rule, &ColumnFit::scheduleFit);
        connect(model, &QAbstractItemModel::dataChanged, rule, &ColumnFit::scheduleFit);
        connect(model, &QAbstractItemModel::columnsInserted, rule, &ColumnFit::scheduleFit);
    }
    if (auto *tree = qobject_cast<QTreeView *>(view)) {
        connect(tree, &QTreeView::expanded, rule, &ColumnFit::scheduleFit);
        connect(tree, &QTreeView::collapsed, rule, &ColumnFit::scheduleFit);
    }
    rule->m_viewport = view->viewport();
    view->viewport()->installEventFilter(rule);
    rule->fit();
    return rule;
}

ColumnFit *ColumnFit::of(const QAbstractItemView *view)
{
    return view ? view->findChild<ColumnFit *>(QStringLiteral("columnFit"), Qt::FindDirectChildrenOnly) : nullptr;
}

void ColumnFit::setStretchColumn(int column)
{
    m_stretch = column;
    fit();
}

int ColumnFit::stretchColumn() const
{
    const QHeaderView *h = header();
    const int count = h ? h->count() : 0;
    return m_stretch >= 0 && m_stretch < count ? m_stretch : count - 1;
}

void ColumnFit::resetSessionWidths()
{
    chosenWidths().clear();
}

QHeaderView *ColumnFit::header() const
{
    if (auto *table = qobject_cast<QTableView *>(m_view.data()))
        return table->horizontalHeader();
    if (auto *tree = qobject_cast<QTreeView *>(m_view.data()))
        return tree->header();
    return nullptr;
}

int ColumnFit::contentWidth(int column) const
{
    const QHeaderView *h = header();
    const int headerWidth = h->isHidden() ? 0 : h->sectionSizeHint(column);
    // The cells' widths (public through the base class; the views narrow its access).
    const QAbstractItemView *view = m_view.data();
    if (const auto *table = qobject_cast<const QTableView *>(view))
        return std::max(headerWidth, tableCellsWidth(table, column));
    return std::max(headerWidth, view->sizeHintForColumn(column));
}

void ColumnFit::scheduleFit()
{
    // Rows arrive in batches: one layout after the batch.
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        fit();
    });
}

void ColumnFit::fit()
{
    QHeaderView *h = header();
    if (!m_view || !h || h->count() == 0)
        return;
    m_fitting = true;
    const QHash<QString, int> chosen = chosenWidths().value(m_key);
    const int stretch = stretchColumn();
    int others = 0;
    for (int column = 0; column < h->count(); ++column) {
        if (column == stretch || h->isSectionHidden(column))
            continue;
        const int width = chosen.value(headerTextOf(h, column), std::min(contentWidth(column), maxFitWidth));
        h->resizeSection(column, std::max(width, h->minimumSectionSize()));
        others += h->sectionSize(column);
    }
    if (stretch >= 0 && !h->isSectionHidden(stretch)) {
        const QString key = headerTextOf(h, stretch);
        const int available = m_view->viewport()->width() - others;
        const int width = chosen.contains(key) ? chosen.value(key) : std::max(contentWidth(stretch), available);
        h->resizeSection(stretch, std::max(width, h->minimumSectionSize()));
    }
    m_fitting = false;
}

bool ColumnFit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == m_viewport.data())
        scheduleFit();
    return QObject::eventFilter(watched, event);
}

} // namespace ombrel::util::ui
