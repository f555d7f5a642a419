#include "ReportTableModel.h"

#include "OmbrelBrowserView.h"
#include "browser/OmbrelBrowser.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/ui/IconCache.h"

#include <QIcon>
#include <QSet>

#include <algorithm>

namespace ombrel::browser::ui {

using export_::reports::ReportsDO;
using singletons::ReadWriteFileSingleton;
using util::ui::IconCache;

namespace {

// The editors whose cells keep the readable date of the raw value in their bytes.
bool isTimeEditor(const QString &editor)
{
    return editor == QLatin1String("Generalized Time Editor") || editor == QLatin1String("AD Time Editor")
           || editor == QLatin1String("Unix Time Editor") || editor == QLatin1String("Nano 100 Editor");
}

QPixmap reportStockImage(int number)
{
    const auto &images = IconCache::instance().stockImages;
    return number >= 0 && number < images.size() ? images.at(number) : QPixmap();
}

// Indices of the row colours of the settings.
constexpr int objectClassColour = 0;
constexpr int optionalColour = 2;
constexpr int operationalColour = 3;

} // namespace

ReportTableModel::ReportTableModel(EditorLookup editors, QString connectionName, QObject *parent)
    : QAbstractTableModel(parent), m_editors(std::move(editors)), m_connectionName(std::move(connectionName))
{
}

ReportTableModel::EditorLookup ReportTableModel::editorsOf(const std::shared_ptr<OmbrelBrowser> &browser)
{
    if (!browser)
        return {};
    const std::weak_ptr<OmbrelBrowser> weak = browser;
    const QString connection = browser->connectionName();
    return [weak, connection](const QString &attribute) {
        const auto alive = weak.lock();
        return alive ? alive->getValueEditors(attribute, connection) : QString();
    };
}

QStringList ReportTableModel::columnKeysFor(const QList<ReportsDO> &rows, const QStringList &asked)
{
    QStringList rowKeys;
    QSet<QString> seen;
    // The rows of one run share their cell kinds: each kind's key is looked at once, and a
    // cell of the same kind as the previous row's cell at its place (most rows of a run come
    // in the same shape) not even that.
    QSet<const export_::reports::ReportCellKind *> kindsSeen;
    QList<const export_::reports::ReportCellKind *> previous;
    for (const ReportsDO &row : rows) {
        const export_::reports::ReportCells &cells = row.cells();
        if (previous.size() < cells.size())
            previous.resize(cells.size());
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const export_::reports::ReportCellKind &kind = cells.kind(i);
            if (previous.at(i) == &kind)
                continue;
            previous[i] = &kind;
            if (kindsSeen.contains(&kind))
                continue;
            kindsSeen.insert(&kind);
            const QString &key = kind.reportingAttribute;
            if (!key.isEmpty() && !seen.contains(key)) {
                seen.insert(key);
                rowKeys << key;
            }
        }
    }
    std::sort(rowKeys.begin(), rowKeys.end());

    QStringList keys{numberKey, entryKey, dnKey};
    const auto listed = [&keys](const QString &key) { return keys.contains(key, Qt::CaseInsensitive); };
    for (const QString &name : asked) {
        const QString trimmed = name.trimmed();
        if (trimmed.isEmpty() || trimmed == QLatin1String("*") || listed(trimmed))
            continue;
        const bool membership = trimmed.compare(QLatin1String("member"), Qt::CaseInsensitive) == 0
                                || trimmed.compare(QLatin1String("memberOf"), Qt::CaseInsensitive) == 0;
        const auto carried = std::find_if(rowKeys.cbegin(), rowKeys.cend(), [&trimmed](const QString &key) {
            return key.compare(trimmed, Qt::CaseInsensitive) == 0;
        });
        if (membership && carried != rowKeys.cend())
            continue;  // placed with the rows' keys, beside its further values
        keys << (carried != rowKeys.cend() ? *carried : trimmed);
    }
    for (const QString &key : std::as_const(rowKeys)) {
        if (!keys.contains(key))
            keys << key;
    }
    return keys;
}

QString ReportTableModel::headerText(const QString &key)
{
    if (key == entryKey || key == numberKey)
        return QString();
    if (key == dnKey)
        return QStringLiteral("dn");
    const qsizetype at = key.indexOf(valueSeparator);
    return at < 0 ? key : key.left(at);
}

