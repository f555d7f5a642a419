/*
 * Lets the user pick which attributes a report shows and stores that choice per connection and
 * report. Two full lists, m_availableAll and m_selectedAll, are the real state; the list widgets
 * are filtered views that showLists rebuilds after each move, filter change or reload. The
 * constructor builds the widgets, connects them and then loads the stored mode and list. Nothing
 * is written back until okPressed, which compares the choice with the stored settings before
 * replacing them.
 */
#include "AddRemoveColumnsDialog.h"
#include "util/ui/ReturnKeptFromButtons.h"

#include "EditEntryInTableViewDialog.h"
#include "browser/OmbrelBrowser.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/SchemaSingleton.h"
#include "singletons/connectionpreferences/QueryDO.h"
#include "util/ui/SWTResourceManager.h"

#include <QAction>
#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ombrel::export_::reports::ui {

using singletons::ReadWriteFileSingleton;
using singletons::connectionpreferences::QueryDO;

namespace {

// A press into a filter box that still shows its hint empties it.
class HintClearer final : public QObject
{
public:
    // The box is the parent, so the filter object is deleted along with it and needs no other
    // owner.
    HintClearer(QLineEdit *box, QString hint) : QObject(box), m_hint(std::move(hint)) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *box = static_cast<QLineEdit *>(watched);
            if (box->text() == m_hint)
                box->clear();
        }
        // The press is passed on, so the box still takes the focus and places its cursor.
        return false;
    }

private:
    QString m_hint;
};

QListWidget *attributeList()
{
    auto *list = new QListWidget;
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setMinimumWidth(200);
    return list;
}

QStringList selectedTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
        // Hidden attributes are not items of the widget at all, so a move can't touch what the
        // filter leaves out.
        if (list->item(i)->isSelected())
            texts << list->item(i)->text();
    }
    return texts;
}

} // namespace

AddRemoveColumnsDialog::Source AddRemoveColumnsDialog::currentSource()
{
    Source source;
    // Without a tab in front both fields stay empty; with a tab but no schema, just the attribute
    // list does.
    if (const auto browser = shell::OmbrelMainApp::currentOmbrelBrowser()) {
        source.connectionName = browser->connectionName();
        if (const auto schema = browser->getSchemaSingleton())
            source.schemaAttributes = schema->getAttributeList();
    }
    return source;
}

