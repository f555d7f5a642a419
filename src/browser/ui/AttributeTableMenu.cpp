/*
 * Builds the command menu of an attribute table and carries out its commands on the rows selected
 * at the moment a command runs. Building picks the normal or the report variant, fills a QMenu
 * and, only where it created that menu itself, also takes over the table's right click, Ctrl+C and
 * double click. The command object is a child of its menu, so it lives no longer than the menu
 * does. Deleting goes through AttributeTableEdits, which works on a snapshot of the rows. Choosing
 * or restoring an editor changes the stored binding first and then reloads the table, so that the
 * rows are built with the new binding.
 */
#include "AttributeTableMenu.h"

#include "AttributeTable.h"
#include "AttributeTableEdits.h"
#include "BrowserCommandHooks.h"
#include "OmbrelBrowserView.h"
#include "TabFeatures.h"
#include "browser/OmbrelBrowser.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/ValueEditorDefaults.h"
#include "util/tableeditor/EditorDescription.h"
#include "util/ui/SWTResourceManager.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>

namespace ombrel::browser::ui {

using singletons::ReadWriteFileSingleton;

namespace {

// Editor items of the sub-menu: caption, image, the word stored as the binding's description.
struct EditorItem
{
    // Also a lookup key: syntaxWordOf and updateCheckMarks compare it exactly, so a changed
    // caption no longer matches editor names stored earlier.
    const char *caption;
    const char *image;
    const char *word;
};

// Order matters: the report variant takes its items from the front, and the separator in the
// sub-menu follows the first entry. A new editor placed among the first eleven would push another
// one out of the report menu.
constexpr EditorItem kEditorItems[] = {
    {"Text Editor", "images/TextEditor_16x16.gif", "Text"},
    {"Boolean Editor", "images/BooleanEditor_16x16.gif", "Boolean"},
    {"DN Editor", "images/DnEditor_16x16.gif", "DN"},
    {"File/Hex Dialog", "images/FileEditor_16x16.gif", "Binary"},
    {"Image Editor", "images/ImageEditor_16x16.gif", "jpegPhoto"},
    {"Integer Editor", "images/NumberEditor_16x16.gif", "Integer"},
    {"Password Editor", "images/PasswordEditor_16x16.gif", "Password"},
    {"Generalized Time Editor", "images/GeneralizedTimeEditor_16x16.gif", "Generalized Time"},
    {"AD Time Editor", "images/ADTimeEditor_16x16.gif", "Microsoft AD Time"},
    {"Nano 100 Editor", "images/100NanoSecond_16x16.gif", "100NanoSecond"},
    {"Unix Time Editor", "images/UnixTimeEditor_16x16.gif", "Unix Time Editor"},
    {"AD SID Editor", "images/Sid_16x16.gif", "AD SID Editor"},
    {"AD GUID Editor", "images/GUIDDialog_16x16.gif", "AD GUID Editor"},
    {"Certificate Editor", "images/Certificate_16x16.gif", "Certificate Editor"},
};
// The report variant offers the first eleven.
constexpr int kReportEditorItems = 11;

QIcon imageOf(const char *path)
{
    // Items without an image pass nullptr and get an empty icon; the check also keeps a null path
    // away from the image lookup.
    if (!path)
        return {};
    return QIcon(util::ui::SWTResourceManager::getImage(QString(), QString::fromLatin1(path)));
}

void toClipboard(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

} // namespace

// ---------------------------------------------------------------------------------------

const QStringList &AttributeTableMenu::editorCaptions()
{
    // Built on the first call and shared afterwards, in table order. It holds all fourteen
    // captions, including the three that the report menu leaves out.
    static const QStringList captions = [] {
        QStringList c;
        for (const EditorItem &item : kEditorItems)
            c.append(QString::fromLatin1(item.caption));
        return c;
    }();
    return captions;
}

// Turns a caption into the word kept in the binding: "File/Hex Dialog" gives "Binary" and "Image
// Editor" gives "jpegPhoto". The match is exact and case-sensitive; an unknown caption gives a
// null string.
QString AttributeTableMenu::syntaxWordOf(const QString &editorCaption)
{
    for (const EditorItem &item : kEditorItems) {
        if (editorCaption == QLatin1String(item.caption))
            return QString::fromLatin1(item.word);
    }
    return QString();
}

bool AttributeTableMenu::showsAllDcItem(bool activeDirectory, const std::optional<QStringList> &dcList)
{
    // A list that is absent counts as no list. With two names the item stays hidden, with three it
    // is shown, and outside Active Directory it is hidden whatever the list holds.
    return activeDirectory && dcList && dcList->size() > 2;
}

QString AttributeTableMenu::copyTextOf(const OmbrelAttribute &row)
{
    // Only a null name is replaced by the word; an empty one stays empty. A row "cn" without a
    // value gives "cn", a tab and "null", which tells a missing value from an empty one.
    const QString name = row.getAttribute().isNull() ? QStringLiteral("null") : row.getAttribute();
    return name + QLatin1Char('\t') + row.getValue().value_or(QStringLiteral("null"));
}

AttributeTableMenu *AttributeTableMenu::setTableMenu(OmbrelBrowserView &view, AttributeTableView *table, QMenu *menu)
{
    return build(view, table, menu, Mode::Normal);
}

AttributeTableMenu *AttributeTableMenu::setTableMenuForReports(OmbrelBrowserView &view, AttributeTableView *table,
                                                               QMenu *menu)
{
    // Set on the table itself, because AttributeTableEdits reads it there and passes it along with
    // modifications and deletions.
    table->setFromReport(true);
    return build(view, table, menu, Mode::Reports);
}

AttributeTableMenu *AttributeTableMenu::build(OmbrelBrowserView &view, AttributeTableView *table, QMenu *menu, Mode mode)
{
    // Without a menu from the caller a new one is made as a child of the table, so table, menu and
    // commands are destroyed together. A caller's menu keeps its own owner and gets no table
    // handlers.
    const bool ownMenu = menu == nullptr;
    if (ownMenu) {
        menu = new QMenu(table);
        menu->setObjectName(QStringLiteral("attributeTableMenu"));
    } else {
        // A menu filled again each time it opens (the main window's Edit menu) is cleared
        // first: the commands of its earlier filling go with their items.
        qDeleteAll(menu->findChildren<AttributeTableMenu *>(QString(), Qt::FindDirectChildrenOnly));
    }
    // The menu becomes the parent and owns the new object; callers must not delete the returned
    // pointer while expecting the menu items to keep working.
    auto *built = new AttributeTableMenu(view, table, menu, mode);
    built->fill();
    if (ownMenu)
        built->installTableHandlers();
    return built;
}

AttributeTableMenu::AttributeTableMenu(OmbrelBrowserView &view, AttributeTableView *table, QMenu *menu, Mode mode)
    : QObject(menu), m_view(&view), m_table(table), m_menu(menu), m_mode(mode)
{
}

AttributeTableMenu::~AttributeTableMenu()
{
    // The editor sub-menu is a widget of the menu; it goes with the commands it belongs to.
    delete m_editorMenu.data();
}

void AttributeTableMenu::refill()
{
    // QMenu::clear() removes actions but does not delete sub-menu widgets, so without this line
    // each refill would leave an old sub-menu behind. The handlers installed on the table are not
    // touched and keep working with the same menu.
    delete m_editorMenu.data();
    m_menu->clear();
    fill();
}

void AttributeTableMenu::fill()
{
    const bool normal = m_mode == Mode::Normal;
    // Each action belongs to the menu it is added to, while the connection has this object as its
    // context: once the commands are destroyed, a leftover item triggers nothing.
    const auto add = [this](QMenu *into, const QString &caption, const char *image, void (AttributeTableMenu::*command)()) {
        QAction *a = into->addAction(imageOf(image), caption);
        connect(a, &QAction::triggered, this, [this, command] { (this->*command)(); });
        return a;
    };
    add(m_menu, QStringLiteral("Add Another Value"), nullptr, &AttributeTableMenu::addAnotherValue);
    add(m_menu, QStringLiteral("Add Attribute"), nullptr, &AttributeTableMenu::addAttribute);
    add(m_menu, QStringLiteral("Add/Remove objectClass"), nullptr, &AttributeTableMenu::addRemoveObjectClass);
    m_menu->addSeparator();
    add(m_menu, QStringLiteral("Edit"), nullptr, &AttributeTableMenu::editValues);
    add(m_menu, normal ? QStringLiteral("Delete This Value") : QStringLiteral("Delete"), "images/Delete_16x16.gif",
        &AttributeTableMenu::deleteThisValue);

    m_editorMenu = m_menu->addMenu(QStringLiteral("Edit Value With ....."));
    m_editorMenu->setObjectName(QStringLiteral("editValueWithMenu"));
    // Fourteen editors in the normal menu; the report variant stops before the AD SID, AD GUID and
    // Certificate editors.
    const int editors = normal ? int(std::size(kEditorItems)) : kReportEditorItems;
    for (int i = 0; i < editors; ++i) {
        const QString caption = QString::fromLatin1(kEditorItems[i].caption);
        QAction *a = m_editorMenu->addAction(imageOf(kEditorItems[i].image), caption);
        // Qt flips the mark of a checkable action when it is clicked. The mark is therefore set
        // afresh from the stored binding whenever the sub-menu is about to show.
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, caption] { editValueWith(caption); });
        if (i == 0)
            m_editorMenu->addSeparator();
    }
    m_editorMenu->addSeparator();
    add(m_editorMenu, QStringLiteral("Restore Default Editor"), nullptr, &AttributeTableMenu::restoreDefaultEditor);
    connect(m_editorMenu, &QMenu::aboutToShow, this, &AttributeTableMenu::updateCheckMarks);

