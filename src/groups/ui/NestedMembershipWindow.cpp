/*
 * Shows the groups an entry belongs to, or the members of a group, followed through nested groups,
 * and fills the table from a background walk. The constructor builds the widgets and starts the
 * first walk; a refresh starts another with a new generation number and cancel flag. The worker
 * posts progress to the UI thread and hands over one outcome, which is dropped if its generation
 * is no longer current. A finished walk leaves a snapshot and two counts, so the radio buttons can
 * refilter the rows and rewrite the label without reading again, and copying works from the
 * snapshot.
 */
#include "NestedMembershipWindow.h"

#include "GroupCommands.h"
#include "GroupUi.h"
#include "browser/OmbrelAttribute.h"
#include "browser/OmbrelBrowser.h"
#include "export/reports/NestedMembership.h"
#include "groups/GroupReaders.h"
#include "groups/GroupSearchState.h"
#include "groups/MembershipRules.h"
#include "progressmonitor/ui/ReadWithProgress.h"
#include "shell/OmbrelMainApp.h"
#include "util/UiThread.h"
#include "util/ui/IconCache.h"
#include "util/ui/LinkLabel.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

namespace ombrel::groups::ui {

using export_::reports::NestedMembership;
using Row = util::MemberOfDONested;

namespace {

// Both views share these three columns; only the icons of the first depend on the kind. The
// lambdas live on in the table model after this function returns, so the flag is captured by
// value.
QList<MembershipTableModel::Column> nestedColumns(NestedMembershipWalk::Kind kind)
{
    const bool memberOf = kind == NestedMembershipWalk::Kind::MemberOf;
    MembershipTableModel::Column name{QStringLiteral("Group Name"), [](const Row &r) { return r.groupName; },
                                      [](const Row &r) { return r.groupName; },
                                      [memberOf](const Row &r) {
                                          const bool self = r.inheritedFrom == NestedMembership::self;
                                          if (memberOf)
                                              return GroupUi::stockImage(self ? ombrel::util::ui::IconCache::grouplong
                                                                              : ombrel::util::ui::IconCache::groupinherited);
                                          return GroupUi::image(self ? QStringLiteral("images/UserGroupUnkown_16x16.gif")
                                                                     : QStringLiteral("images/UserGroupUnkownInh_16x16.gif"));
                                      }};
    MembershipTableModel::Column dn{QStringLiteral("DN"), [](const Row &r) { return r.dn; },
                                    [](const Row &r) { return r.dn; }, {}};
    // The cell shows generated text, but sorting uses the stored value behind it; a row without
    // one sorts with an empty key.
    MembershipTableModel::Column inherited{QStringLiteral("Inherited From"),
                                           [](const Row &r) { return NestedMembership::generateInheritedText(r.inheritedFrom); },
                                           [](const Row &r) { return r.inheritedFrom.value_or(QString()); }, {}};
    return {name, dn, inherited};
}

// Carries a result or an exception from the worker to the UI thread, so that a failed walk is
// reported there. The result is meaningful only while failure is null.
struct WalkOutcome
{
    NestedMembershipWalk::Result result;
    std::exception_ptr failure;
};

} // namespace

NestedMembershipWindow::NestedMembershipWindow(Kind kind, std::shared_ptr<browser::OmbrelBrowser> browser,
                                               const QString &dn, std::optional<QString> adPrimaryGroup, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      m_kind(kind), m_browser(std::move(browser)), m_dn(dn), m_adPrimaryGroup(std::move(adPrimaryGroup))
{
    const bool memberOf = kind == Kind::MemberOf;
    setObjectName(memberOf ? QStringLiteral("showNestedMemberOfListDialog") : QStringLiteral("showNestedMembersListDialog"));
    setWindowTitle(memberOf ? QStringLiteral("Member Of (Nested) - List Of All Groups The Entry Is Directly Or Indirectly Member Of ")
                            : QStringLiteral("Members (Nested) - List of All Direct Or Indirect Members"));
    setWindowIcon(GroupUi::image(memberOf ? QStringLiteral("images/groupnested.gif") : QStringLiteral("images/AllMembers_Nested.gif")));
    setSizeGripEnabled(true);
    // Closing the window deletes it, so it must be created with new, and a plain pointer to it
    // must not be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(shell::OmbrelMainApp::windowsPlatform() ? QSize(800, 591) : QSize(900, 691));

    auto *layout = new QVBoxLayout(this);
    auto *folder = new QTabWidget;
    auto *page = new QWidget;
    folder->addTab(page, memberOf ? QStringLiteral("Group Membership (Recursive)") : QStringLiteral("Members List (Recursive)"));
    layout->addWidget(folder, 1);
    auto *grid = new QGridLayout(page);

    auto *about = new QLabel(memberOf
        ? QStringLiteral("List of all groups the entry is member of. The View work its way through nested groups, if any. The view "
                         "recursively go through all user groups. Please note that this process can take a few minutes depending "
                         "on the complexity of the groups.")
        : QStringLiteral("List of all nested members. The view works its way through the nested members, if any. The view "
                         "recursively go through all member groups and retrieve their members. Please note that this process "
                         "can take a few minutes depending on the complexity of the groups."));
    about->setWordWrap(true);
    grid->addWidget(about, 0, 0, 1, 6);

    grid->addWidget(new QLabel(QStringLiteral("Entry DN: ")), 1, 0);
    auto *dnBox = new QHBoxLayout;
    // Walks read m_dn, not this field: text typed here does not change which entry is walked.
    m_entryDnText = new QLineEdit(dn);
    m_entryDnText->setObjectName(QStringLiteral("entryDnText"));
    auto *marker = new QLabel(QStringLiteral("  >>"));
    marker->setStyleSheet(QStringLiteral("color: red; font-family: Tahoma;"));
    auto *edit = ombrel::util::ui::makeLinkLabel(memberOf ? QStringLiteral("Edit Member Of") : QStringLiteral("View/Edit Members"),
                                         [this] { openEditLink(); });
    edit->setObjectName(QStringLiteral("editLink"));
    dnBox->addWidget(m_entryDnText, 1);
    dnBox->addWidget(marker);
    dnBox->addWidget(edit);
    grid->addLayout(dnBox, 1, 1, 1, 5);

    grid->addWidget(new QLabel(QStringLiteral("Members:")), 2, 0);
    auto *countBox = new QHBoxLayout;
    m_countLabel = new QLabel(QString(30, QLatin1Char(' ')));
    m_countLabel->setObjectName(QStringLiteral("countLabel"));
    m_onePath = new QRadioButton(QStringLiteral("Show Inheritance From One Path"));
    m_allPaths = new QRadioButton(QStringLiteral("Show Inheritance from All Paths"));
    // Checked before the toggled handlers are connected, because they use m_table, which does not
    // exist yet at this point.
    m_onePath->setChecked(true);
    countBox->addWidget(m_countLabel);
    countBox->addWidget(m_onePath);
    countBox->addWidget(m_allPaths);
    grid->addLayout(countBox, 2, 2);
    m_progress = new QProgressBar;
    m_progress->setTextVisible(false);
    grid->addWidget(m_progress, 2, 3, 1, 2);
    auto *stopBox = new QHBoxLayout;
    m_stop = new QPushButton(QStringLiteral("Stop"));
    m_stop->setObjectName(QStringLiteral("stopButton"));
    auto *csv = ombrel::util::ui::makeLinkLabel(QStringLiteral("Click to copy as csv"), [this] { copyAllText(QLatin1Char(',')); });
    csv->setObjectName(QStringLiteral("copyCsvLink"));
    stopBox->addWidget(m_stop);
    stopBox->addWidget(csv);
    grid->addLayout(stopBox, 2, 5);
    connect(m_stop, &QPushButton::clicked, this, &NestedMembershipWindow::stop);
    // Switching fires toggled on both buttons, once with false and once with true; testing the
    // flag makes each switch apply one filter. With 12 rows in total and 5 filtered, this button
    // shows 7 and the other shows 12.
    connect(m_onePath, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            m_table->setRowFilter([](const Row &r) { return !r.duplicate; });
            m_countLabel->setText(QStringLiteral("Count:  (%1)  ").arg(m_totalCount - m_filteredCount));
        }
    });
    connect(m_allPaths, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            m_table->setRowFilter({});
            m_countLabel->setText(QStringLiteral("Count:  (%1)  ").arg(m_totalCount));
        }
    });

    m_table = new MembershipTable(nestedColumns(kind));
    m_table->setObjectName(QStringLiteral("nestedTable"));
    // The third column takes what the first two leave, here 34 percent.
    m_table->setColumnShares({33, 33, -1});
    // A long DN is shown whole, with a scroll bar, never cut at the column's share.
    m_table->setWholeColumn(1);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_table, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu;
        menu.addAction(QStringLiteral("Copy all text as comma seperated values"), this, [this] { copyAllText(QLatin1Char(',')); });
        menu.addAction(QStringLiteral("Copy all text as tab seperated values"), this, [this] { copyAllText(QLatin1Char('\t')); });
        // The position arrives in viewport coordinates, so it is mapped through the viewport;
        // mapping through the table would shift the menu by the header height. exec blocks until
        // the menu closes, which is why the menu can live on the stack.
        menu.exec(m_table->viewport()->mapToGlobal(at));
    });
    grid->addWidget(m_table, 3, 0, 1, 6);
    grid->setRowStretch(3, 1);

    auto *buttons = new QDialogButtonBox;
    QPushButton *close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    close->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Must stay last: it clears the table and resets the progress bar and Stop button, so all of
    // them have to exist.
    startWalk();
}

