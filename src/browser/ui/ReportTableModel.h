#pragma once

#include "export/reports/ReportsDO.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::browser::ui {

// The lines of a report table: one per result row, one column per column key. The keys are
// "AAAB#" (the row number), "AAAAentry" (the entry icon), "AAACdn" (the DN), then one per
// attribute value position (the attribute name, or for the k-th further value the name,
// "_$%$_" and k). A column finds its cell by comparing its key with the cells'
// reportingAttribute exactly; a row without that cell shows "".
class ReportTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static inline const QString entryKey = QStringLiteral("AAAAentry");
    static inline const QString numberKey = QStringLiteral("AAAB#");
    static inline const QString dnKey = QStringLiteral("AAACdn");
    static inline const QString valueSeparator = QStringLiteral("_$%$_");
    // The column key of a column (Qt::UserRole of the horizontal header).
    static constexpr int ColumnKeyRole = Qt::UserRole;

    // The value editor of an attribute by name (the browser's editor maps).
    using EditorLookup = std::function<QString(const QString &attributeName)>;

    ReportTableModel(EditorLookup editors, QString connectionName, QObject *parent = nullptr);
    // The tab's browser gives the editors.
    static EditorLookup editorsOf(const std::shared_ptr<OmbrelBrowser> &browser);

    // The column keys of a report: the three fixed keys, then each attribute asked (not "*",
    // not listed yet ignoring case, and "member"/"memberOf" only when no row carries them),
    // then every key the rows carry, in text order. An asked name that a row carries in
    // another letter case takes the row's spelling, so its column finds the cells.
    static QStringList columnKeysFor(const QList<export_::reports::ReportsDO> &rows, const QStringList &asked);
    // The header text of a key: "" for the icon and number columns, "dn" for the DN column,
    // else the key up to "_$%$_".
    static QString headerText(const QString &key);

    // Shows the rows under these columns. The operational names and row colours of the
    // connection are read here once, not per cell. `asked`: the attributes the report asked
    // for, with which columnKeysFor laid the columns out; a re-read row lays its new columns
    // out with them.
    void setReport(const QList<export_::reports::ReportsDO> &rows, const QStringList &columnKeys,
                   const QStringList &asked = {});
    const QList<export_::reports::ReportsDO> &rows() const { return m_rows; }
    const export_::reports::ReportsDO &row(int r) const { return m_rows.at(r); }
    QStringList columnKeys() const { return m_keys; }
    QString connectionName() const { return m_connectionName; }

    // The text of a row under a key (the cell rules of the report table).
    QString cellText(const export_::reports::ReportsDO &row, const QString &key) const;
    // The colour of a column's cells, chosen by its header text: object class, operational
    // (as the connection lists them) or optional.
    QColor columnColour(int column) const { return m_colours.value(column); }

    // The line of the row with this DN, -1 for none.
    int rowOfDn(const QString &dn) const;
    // Puts a re-read row in the place of the line of its DN (or of lineDn, the line's DN
    // before a rename or move); the line keeps its number. False when no line has that DN.
    // A row that carries values no column shows (a further member of a group) gets their
    // columns, each where the first run would have put it; no column goes.
    bool replaceRow(export_::reports::ReportsDO row, const QString &lineDn = {});
    void removeRowAt(int r);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    EditorLookup m_editors;
    QString m_connectionName;
    QList<export_::reports::ReportsDO> m_rows;
    // The colour of a column's cells by its key (see columnColour).
    QColor colourOf(const QString &key) const;
    // Adds the columns that columnKeysFor gives the rows now and the table lacks.
    void growColumns();

    QStringList m_keys;
    QStringList m_asked;
    QList<QColor> m_colours;
    QList<QColor> m_settingsColours;
    QStringList m_operational;
};

} // namespace ombrel::browser::ui
