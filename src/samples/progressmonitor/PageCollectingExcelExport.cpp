#include "PageCollectingExcelExport.h"

#include "ldap/LDAPAttribute.h"

#include <utility>

namespace ombrel::samples::progressmonitor {

PageCollectingExcelExport::PageCollectingExcelExport(const Settings &settings, const export_::ExportSource &source)
    : ExcelExportProgress(settings, source), m_exportDN(settings.exportDN)
{
}

void PageCollectingExcelExport::open()
{
    m_page.clear();
    ExcelExportProgress::open();
}

void PageCollectingExcelExport::write(const ldap::LDAPEntry &entry)
{
    m_page.append(entry);
    if (m_exportDN)
        columnOf(QStringLiteral("dn"));
    for (const ldap::LDAPAttribute &attribute : entry.getAttributeSet()) {
        auto lower = m_lowerNames.constFind(attribute.getName());
        if (lower == m_lowerNames.cend())
            lower = m_lowerNames.insert(attribute.getName(), attribute.getName().toLower());
        columnOf(*lower);
    }
}

void PageCollectingExcelExport::pageEnd()
{
    if (m_page.isEmpty())
        return;
    // Taken out first: an entry that cannot be written (the sheet is full) ends the search
    // with the rest of the page, which is not written again at the end.
    const QList<ldap::LDAPEntry> page = std::exchange(m_page, {});
    reportMaximum(int(page.size()));
    for (const ldap::LDAPEntry &entry : page)
        ExcelExportProgress::write(entry);
}

void PageCollectingExcelExport::discard()
{
    m_page.clear();
    ExcelExportProgress::discard();
}

} // namespace ombrel::samples::progressmonitor