NestedMembershipWindow::~NestedMembershipWindow()
{
    // A walk that outlives the window stops at its next step and posts nothing.
    if (m_token)
        m_token->store(true);
}

// Cancels the walk in progress, empties the window and runs a new walk on a worker. Everything
// from the previous walk is cleared first, so a walk that is stopped or fails leaves an empty
// table and an empty copy snapshot.
void NestedMembershipWindow::startWalk()
{
    // The old flag has to be set before m_token is replaced, since the window keeps no other
    // reference to it afterwards.
    if (m_token)
        m_token->store(true);
    m_token = GroupSearchState::of(*m_browser)->newRun();
    const int generation = ++m_generation;
    m_walking = true;
    m_walkOrder.clear();
    m_totalCount = 0;
    m_filteredCount = 0;
    m_table->setRowFilter({});
    m_table->setRows({});
    m_progress->setValue(0);
    m_progress->show();
    m_stop->show();

    auto readers = std::make_shared<GroupReaders>(m_browser, m_token);
    // The worker gets copies of these values, because a refresh on the UI thread may change the
    // members while the walk is still running.
    const Kind kind = m_kind;
    const QString dn = m_dn;
    const std::optional<QString> primary = m_adPrimaryGroup;
    // run receives only a raw pointer to the flag. This shared copy, held by the worker's closure,
    // keeps the flag alive when the window is destroyed or m_token is replaced in mid-walk.
    const auto token = m_token;
    QPointer<NestedMembershipWindow> self(this);
    NestedMembershipWalk::Progress progress;
    // The generation is compared when the posted call runs, not when it is posted. If walk 1
    // queues an update and a refresh then starts walk 2, the update carries 1, finds 2 and leaves
    // the new walk's bar alone.
    progress.setMaximum = [self, generation](int maximum) {
        ombrel::util::postToUi(self, [self, generation, maximum] {
            if (self->m_generation == generation)
                self->m_progress->setMaximum(maximum);
        });
    };
    progress.setPosition = [self, generation](int position) {
        ombrel::util::postToUi(self, [self, generation, position] {
            if (self->m_generation == generation)
                self->m_progress->setValue(position);
        });
    };
    // No ReadWithProgress: this window shows the walk with its own progress bar and Stop.
    ombrel::util::runThenCallback(
        this,
        [readers, kind, dn, primary, token, progress] {
            WalkOutcome outcome;
            try {
                const auto reads = NestedMembershipWalk::readsOf(*readers, kind, dn);
                outcome.result = NestedMembershipWalk::run(kind, dn, primary, reads, token.get(), progress);
            } catch (...) {
                // The exception is stored rather than left to escape on the worker thread; the
                // callback below rethrows it on the UI thread.
                outcome.failure = std::current_exception();
            }
            return outcome;
        },
        [this, generation](WalkOutcome outcome) {
            // Returns before m_walking is touched and without emitting walkFinished, since both
            // now belong to the newer walk.
            if (generation != m_generation)
                return;  // superseded by a refresh
            m_walking = false;
            if (outcome.failure) {
                try {
                    std::rethrow_exception(outcome.failure);
                } catch (const std::exception &e) {
                    m_browser->displayError(e, QStringLiteral("Error:"), GroupUi::listError);
                }
                Q_EMIT walkFinished();
                return;
            }
            // Partial rows of a cancelled walk are not shown, but walkFinished is still emitted so
            // that listeners are not left waiting.
            if (outcome.result.cancelled) {
                Q_EMIT walkFinished();
                return;
            }
            // Keeps the primary group the walk ended with, for the edit link and for a later
            // refresh of the same entry.
            if (m_kind == Kind::MemberOf)
                m_adPrimaryGroup = outcome.result.adPrimaryGroup;
            showResult(outcome.result);
            Q_EMIT walkFinished();
        });
}

