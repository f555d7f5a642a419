#pragma once

#include "export/ExcelExportProgress.h"

#include <QHash>
#include <QList>

namespace ombrel::samples::progressmonitor {

// The Excel export that reads each page of results completely before it writes it: the
// entries of a page are collected and their columns ("dn" when exported, then the lower-case
// attribute names) registered; at the end of the page the bar's maximum becomes the number of
// entries collected and the rows are written. Every row of a page therefore has a cell for
// each column known after the whole page was read: an earlier row gets an empty cell for a
// column that a later entry of the same page adds. At most one page of entries is held.
class PageCollectingExcelExport : public export_::ExcelExportProgress
{
public:
    PageCollectingExcelExport(const Settings &settings, const export_::ExportSource &source);

protected:
    void open() override;
    // Collects the entry; nothing is written before the page ends.
    void write(const ldap::LDAPEntry &entry) override;
    void pageEnd() override;
    void discard() override;

private:
    bool m_exportDN;
    QList<ldap::LDAPEntry> m_page;
    QHash<QString, QString> m_lowerNames;  // attribute name as spelled -> lower-case
};

} // namespace ombrel::samples::progressmonitor