    m_menu->addSeparator();
    add(m_menu, QStringLiteral("Locate Attribute in Schema Tree"), nullptr, &AttributeTableMenu::locateInSchemaTree);
    m_menu->addSeparator();
    const auto browser = m_view ? m_view->browser() : nullptr;
    // A non-null browser implies a non-null view, which makes the use of m_view in this condition
    // valid. The test runs while filling, so a list of DCs that arrives later shows its item only
    // after a refill.
    if (normal && browser && showsAllDcItem(browser->checkIfActiveDirectory(), m_view->dcListForAD())) {
        add(m_menu, QStringLiteral("Show Values from All DC's"), "images/AllDCList_16x16.gif",
            &AttributeTableMenu::showValuesFromAllDcs);
        m_menu->addSeparator();
    }
    add(m_menu, QStringLiteral("Copy Attribute Name"), "images/Copy_16x16.gif", &AttributeTableMenu::copyAttributeName);
    add(m_menu, QStringLiteral("Copy Value"), "images/Copy_16x16.gif", &AttributeTableMenu::copyValue);
    add(m_menu, QStringLiteral("Copy Text"), "images/Copy_16x16.gif", &AttributeTableMenu::copyText);
    m_menu->addSeparator();
    // "Reload" is in place and does nothing.
    m_menu->addAction(imageOf("images/Referesh_16x16.gif"), QStringLiteral("Reload"));
    m_menu->addSeparator();
    add(m_menu, QStringLiteral("Properties"), nullptr, &AttributeTableMenu::properties);
    if (normal) {
        m_menu->addSeparator();
        add(m_menu, QStringLiteral("Select Operational Attributes to Display"), "images/operational_16x16.gif",
            &AttributeTableMenu::selectOperationalAttributes);
    }
}