// Takes over a completed walk. The table gets the sorted rows while m_walkOrder keeps the order of
// the walk for copying, so the two may list the same rows differently.
void NestedMembershipWindow::showResult(const NestedMembershipWalk::Result &result)
{
    m_walkOrder = result.walkOrder;
    m_totalCount = result.totalCount;
    m_filteredCount = result.filteredCount;
    m_table->setRows(rowsOf(result.sorted));
    // startWalk removed the row filter, so it is set again from whichever button is checked now;
    // the user may have switched during the walk.
    if (m_onePath->isChecked()) {
        m_table->setRowFilter([](const Row &r) { return !r.duplicate; });
        // The members view's final count has one blank after the colon.
        const QString prefix = m_kind == Kind::Members ? QStringLiteral("Count: (") : QStringLiteral("Count:  (");
        m_countLabel->setText(prefix + QString::number(m_totalCount - m_filteredCount) + QStringLiteral(")  "));
    } else {
        m_table->setRowFilter({});
        m_countLabel->setText(QStringLiteral("Count:  (%1)  ").arg(m_totalCount));
    }
    m_progress->hide();
    m_stop->hide();
}

// Moves the window to another entry. The stored primary group belongs to the previous entry and is
// dropped before the walk starts, otherwise it would be passed in as the new entry's group.
void NestedMembershipWindow::refresh(const QString &dn)
{
    m_entryDnText->setText(dn);
    m_dn = dn;
    if (m_kind == Kind::MemberOf)
        m_adPrimaryGroup.reset();
    startWalk();
}