AddRemoveColumnsDialog::AddRemoveColumnsDialog(QWidget *parent, const util::dos::SQLQueryDO &report, Source source)
    : QDialog(parent), m_report(report), m_source(std::move(source))
{
    setObjectName(QStringLiteral("AddRemoveColumnsDialog"));
    setWindowTitle(QStringLiteral("Add/Remove Attributes to Display"));
    setSizeGripEnabled(true);
    resize(initialWidth, initialHeight);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(EditEntryInTableViewDialog::buildTitleArea(
        QStringLiteral("Add/Remove Columns"), QStringLiteral("Please select from the listed options"),
        QStringLiteral("images/AddRemoveColumns_32x32.png")));

    m_showAll = new QRadioButton(QStringLiteral("Show All Available Attributes"));
    m_withValues = new QRadioButton(QStringLiteral("Show Attributes with value(s) Only"));
    m_select = new QRadioButton(QStringLiteral("Select From the Following List"));
    // The group keeps the three modes exclusive. okPressed relies on this, as it treats the last
    // mode as the case where neither of the others is checked.
    auto *modes = new QButtonGroup(this);
    for (QRadioButton *b : {m_showAll, m_withValues, m_select}) {
        modes->addButton(b);
        layout->addWidget(b);
    }
    connect(m_select, &QRadioButton::toggled, this, [this](bool on) { enableDisableLists(on); });

    auto *frame = new QGroupBox;
    auto *columns = new QHBoxLayout(frame);
    const QIcon filterIcon(util::ui::SWTResourceManager::getImage(QString(), QStringLiteral("images/Filter_16x16.png")));

    auto *left = new QVBoxLayout;
    m_availableLabel = new QLabel(QStringLiteral("Available Attributes:"));
    // The hint is real text in the box, not a placeholder, so code that reads the filter has to go
    // through typed().
    m_availableFilter = new QLineEdit(availableHint);
    m_availableFilter->addAction(filterIcon, QLineEdit::TrailingPosition);
    new HintClearer(m_availableFilter, availableHint);
    m_available = attributeList();
    left->addWidget(m_availableLabel);
    left->addWidget(m_availableFilter);
    left->addWidget(m_available, 1);

    auto *middle = new QVBoxLayout;
    m_right = new QPushButton(QStringLiteral(">>"));
    m_left = new QPushButton(QStringLiteral("<<"));
    // Push buttons in a QDialog are auto-default, so without this Return in a filter box could
    // press one of them.
    for (QPushButton *b : {m_right, m_left})
        b->setAutoDefault(false);
    middle->addStretch(1);
    middle->addWidget(m_right);
    middle->addWidget(m_left);
    middle->addStretch(1);

    auto *right = new QVBoxLayout;
    m_selectedLabel = new QLabel(QStringLiteral("Selected Attributes:"));
    m_selectedFilter = new QLineEdit(selectedHint);
    m_selectedFilter->addAction(filterIcon, QLineEdit::TrailingPosition);
    new HintClearer(m_selectedFilter, selectedHint);
    m_selected = attributeList();
    right->addWidget(m_selectedLabel);
    right->addWidget(m_selectedFilter);
    right->addWidget(m_selected, 1);

    columns->addLayout(left, 1);
    columns->addLayout(middle);
    columns->addLayout(right, 1);
    layout->addWidget(frame, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_reset = new QPushButton(QStringLiteral("Reset"));
    m_ok = new QPushButton(QStringLiteral("OK"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"));
    m_reset->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    // OK stores the columns: Return in a filter box (which filters as it is typed) presses
    // nothing, only the button does.
    util::ui::ReturnKeptFromButtons::install(this, {m_ok});
    buttons->addWidget(m_reset);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    connect(m_right, &QPushButton::clicked, this, &AddRemoveColumnsDialog::moveRight);
    connect(m_left, &QPushButton::clicked, this, &AddRemoveColumnsDialog::moveLeft);
    connect(m_availableFilter, &QLineEdit::textChanged, this, &AddRemoveColumnsDialog::showLists);
    connect(m_selectedFilter, &QLineEdit::textChanged, this, &AddRemoveColumnsDialog::showLists);
    connect(m_reset, &QPushButton::clicked, this, &AddRemoveColumnsDialog::resetPressed);
    connect(m_ok, &QPushButton::clicked, this, &AddRemoveColumnsDialog::okPressed);
    connect(m_cancel, &QPushButton::clicked, this, &AddRemoveColumnsDialog::reject);

    // These calls come last because they use the widgets created above, and checking m_select
    // already runs the connected lambda on the lists.
    initialize();
    initializeLists();
    // If another mode was loaded, m_select never toggled and its signal never fired, so the lists
    // must be disabled here.
    enableDisableLists(m_select->isChecked());
}

AddRemoveColumnsDialog::~AddRemoveColumnsDialog() = default;

bool AddRemoveColumnsDialog::keeps(const QString &item, const QString &typed)
{
    // For the item "mail", the texts "ma" and "MA" match, but "Ma" does not. An empty text matches
    // every item.
    return item.toLower().startsWith(typed) || item.toUpper().startsWith(typed);
}

void AddRemoveColumnsDialog::initialize()
{
    const QString connection = m_source.connectionName;
    const QString report = m_report.getTabName();
    // Show-all is asked first and wins if both settings are on. A report with neither setting
    // opens in the list mode.
    if (ReadWriteFileSingleton::getAllAvailableAttributesForReporting(connection, report))
        m_showAll->setChecked(true);
    else if (ReadWriteFileSingleton::getShowAllWithValuesForReporting(connection, report))
        m_withValues->setChecked(true);
    else
        m_select->setChecked(true);
}

void AddRemoveColumnsDialog::initializeLists()
{
    const std::optional<QStringList> stored =
        ReadWriteFileSingleton::getReportAttributeArrayForDialog(m_source.connectionName, m_report.getTabName());
    m_selectedAll = stored ? *stored : QStringList();
    // A missing and an empty stored list are treated alike: both fall back to the default report
    // columns, so the right side does not start out empty because of the settings.
    if (m_selectedAll.isEmpty())
        m_selectedAll = ReadWriteFileSingleton::splitAttributes(ReadWriteFileSingleton::createStringReportList());
    m_availableAll.clear();
    for (const QString &name : std::as_const(m_source.schemaAttributes)) {
        // Names are compared with case. A stored column the schema doesn't have still appears on
        // the right, since only the left side is built from the schema.
        if (!m_selectedAll.contains(name))
            m_availableAll << name;
    }
    showLists();
}

QString AddRemoveColumnsDialog::typed(const QLineEdit *box, const QString &hint) const
{
    // An untouched box counts as no filter; otherwise the hint itself would be matched against the
    // names and hide them.
    return box->text() == hint ? QString() : box->text();
}

void AddRemoveColumnsDialog::showLists()
{
    // Both sides filter their whole list, so shortening a typed text brings items back and
    // a hidden item is never lost.
    const QString leftText = typed(m_availableFilter, availableHint);
    const QString rightText = typed(m_selectedFilter, selectedHint);
    // Clearing the widget also drops its selection, so a change in either filter box deselects the
    // items on both sides.
    m_available->clear();
    for (const QString &name : std::as_const(m_availableAll)) {
        if (keeps(name, leftText))
            m_available->addItem(name);
    }
    m_selected->clear();
    for (const QString &name : std::as_const(m_selectedAll)) {
        if (keeps(name, rightText))
            m_selected->addItem(name);
    }
    updateListLabels();
}

void AddRemoveColumnsDialog::updateListLabels()
{
    // The number is that of the items shown: with 40 attributes and a filter that keeps 3, the
    // label says 3.
    m_availableLabel->setText(QStringLiteral("Available Attributes (") + QString::number(m_available->count())
                              + QStringLiteral(")"));
    m_selectedLabel->setText(QStringLiteral("Selected Attributes (") + QString::number(m_selected->count())
                             + QStringLiteral(")"));
}

void AddRemoveColumnsDialog::enableDisableLists(bool enabled)
{
    // The element type is spelled out because the pointers have different widget types, from which
    // no common type would be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{m_available, m_selected, m_availableFilter, m_selectedFilter})
        w->setEnabled(enabled);
}

void AddRemoveColumnsDialog::moveRight()
{
    // selectedTexts returns copied names, so the full lists can change during the loop. The
    // widgets are rebuilt once, after it.
    for (const QString &name : selectedTexts(m_available)) {
        m_availableAll.removeOne(name);
        // Moved names go to the end, and the list is stored in this order.
        m_selectedAll << name;
    }
    showLists();
}

void AddRemoveColumnsDialog::moveLeft()
{
    for (const QString &name : selectedTexts(m_selected)) {
        m_selectedAll.removeOne(name);
        // The name goes to the end of the left list, not to its place in the schema; Reset
        // rebuilds the schema's order.
        m_availableAll << name;
    }
    showLists();
}

void AddRemoveColumnsDialog::resetPressed()
{
    // Reset goes back to the stored list, or to the default one if none is stored, and leaves the
    // filter texts alone. It always switches to the list mode, whatever mode is stored.
    m_select->setChecked(true);
    initializeLists();
    // setChecked sends no signal if the button was already checked, so the lists are enabled
    // explicitly.
    enableDisableLists(true);
}

void AddRemoveColumnsDialog::reject()
{
    // QDialog's own reject() would finish with 0, which is OK in this class. Callers must compare
    // the result with OK and CANCEL from here, not with QDialog::Accepted, which is 1.
    done(CANCEL);
}

void AddRemoveColumnsDialog::okPressed()
{
    const QString connection = m_source.connectionName;
    const QString report = m_report.getTabName();
    // The stored modes have to be read before addToHashMapForQuery replaces them, or the
    // comparison below would see the new choice.
    const bool storedShowAll = ReadWriteFileSingleton::getAllAvailableAttributesForReporting(connection, report);
    const bool storedWithValues = ReadWriteFileSingleton::getShowAllWithValuesForReporting(connection, report);
    const bool storedSelected = ReadWriteFileSingleton::getSelectFromTheListForReporting(connection, report);
    // The columns in force until now (for a connection with settings but none for this
    // report, the default list is stored first and read back).
    const QStringList inForce = ReadWriteFileSingleton::getReportAttributeList(connection, report);
    // Read after getReportAttributeList, since that call may store the default list first.
    const std::optional<QStringList> storedList = ReadWriteFileSingleton::getReportAttributeArrayForDialog(connection, report);
    // The two modes without a list save this one again, so the picked columns are still there when
    // the user returns to the list mode. Moves made on screen before switching to such a mode are
    // not saved.
    const QString keptList = storedList ? ReadWriteFileSingleton::convertStringArrayToString(*storedList)
                                        : ReadWriteFileSingleton::createStringReportList();

    QueryDO choice;
    if (m_showAll->isChecked()) {
        // The report counts as changed if another mode was stored or a column list was in force.
        m_isdirty = storedWithValues || storedSelected || !inForce.isEmpty();
        choice = QueryDO(keptList, true, false, false);
    } else if (m_withValues->isChecked()) {
        m_isdirty = storedShowAll || storedSelected || !inForce.isEmpty();
        choice = QueryDO(keptList, false, true, false);
    } else {
        // Equal size and every name found means unchanged. With cn, mail in force, picking cn, sn
        // has the same size, but sn is missing, so the flag is set.
        m_isdirty = m_selectedAll.size() != inForce.size();
        for (const QString &name : std::as_const(m_selectedAll))
            m_isdirty = m_isdirty || !inForce.contains(name);
        choice = QueryDO(ReadWriteFileSingleton::convertStringArrayToString(m_selectedAll), false, false, true);
    }
    // The choice is stored even when m_isdirty is false; the flag just tells the caller whether
    // the columns changed.
    ReadWriteFileSingleton::addToHashMapForQuery(QString(), connection, report, choice);
    done(OK);
}

} // namespace ombrel::export_::reports::ui