void ReportTableModel::setReport(const QList<ReportsDO> &rows, const QStringList &columnKeys, const QStringList &asked)
{
    beginResetModel();
    m_rows = rows;
    m_keys = columnKeys;
    m_asked = asked;
    m_settingsColours = ReadWriteFileSingleton::getAttributeColorArray();
    m_operational = ReadWriteFileSingleton::getAllOperationalAttr(m_connectionName);
    m_colours.clear();
    for (const QString &key : std::as_const(m_keys))
        m_colours << colourOf(key);
    endResetModel();
}

QColor ReportTableModel::colourOf(const QString &key) const
{
    const QString header = headerText(key);
    int kind = optionalColour;
    if (header.compare(QLatin1String("objectclass"), Qt::CaseInsensitive) == 0)
        kind = objectClassColour;
    else if (m_operational.contains(header, Qt::CaseInsensitive))
        kind = operationalColour;
    return m_settingsColours.value(kind);
}

void ReportTableModel::growColumns()
{
    const QStringList wanted = columnKeysFor(m_rows, m_asked);
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        const QString &key = wanted.at(i);
        if (m_keys.contains(key))
            continue;
        // Right after the nearest key before it in the first run's order that the table
        // shows (the fixed keys always are).
        int at = 0;
        for (qsizetype j = i - 1; j >= 0; --j) {
            if (const qsizetype shown = m_keys.indexOf(wanted.at(j)); shown >= 0) {
                at = int(shown) + 1;
                break;
            }
        }
        beginInsertColumns({}, at, at);
        m_keys.insert(at, key);
        m_colours.insert(at, colourOf(key));
        endInsertColumns();
    }
}

QString ReportTableModel::cellText(const ReportsDO &row, const QString &key) const
{
    if (key == entryKey)
        return QString();
    if (key == numberKey)
        return QString::number(row.getNumber());
    const export_::reports::ReportCells &cells = row.cells();
    const qsizetype cell = cells.indexOfKey(key);
    if (cell < 0)
        return QString();
    const QString value = cells.valueText(cell);
    const std::optional<QByteArray> bytes = cells.bytes(cell);
    if (!bytes || bytes->isEmpty())
        return value;
    const QString &attribute = cells.kind(cell).attribute;
    // Time attributes keep the raw directory value as their text and the readable date in
    // their bytes; every other attribute with bytes (SID, GUID, binary data) shows its text.
    const bool timeStamp = attribute.compare(QLatin1String("createTimeStamp"), Qt::CaseInsensitive) == 0
                           || attribute.compare(QLatin1String("modifyTimeStamp"), Qt::CaseInsensitive) == 0;
    if (timeStamp || (m_editors && isTimeEditor(m_editors(attribute))))
        return QString::fromUtf8(*bytes);
    return value;
}

int ReportTableModel::rowOfDn(const QString &dn) const
{
    for (int r = 0; r < m_rows.size(); ++r) {
        if (m_rows.at(r).getDn() == dn)
            return r;
    }
    return -1;
}

bool ReportTableModel::replaceRow(ReportsDO row, const QString &lineDn)
{
    const int r = rowOfDn(lineDn.isEmpty() ? row.getDn() : lineDn);
    if (r < 0)
        return false;
    row.setNumber(m_rows.at(r).getNumber());
    m_rows[r] = row;
    growColumns();
    Q_EMIT dataChanged(index(r, 0), index(r, columnCount() - 1));
    return true;
}

void ReportTableModel::removeRowAt(int r)
{
    if (r < 0 || r >= m_rows.size())
        return;
    beginRemoveRows({}, r, r);
    m_rows.removeAt(r);
    endRemoveRows();
}

int ReportTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ReportTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_keys.size());
}

QVariant ReportTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_keys.size())
        return {};
    const ReportsDO &row = m_rows.at(index.row());
    const QString &key = m_keys.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return cellText(row, key);
    case Qt::DecorationRole:
        if (key == entryKey) {
            const int image = OmbrelBrowserView::imageOfEntryType(row.getEntryType());
            return QIcon(reportStockImage(image >= 0 ? image : IconCache::iconClosedFolder));
        }
        return {};
    case Qt::ForegroundRole: {
        const QColor colour = m_colours.value(index.column());
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    default:
        return {};
    }
}

QVariant ReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_keys.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const QString &key = m_keys.at(section);
    switch (role) {
    case Qt::DisplayRole:
        return headerText(key);
    case Qt::DecorationRole:
        return key == numberKey ? QVariant(QIcon(reportStockImage(IconCache::objectType))) : QVariant();
    case ColumnKeyRole:
        return key;
    case Qt::TextAlignmentRole:
        return key == numberKey || key == entryKey ? QVariant(int(Qt::AlignCenter)) : QVariant();
    default:
        return {};
    }
}

} // namespace ombrel::browser::ui