// Walks the same entry again and, unlike the overload above, keeps the primary group already
// known.
void NestedMembershipWindow::refresh()
{
    startWalk();
}

// Only raises the cancel flags and hides the controls; it does not wait for the worker. m_walking
// stays true until the walk's callback arrives, so code that needs the walk to be over should wait
// for walkFinished.
void NestedMembershipWindow::stop()
{
    GroupSearchState::of(*m_browser)->cancelGroupWorker();
    if (m_token)
        m_token->store(true);
    m_progress->hide();
    m_stop->hide();
}

// Works from the walk's snapshot, so sorting the table does not change the copied order. The
// one-path choice is passed along, so the text depends on the checked button. During a walk the
// snapshot is empty.
QString NestedMembershipWindow::copyText(QChar separator) const
{
    return MembershipRules::copyAllText(m_walkOrder, separator, m_onePath->isChecked());
}

void NestedMembershipWindow::copyAllText(QChar separator)
{
    GroupUi::toClipboard(copyText(separator));
}

// The members view opens its dialog directly. The member-of view first reads the entry's direct
// groups, and opens the dialog only from the callback of that read.
void NestedMembershipWindow::openEditLink()
{
    if (m_kind == Kind::Members) {
        GroupCommands::openMembersDialog(m_browser, m_dn, parentWidget());
        return;
    }
    // An already open membership window of this browser is reused, and the read below is skipped.
    if (GroupUi::focusIfOpen(GroupUi::openWindowsOf(*m_browser).userGroupMembership))
        return;
    // The Member Of tab of Active Directory lists the entry's memberOf rows: they are read
    // for this entry first (on a worker, with the progress window and its Cancel once the read
    // takes a moment), whatever the attribute table shows now. A read that fails is reported
    // (a lost connection with the reconnect prompt) and opens nothing: a tab without the
    // entry's rows would say it is in no group.
    auto readers = std::make_shared<GroupReaders>(m_browser, GroupSearchState::of(*m_browser)->newRun());
    // Copied so that the read and the dialog it opens concern the same entry, even if the window
    // is refreshed in between.
    const QString dn = m_dn;
    progressmonitor::runReadWithProgress(
        this, {.title = QStringLiteral("Member Of"), .message = QStringLiteral("Reading ") + dn},
        [readers, dn] {
            QList<browser::OmbrelAttribute> rows;
            // Each group found becomes one memberOf attribute row holding the group's DN, the form
            // openMemberOfDialog takes. The filter matches any object class.
            for (const util::MembersDO &m : readers->MemberOfListForGroups(dn, QStringLiteral("(objectclass=*)")))
                rows.append(browser::OmbrelAttribute(QStringLiteral("memberOf"), m.dn));
            return rows;
        },
        [this, dn](QList<browser::OmbrelAttribute> rows) {
            // The dialog is parented to this window's parent: as a child of this window it would
            // be destroyed when this one closes.
            GroupCommands::openMemberOfDialog(m_browser, dn, m_adPrimaryGroup, rows, parentWidget());
        });
}

} // namespace ombrel::groups::ui