void AttributeTableMenu::installTableHandlers()
{
    if (!m_table)
        return;
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_table, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (m_table)
            m_menu->popup(m_table->viewport()->mapToGlobal(at));
    });
    // Ctrl alone with C copies as "Copy Text" does; with Shift or Alt it copies nothing.
    m_filtered = m_table.data();
    // The filter sees the table's events before the table does, so the view's own copy on Ctrl+C
    // does not run as well.
    m_table->installEventFilter(this);
    // A double click opens the value's editor in every attribute table: in the tab's tables
    // through the menu's handler, in the report row's edit window (whose menu has none)
    // through the table's own editing, which opens on a double click alike. Queued: the view
    // finishes its own handling of the click first, which would otherwise end the editor
    // just opened.
    connect(m_table, &QAbstractItemView::doubleClicked, this, [this] { editValues(); }, Qt::QueuedConnection);
}

bool AttributeTableMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == m_filtered.data()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad flag alone does not count as a modifier. A plain C goes on to the table as
        // ordinary typing, whereas C with any other modifier ends here, copied or not.
        if (key->key() == Qt::Key_C && (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
            if (key->modifiers() == Qt::ControlModifier)
                copyText();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

QAction *AttributeTableMenu::action(const QString &caption) const
{
    // Looks in the main menu first and then in the editor sub-menu, comparing the full caption.
    // Captions that differ between the variants, such as "Delete This Value" and "Delete", are
    // found only in their own variant.
    for (QMenu *m : {m_menu, m_editorMenu.data()}) {
        if (!m)
            continue;
        for (QAction *a : m->actions()) {
            if (a->text() == caption)
                return a;
        }
    }
    return nullptr;
}

// Returns a copy, so the row stays valid when the table is reloaded afterwards. Commands built on
// it act on one row even when several are selected, and do nothing when it is empty.
std::optional<OmbrelAttribute> AttributeTableMenu::firstSelected() const
{
    if (!m_table)
        return std::nullopt;
    const QList<int> rows = m_table->selectedViewRows();
    if (rows.isEmpty())
        return std::nullopt;
    return m_table->rowAt(rows.first());
}

// ---------------------------------------------------------------------------------------
// Commands

void AttributeTableMenu::addAnotherValue()
{
    if (!m_table)
        return;
    const QList<int> selected = m_table->selectedViewRows();
    if (selected.isEmpty()) {
        m_table->rowsModel()->setMarkedRow(-1);
        return;
    }
    QList<OmbrelAttribute> rows;
    for (int r : selected) {
        // One new row per selected row: with a "mail" and a "cn" row selected, one of each is
        // added. Type and required flag come from the selected row, and the new-value mark keeps
        // the row out of the stored values that AttributeTableEdits::valueFacts collects.
        const OmbrelAttribute &of = m_table->rowAt(r);
        OmbrelAttribute row(of.getAttribute(), QString(QLatin1String("")));
        row.setAttributeType(of.getAttributeType());
        row.setRequired(of.isRequired());
        row.setMultiple(true);
        row.setNewValue(true);
        rows.append(row);
    }
    m_table->insertRowsBelow(m_table->selectionIndex(), rows);
    // The first new row's editor opens with the focus, so that what the user types next is its
    // value (not a jump of the selection). Queued: the menu gives the focus back to the table
    // as it closes, which would end an editor opened before.
    QPointer<AttributeTableView> table = m_table.data();
    QMetaObject::invokeMethod(
        this,
        [table] {
            // By the time the queued call runs the table may be gone or an editor may be open
            // already; an open one is left alone.
            if (table && !table->isEditing())
                table->editSelectedValues();
        },
        Qt::QueuedConnection);
}

void AttributeTableMenu::editValues()
{
    if (m_table)
        m_table->editSelectedValues();
}

void AttributeTableMenu::deleteThisValue()
{
    if (!m_table || !m_view)
        return;
    // The rows are those selected now: the question waits for the user while the table may be
    // read again behind it (the answer of a write before this one).
    const AttributeTableEdits::ChosenRows chosen = AttributeTableEdits::chosenRows(m_table);
    if (chosen.rows.isEmpty())
        return;
    if (!AttributeTableEdits::confirmDelete(m_view, chosen))
        return;
    // Checked again because the question runs its own event loop, during which the tab and its
    // table can be destroyed.
    if (m_view && m_table)
        AttributeTableEdits::deleteAttribute(*m_view, m_table, chosen);
}

void AttributeTableMenu::locateInSchemaTree()
{
    const auto row = firstSelected();
    if (row && m_view)
        m_view->FindSchemaItemInTree(m_view->attributeTypeItem(), row->getAttribute());
}

void AttributeTableMenu::showValuesFromAllDcs()
{
    // The feature is a hook that may be unset; the command then does nothing.
    if (const auto row = firstSelected(); row && m_view && tabFeatures().showOtherDCValues)
        tabFeatures().showOtherDCValues(*m_view, row->getAttribute());
}

void AttributeTableMenu::copyAttributeName()
{
    if (const auto row = firstSelected())
        toClipboard(row->getAttribute());
}

void AttributeTableMenu::copyValue()
{
    // A missing value is copied as empty text here, unlike "Copy Text", which writes "null".
    if (const auto row = firstSelected())
        toClipboard(row->getValue().value_or(QString()));
}

void AttributeTableMenu::copyText()
{
    if (const auto row = firstSelected())
        toClipboard(copyTextOf(*row));
}

void AttributeTableMenu::properties()
{
    const auto row = firstSelected();
    if (row && m_view)
        runAttributeProperties(*m_view, row->getAttribute().trimmed());
}

void AttributeTableMenu::selectOperationalAttributes()
{
    if (m_view)
        runSelectOperationalAttributes(*m_view);
}

void AttributeTableMenu::addAttribute()
{
    if (m_view && m_table)
        runAddAttributes(*m_view, m_table->entryDn());
}

void AttributeTableMenu::addRemoveObjectClass()
{
    if (m_view && m_table)
        runAddRemoveObjectClass(*m_view, m_table->entryDn());
}

void AttributeTableMenu::editValueWith(const QString &editorCaption)
{
    const auto row = firstSelected();
    if (!row)
        return;
    // Bindings are stored under the lower-case name, so "jpegPhoto" is kept as "jpegphoto". The
    // row's own spelling goes into the description.
    const QString key = row->getAttribute().toLower();
    ReadWriteFileSingleton::removeAttributeEditor(key);
    ReadWriteFileSingleton::putAttributeEditor(
        key, util::tableeditor::EditorDescription(syntaxWordOf(editorCaption), row->getAttribute(), editorCaption, true));
    // Both captures outlive this call: the reload may finish later, when the table can be gone and
    // the rows it showed have been replaced. The guarded pointer and the copied row cover these
    // two cases.
    QPointer<AttributeTableView> table = m_table;
    const OmbrelAttribute chosen = *row;
    if (!table)
        return;
    // The rows are rebuilt with the new binding; the same row (name exactly, same size) is
    // selected again and opened in the chosen editor.
    table->reload([table, chosen] {
        if (!table)
            return;
        // Counted after the reload, since the number of rows can differ from before. If no row
        // matches, nothing is selected and no editor opens, but the new binding stays stored.
        for (int r = 0; r < table->model()->rowCount(); ++r) {
            const OmbrelAttribute &shown = table->rowAt(r);
            if (shown.getAttribute() == chosen.getAttribute() && shown.getSize() == chosen.getSize()) {
                table->selectViewRows({r}, false);
                table->editSelectedValues();
                return;
            }
        }
    });
}

void AttributeTableMenu::restoreDefaultEditor()
{
    const auto row = firstSelected();
    if (!row)
        return;
    const QString name = row->getAttribute();
    // Removed first and unconditionally: an attribute with no built-in binding ends up with none
    // at all.
    ReadWriteFileSingleton::removeAttributeEditor(name.toLower());
    // Only this attribute's built-in binding comes back, in either variant of the menu.
    for (const auto &builtIn : singletons::ValueEditorDefaults::attributeRows()) {
        // The name as shown and the built-in key may differ in case, so the comparison ignores it;
        // the binding is put back under the built-in key.
        if (builtIn.key.compare(name, Qt::CaseInsensitive) == 0) {
            ReadWriteFileSingleton::putAttributeEditor(builtIn.key, builtIn.description);
            break;
        }
    }
    // Rows are rebuilt with the restored binding; unlike choosing an editor, this opens none.
    if (m_table)
        m_table->reload();
}

void AttributeTableMenu::updateCheckMarks()
{
    const auto row = firstSelected();
    if (!row || !m_view || !m_view->browser())
        return;
    const auto browser = m_view->browser();
    // Asks for the editor by attribute and connection name; the answer is compared with the
    // captions of the items.
    const QString editor = browser->getValueEditors(row->getAttribute(), browser->connectionName());
    for (QAction *a : m_editorMenu->actions()) {
        // "Restore Default Editor" and the separators are not checkable and are passed over. As
        // the captions differ from each other, at most one item ends up marked.
        if (a->isCheckable())
            a->setChecked(a->text() == editor);
    }
}

} // namespace ombrel::browser::ui
