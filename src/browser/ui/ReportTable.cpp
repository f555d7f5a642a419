#include "ReportTable.h"

#include "OmbrelBrowserView.h"
#include "ReportDnFilter.h"
#include "ReportTableModel.h"
#include "SpreadsheetRowMenu.h"
#include "TabFeatures.h"
#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "export/reports/InitializeTreeEntryReportsProgress.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPDN.h"
#include "ldap/LDAPException.h"
#include "progressmonitor/EntryDnRewriter.h"
#include "search/SearchRun.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "shell/ui/TableCellNavigation.h"
#include "util/ui/ColumnFit.h"
#include "util/CommonUtil.h"
#include "util/LogCategories.h"
#include "util/OmbrelException.h"
#include "util/UiThread.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace ombrel::browser::ui {

using export_::reports::ReportsDO;

namespace {

ReportsDO makeRow(const QString &dn, const QList<OmbrelAttribute> &cells, const QString &entryType, int number)
{
    return ReportsDO(dn, cells, entryType, number);
}

// The objectClass values are part of a re-read row when the report asks for every attribute
// or names objectClass itself.
bool includesObjectClass(const QStringList &attributes)
{
    if (attributes.isEmpty())
        return true;
    for (const QString &name : attributes) {
        const QString trimmed = name.trimmed();
        if (trimmed == QLatin1String("*") || trimmed.compare(QLatin1String("objectclass"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The rows of a table are a line's height of the font times 8 / 6.
int rowHeightFor(const QFont &font)
{
    return QFontMetrics(font).height() * 8 / 6;
}

// The DN filter with the column order of a report table: the entry column by entry type, the
// "#" column by number, the others by their text, letter case ignored.
class ReportRowSorter : public ReportDnFilter
{
public:
    using ReportDnFilter::ReportDnFilter;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override
    {
        const auto *rows = qobject_cast<const ReportTableModel *>(sourceModel());
        if (!rows)
            return false;
        const QString key = rows->columnKeys().value(left.column());
        const ReportsDO &a = rows->row(left.row());
        const ReportsDO &b = rows->row(right.row());
        if (key == ReportTableModel::numberKey)
            return a.getNumber() < b.getNumber();
        const QString ta = key == ReportTableModel::entryKey ? a.getEntryType() : rows->cellText(a, key);
        const QString tb = key == ReportTableModel::entryKey ? b.getEntryType() : rows->cellText(b, key);
        return ta.compare(tb, Qt::CaseInsensitive) < 0;
    }
};

} // namespace

ReportTable::ReportTable(OmbrelBrowserView *host, Input input, QWidget *parent)
    : QWidget(parent), m_host(host), m_input(std::move(input))
{
    setObjectName(QStringLiteral("reportTable"));
    const std::shared_ptr<OmbrelBrowser> browser = host ? host->browser() : nullptr;
    m_model = new ReportTableModel(ReportTableModel::editorsOf(browser), connectionName(), this);
    m_model->setReport(m_input.rows, ReportTableModel::columnKeysFor(m_input.rows, m_input.attributes),
                       m_input.attributes);
    m_filter = new ReportRowSorter(this);
    m_filter->setSourceModel(m_model);

    m_filterBox = new QLineEdit;
    m_filterBox->setObjectName(QStringLiteral("dnFilter"));
    OmbrelBrowserView::setListenerToText(m_filterBox,
                                         [this](const std::optional<QString> &text) { m_filter->setFilterString(text); });
    m_counts = new QLabel;
    m_counts->setObjectName(QStringLiteral("numberOfRecordsText"));
    m_sizeLimit = new QLabel;
    m_sizeLimit->setObjectName(QStringLiteral("sizeLimitText"));
    QPalette red = m_sizeLimit->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_sizeLimit->setPalette(red);
    m_sizeLimit->setVisible(m_input.sizeLimitExceeded);

    auto *bar = new QHBoxLayout;
    bar->addWidget(m_filterBox, 1);
    bar->addWidget(m_counts);
    bar->addWidget(m_sizeLimit);

    m_view = new QTableView;
    m_view->setObjectName(QStringLiteral("reportTableViewer"));
    m_view->setModel(m_filter);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(rowHeightFor(m_view->font()));
    // A row is one line high: a value wrapped at a blank (a DN) would show only its first line.
    m_view->setWordWrap(false);
    m_view->horizontalHeader()->setSectionsMovable(true);
    // Keyboard cell navigation with the focused cell drawn; the cells themselves open no
    // editor (the row editor opens on a double click).
    shell::ui::makeTableColumnBrowsable(m_view);
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &at) { editRow(at.row()); });
    // A header click cycles its column through ascending, descending and the order read.
    m_view->horizontalHeader()->setSortIndicatorShown(false);
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) { cycleSort(column); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(m_view, 1);
    updateCounts();
    // The columns fit their values; the DN column shows DNs whole and takes the spare width.
    util::ui::ColumnFit::install(m_view, QStringLiteral("reportTable"),
                                 int(m_model->columnKeys().indexOf(ReportTableModel::dnKey)));

    if (m_host)
        m_menu = SpreadsheetRowMenu::setMenuItemsReports(*m_host, m_view, rowAccess(), m_input.additionalControls);
}

SpreadsheetRowMenu::Rows ReportTable::rowAccess()
{
    SpreadsheetRowMenu::Rows access;
    QPointer<ReportTable> self(this);
    access.rowAt = [self](int viewRow) -> std::optional<ReportsDO> {
        if (!self)
            return std::nullopt;
        auto row = self->rowAtViewRow(viewRow);
        if (row)
            self->m_current = row;
        return row;
    };
    access.removeRow = [self](const QString &dn) {
        if (self)
            self->removeRowOfDn(dn);
    };
    access.editRow = [self](const QString &dn) {
        if (self)
            self->editRow(self->viewRowOfDn(dn));
    };
    access.refreshRow = [self](const QString &dn) {
        if (self)
            self->reReadRow(dn);
    };
    access.showInLdapLayout = [self](const QString &dn) {
        if (self)
            self->showEntryInLdapLayout(self->viewRowOfDn(dn));
    };
    return access;
}

void ReportTable::fillEditMenu(QMenu *menu)
{
    if (!m_host || !menu)
        return;
    qDeleteAll(menu->findChildren<SpreadsheetRowMenu *>(Qt::FindDirectChildrenOnly));
    SpreadsheetRowMenu *built =
        SpreadsheetRowMenu::setMenuItemsReports(*m_host, m_view, rowAccess(), m_input.additionalControls, menu);
    // The menu is being shown already: its items take the selection's state now.
    built->updateItems();
}

ReportTable::~ReportTable() = default;

OmbrelBrowserView *ReportTable::host() const
{
    return m_host;
}

QString ReportTable::connectionName() const
{
    if (m_input.connection)
        return m_input.connection->getConnectionName();
    if (m_host && m_host->browser())
        return m_host->browser()->connectionName();
    return QString();
}

QString ReportTable::tabNameOfDn(const QString &dn)
{
    const qsizetype comma = ldap::LDAPDN::firstRdnSeparator(dn);
    return ldap::LDAPDN::readable(comma < 0 ? dn : dn.left(comma));
}

QWidget *ReportTable::showEntryInLdapLayout(int viewRow)
{
    const std::optional<ReportsDO> row = rowAtViewRow(viewRow);
    const std::shared_ptr<OmbrelBrowser> browser = m_host ? m_host->browser() : nullptr;
    if (!row || !browser)
        return nullptr;
    m_current = row;
    search::SearchRun::Request request;
    request.base = row->getDn();
    request.scope = 0;
    request.filter = QStringLiteral("(objectclass=*)");
    request.attributes = singletons::ReadWriteFileSingleton::getAllUserAttr(browser->connectionName());
    request.sizeLimit = 0;
    request.controlOids = m_input.additionalControls;
    const auto &openSearchResults = tabFeatures().openSearchResults;
    return openSearchResults ? openSearchResults(browser, tabNameOfDn(row->getDn()), request) : nullptr;
}

void ReportTable::removeRowOfDn(const QString &dn)
{
    const int line = m_model->rowOfDn(dn);
    if (line < 0)
        return;
    m_model->removeRowAt(line);
    if (m_current && m_current->getDn() == dn)
        m_current.reset();
    updateCounts();
    Q_EMIT rowRemoved(dn);
}

void ReportTable::followWrites(const QStringList &deleted, const QStringList &modified,
                               const QList<std::pair<QString, QString>> &moved, const QString &searchBase, int scope)
{
    using progressmonitor::EntryDnRewriter;
    QStringList gone;
    QStringList changed;
    QList<std::pair<QString, QString>> followed;  // a line's DN, the entry's DN now
    for (int r = 0; r < m_model->rowCount(); ++r) {
        const QString dn = m_model->row(r).getDn();
        if (std::any_of(deleted.cbegin(), deleted.cend(),
                        [&dn](const QString &d) { return EntryDnRewriter::isSameOrBelow(dn, d); })) {
            gone.append(dn);
            continue;
        }
        std::optional<QString> now;
        for (const auto &[from, to] : moved) {
            if ((now = EntryDnRewriter::rebase(dn, from, to)))
                break;
        }
        if (now) {
            // Out of the search's base and scope the entry is no longer in the report; inside,
            // the read with the report's filter decides.
            if (search::SearchRun::reaches(searchBase, scope, *now))
                followed.append({dn, *now});
            else
                gone.append(dn);
        } else if (std::any_of(modified.cbegin(), modified.cend(),
                               [&dn](const QString &m) { return EntryDnRewriter::sameDn(dn, m); })) {
            changed.append(dn);
        }
    }
    for (const QString &dn : std::as_const(gone))
        removeRowOfDn(dn);
    for (const auto &[line, now] : std::as_const(followed))
        readIntoLine(line, now, true, {});
    for (const QString &dn : std::as_const(changed))
        reReadRow(dn);
}

void ReportTable::cycleSort(int column)
{
    QHeaderView *header = m_view->horizontalHeader();
    if (m_sortColumn != column) {
        m_sortColumn = column;
        m_sortDirection = 1;
    } else {
        m_sortDirection = m_sortDirection == 1 ? -1 : m_sortDirection == -1 ? 0 : 1;
    }
    if (m_sortDirection == 0) {
        m_sortColumn = -1;
        header->setSortIndicatorShown(false);
        m_filter->sort(-1);
        return;
    }
    const Qt::SortOrder order = m_sortDirection == 1 ? Qt::AscendingOrder : Qt::DescendingOrder;
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, order);
    m_filter->sort(column, order);
}

void ReportTable::updateCounts()
{
    m_counts->setText(QStringLiteral("  Rows Returned:") + QString::number(m_model->rowCount())
                      + QStringLiteral("   Columns Returned:") + QString::number(m_input.columnCount));
    // The number of entries read before the server stopped; deleting a line later does not
    // change what the search returned.
    m_sizeLimit->setText(QStringLiteral("Displaying first ") + QString::number(m_input.rows.size()) + sizeLimitText);
}

int ReportTable::viewRowOfDn(const QString &dn) const
{
    const int line = m_model->rowOfDn(dn);
    return line < 0 ? -1 : m_filter->mapFromSource(m_model->index(line, 0)).row();
}

std::optional<ReportsDO> ReportTable::rowAtViewRow(int viewRow) const
{
    const QModelIndex source = m_filter->mapToSource(m_filter->index(viewRow, 0));
    if (!source.isValid())
        return std::nullopt;
    return m_model->row(source.row());
}

QWidget *ReportTable::editRow(int viewRow)
{
    m_current = rowAtViewRow(viewRow);
    if (!m_current)
        return nullptr;
    const auto &openReportRowEditor = tabFeatures().openReportRowEditor;
    return openReportRowEditor ? openReportRowEditor(window(), m_input.searchFilter, m_input.attributes, *m_current,
                                                     m_input.additionalControls, this)
                               : nullptr;
}

void ReportTable::reReadRow(const QString &dn, std::function<void(bool)> finished)
{
    readIntoLine(dn, dn, false, std::move(finished));
}

void ReportTable::readIntoLine(const QString &lineDn, const QString &readDn, bool dropWhenGone,
                               std::function<void(bool)> finished)
{
    const int line = m_model->rowOfDn(lineDn);
    if (line < 0) {
        if (finished)
            finished(false);
        return;
    }
    const int number = m_model->row(line).getNumber();
    const auto session = m_input.session;
    const auto browser = m_host ? m_host->browser() : nullptr;
    const QString connection = connectionName();
    const QString filter = m_input.searchFilter;
    const QStringList attributes = m_input.attributes;
    const QStringList controls = m_input.additionalControls;
    struct Read
    {
        std::optional<ReportsDO> row;
        bool failed = false;
    };
    // No progress window: a quiet refresh of one line after its editor closed or its entry
    // moved; the line shown stays until the new one arrives.
    util::runThenCallback(
        this,
        [session, browser, connection, readDn, filter, attributes, controls, number] {
            Read read;
            read.row = readRow(session, browser, connection, readDn, filter, attributes, controls, number, &read.failed);
            return read;
        },
        [this, lineDn, dropWhenGone, finished = std::move(finished)](Read read) {
            const bool replaced = read.row && m_model->replaceRow(*read.row, lineDn);
            if (replaced) {
                // A row with more values than any before counts its columns as a run would.
                if (const int cells = int(read.row->cells().size()); cells > m_input.columnCount) {
                    m_input.columnCount = cells;
                    updateCounts();
                }
                if (m_current && m_current->getDn() == lineDn)
                    m_current = m_model->row(m_model->rowOfDn(read.row->getDn()));
                Q_EMIT rowReplaced(read.row->getDn());
            } else if (!read.row && !read.failed && dropWhenGone) {
                // Its search no longer finds the entry where it is now.
                removeRowOfDn(lineDn);
            }
            if (finished)
                finished(replaced);
        });
}

std::optional<ReportsDO> ReportTable::readRow(const std::shared_ptr<ldap::LDAPConnection> &session,
                                              const std::shared_ptr<OmbrelBrowser> &browser,
                                              const QString &connectionName, const QString &dn, const QString &filter,
                                              const QStringList &attributes, const QStringList &controls, int number,
                                              bool *failed)
{
    if (failed)
        *failed = false;
    try {
        search::SearchRun::Request request;
        request.base = dn;
        request.scope = 0;
        // A report without a filter of its own matches any entry it found.
        request.filter = filter.isEmpty() ? QStringLiteral("(objectclass=*)") : filter;
        // The entry's kind (its image, its group commands) comes from its object classes, as
        // in the report's run: they are read whether or not the report shows them.
        request.attributes = export_::reports::InitializeTreeEntryReportsProgress::requestAttributes(attributes);
        request.sizeLimit = 1;
        // SearchRun sends only the controls a server may see: report markers never leave.
        request.controlOids = controls;
        const search::SearchRun::Outcome outcome = search::SearchRun::run(session, request);
        // An entry gone meanwhile is no failure (its line stays); a refused or broken read is.
        if (outcome.entries.isEmpty() && outcome.resultCode != 0 && !outcome.cancelled
            && outcome.resultCode != ldap::LDAPException::NO_SUCH_OBJECT)
            throw ldap::LDAPException::withMessage(outcome.resultCode, outcome.error);
        if (outcome.entries.isEmpty())
            return std::nullopt;
        const ldap::LDAPEntry &entry = outcome.entries.first();
        // The report's own tab decides the value editors, not the tab in front.
        const auto schema = browser ? browser->getSchemaSingleton() : nullptr;
        const QList<OmbrelAttribute> cells = util::CommonUtil::ChildAttributeListForReport(
            entry, includesObjectClass(attributes), connectionName, schema.get());
        const QString type = browser ? browser->getEntryType(entry) : QStringLiteral("container");
        return makeRow(entry.getDN(), cells, type, number);
    } catch (const std::exception &e) {
        if (failed)
            *failed = true;
        // The line stays as it was, so its edits may not show: the user is told why (a lost
        // connection offers the reconnect prompt), never left with the old line in silence.
        if (browser)
            browser->displayError(e, QStringLiteral("Edit/View Entry"),
                                  QStringLiteral("The line of %1 was not read again: %2").arg(dn, util::messageOf(e)));
        else
            qCWarning(util::lcMessage).noquote() << "The line of" << dn << "was not read again:" << e.what();
        return std::nullopt;
    }
}

} // namespace ombrel::browser::ui
