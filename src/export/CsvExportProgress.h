#pragma once

#include "export/CsvFileWriter.h"
#include "export/ExportJob.h"

#include <QHash>

#include <memory>
#include <vector>

namespace ombrel::connection {
class ConnectionDO;
}

namespace ombrel::export_ {

// The CSV export: one row per entry, "dn" first when asked for, then the requested attributes
// (lower-cased, in their order), then those the entries bring, in order of first appearance.
// Several values of an attribute are joined with "|"; binary values show as "{Binary Data}",
// certificates and images as their one-line summaries, SIDs and GUIDs as text, times as the
// settings ask for exports.
class CsvExportProgress : public ExportJob
{
public:
    struct Options
    {
        QString delimiter = QStringLiteral(",");
        bool quoteValues = true;
        bool exportDN = true;
        bool exportOperationalAttributes = false;
        // The attribute names asked for (statement or connection definition): they seed the
        // columns.
        QStringList requestedAttributes;

        // The options of an export wizard: the definition's export-DN flag and attribute
        // names; "dn" among the names (any case) also asks for the DN when neither the
        // export-DN nor the all-user-attributes flag is set.
        static Options forDefinition(const connection::ConnectionDO &definition, const QString &delimiter,
                                     bool quoteValues, bool exportOperationalAttributes);
    };

    CsvExportProgress(const QString &fileName, const ExportSearch &search, const ExportSource &source,
                      const Options &options);

    QString errorTitle() const override { return QStringLiteral("CSV Export Error"); }

    // The columns before any entry (see class comment).
    static QStringList seedColumns(const Options &options, const QString &connectionName);
    // The cell text of one attribute whose value editor is `editor`.
    static QString cellText(const ldap::LDAPAttribute &attribute, const ExportSource &source, const QString &editor);

protected:
    void open() override;
    void write(const ldap::LDAPEntry &entry) override;
    void commit() override;
    void discard() override;

private:
    // What an attribute name met in the entries resolves to, worked out once per export.
    struct Column
    {
        QString name;
        qsizetype column = 0;
        QString editor;
        // No editor that changes the text: the values are written as the server sent them.
        bool plainText = true;
    };

    // The attribute met at `position` of an entry; entries of a search mostly bring their
    // attributes in the same order, so the one at this position in the last entry is tried
    // before the table.
    const Column &columnOf(const ldap::LDAPAttribute &attribute, qsizetype position);
    // The cell of one attribute as UTF-8: a view of the value itself where that is the text,
    // otherwise of `text`.
    QByteArrayView cellBytes(const ldap::LDAPAttribute &attribute, const Column &column, QByteArray &text) const;

    Options m_options;
    std::unique_ptr<CsvFileWriter> m_file;
    qsizetype m_dnColumn = -1;
    std::vector<Column> m_columns;
    QHash<QString, qsizetype> m_columnOfName;
    std::vector<qsizetype> m_lastOrder;
    // The row being written, by column, and the texts it points into.
    std::vector<QByteArrayView> m_row;
    std::vector<QByteArray> m_texts;
    QByteArray m_dn;
};

} // namespace ombrel::export_
