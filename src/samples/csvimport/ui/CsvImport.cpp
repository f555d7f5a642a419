/*
 * Builds the import window in code and links it to settings stored per connection name. The
 * constructor lays out the widgets, wires the buttons and then fills the two boxes from the store.
 * Afterwards chooseFile() saves the file name and okPressed() the container, both under
 * connectionName(). The save dialog sits behind the replaceable m_chooser, so chooseFile() can run
 * without showing one. main() is the entry that needs a live connection; the constructor itself
 * also accepts a null browser.
 */
#include "CsvImport.h"

#include "GenerateCsvHeader.h"
#include "browser/OmbrelBrowser.h"
#include "search/ui/BrowseSearchBase.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "samples/ui/PlaceholderCommand.h"
#include "util/ui/SWTResourceManager.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace ombrel::samples::csvimport::ui {

namespace {

// Swallows Return and Enter that a field of the window left unused, so that they never press
// the dialog's default button.
class ReturnStaysInFields : public QObject
{
public:
    using QObject::QObject;

protected:
    // A key press that the focused widget ignores is passed up to its parent and ends at the
    // dialog, where QDialog would click the default button. Returning true stops it there. The
    // filter acts only on its parent, so the fields still get their own Return first, and other
    // keys such as Escape work as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && watched == parent()) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

using Store = singletons::ReadWriteFileSingleton;

CsvImport::CsvImport(const std::shared_ptr<browser::OmbrelBrowser> &browser, QWidget *parent)
    : QDialog(parent), m_browser(browser)
{
    setWindowTitle(QStringLiteral("CSV Import"));
    auto *layout = new QVBoxLayout(this);

    auto *menus = new QMenuBar(this);
    QMenu *file = menus->addMenu(QStringLiteral("File"));
    // Every item but "Generate Csv Header" is a placeholder of the prototype.
    const auto placeholder = [this](QAction *a) { samples::ui::PlaceholderCommand::attach(a, this); };
    placeholder(file->addAction(QStringLiteral("Select File")));
    placeholder(file->addAction(QStringLiteral("Close")));
    QMenu *tools = menus->addMenu(QStringLiteral("Tools"));
    connect(tools->addAction(QStringLiteral("Generate Csv Header")), &QAction::triggered, this,
            &CsvImport::generateCsvHeader);
    placeholder(tools->addAction(QStringLiteral("List of Supported Attributes")));
    placeholder(menus->addAction(QStringLiteral("Sample Import Files")));
    placeholder(menus->addAction(QStringLiteral("Help")));
    layout->setMenuBar(menus);
    // With this policy Qt builds the context menu from the window's own actions, which the loop
    // below adds; no menu object is needed.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    for (const QString &text : {QStringLiteral("Select File"), QStringLiteral("Close")}) {
        auto *item = new QAction(text, this);
        placeholder(item);
        addAction(item);
    }

    auto *picture = new QLabel(this);
    picture->setPixmap(util::ui::SWTResourceManager::getImage(QStringLiteral("OmbrelMainAppWindow"),
                                                              QStringLiteral("images/Import_32x32.png")));
    layout->addWidget(picture, 0, Qt::AlignRight);

    auto *sash = new QSplitter(Qt::Vertical, this);
    auto *scroll = new QScrollArea(sash);
    // Lets the form grow with the scroll area; otherwise it would stay at its preferred size and
    // the table could not use the spare room.
    scroll->setWidgetResizable(true);
    auto *upper = new QWidget(scroll);
    auto *grid = new QGridLayout(upper);
    auto *hint = new QLabel(QStringLiteral("Enter Container to import the records to. For e.g CN=Users,DC=example,DC=test"), upper);
    hint->setForegroundRole(QPalette::Highlight);
    grid->addWidget(hint, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Import to Container : "), upper), 1, 0, Qt::AlignRight | Qt::AlignVCenter);
    m_container = new QComboBox(upper);
    // Both boxes are editable so that a typed or remembered value can be shown without being an
    // entry of the drop-down list.
    m_container->setEditable(true);
    grid->addWidget(m_container, 1, 1);
    auto *browse = new QPushButton(upper);
    browse->setIcon(util::ui::SWTResourceManager::getImage(QStringLiteral("CsvImport"),
                                                           QStringLiteral("/com/velmiron/images/organizational_unit.gif")));
    grid->addWidget(browse, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Import From : "), upper), 2, 0, Qt::AlignRight | Qt::AlignVCenter);
    m_file = new QComboBox(upper);
    m_file->setEditable(true);
    grid->addWidget(m_file, 2, 1);
    auto *open = new QPushButton(upper);
    open->setIcon(util::ui::SWTResourceManager::getImage(QStringLiteral("OmbrelMainAppWindow"),
                                                         QStringLiteral("images/Icon_OpenFolder_16x16.gif")));
    grid->addWidget(open, 2, 2);
    m_table = new QTableWidget(upper);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->addWidget(m_table, 3, 0, 1, 3);
    // Row 3, the table, takes the spare height, and column 1, the two boxes, takes the spare
    // width.
    grid->setRowStretch(3, 1);
    grid->addWidget(new QWidget(upper), 4, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    scroll->setWidget(upper);
    auto *lower = new QWidget(sash);
    auto *lowerLayout = new QGridLayout(lower);
    lowerLayout->addWidget(new QGroupBox(QStringLiteral("Apply these settings to all users found in file"), lower), 0, 0);
    lowerLayout->addWidget(new QGroupBox(lower), 0, 1);
    lowerLayout->addWidget(new QWidget(lower), 1, 0, 1, 2);
    // The order of these two calls fixes the indexes used by the stretch factors: the form is 0
    // and the settings pane is 1, so extra height is shared 5 to 1.
    sash->addWidget(scroll);
    sash->addWidget(lower);
    sash->setStretchFactor(0, 5);
    sash->setStretchFactor(1, 1);
    layout->addWidget(sash, 1);
    layout->addWidget(new QProgressBar(this));

    // The button box has to exist before the loop below, so that findChildren() also returns its
    // OK and Cancel buttons.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Return in the container or file box does not press OK (which stores the container):
    // only a press of the button itself does. The button box makes its OK the default when it
    // is shown, so the window itself keeps Return from reaching the default button.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    // The window is the filter's parent, which both frees it with the window and gives
    // eventFilter() the object to compare with.
    installEventFilter(new ReturnStaysInFields(this));
    connect(buttons, &QDialogButtonBox::accepted, this, &CsvImport::okPressed);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(browse, &QPushButton::clicked, this, [this] {
        // The picker works on the container box itself and lives only as long as its exec() call.
        search::ui::BrowseSearchBase picker(m_container, this, m_browser);
        picker.exec();
    });
    connect(open, &QPushButton::clicked, this, &CsvImport::chooseFile);
    // The folder of the last saved path is put before the proposed name: "/data/out/old.csv" and
    // "export.csv" give "/data/out/export.csv". With no saved path the name is passed on alone.
    m_chooser = [this](const QString &proposed) {
        const QString start = Store::preferences().saveDialog;
        const QString dir = start.isEmpty() ? QString() : QFileInfo(start).absolutePath() + QLatin1Char('/');
        return QFileDialog::getSaveFileName(this, QStringLiteral("Save"), dir + proposed,
                                            QStringLiteral("Csv File(*.csv);;All Files (*.*)"));
    };

    // The boxes are filled at the end, when both exist. An empty stored value leaves its box
    // untouched.
    const QString name = connectionName();
    if (const QString stored = Store::getCsvImportFileName(name); !stored.isEmpty())
        m_file->setEditText(stored);
    if (const QString stored = Store::getCsvImportBase(name); !stored.isEmpty())
        m_container->setEditText(stored);
    resize(713, 705);
}

QString CsvImport::connectionName() const
{
    // Without a browser the settings are read and written under the empty name.
    return m_browser ? m_browser->connectionName() : QString();
}

void CsvImport::chooseFile()
{
    // The text is read before the box is cleared further down, as clearing would lose it.
    const QString proposed = m_file->currentText().isEmpty() ? QStringLiteral("export.csv") : m_file->currentText();
    // A chooser that was set to an empty function counts as a cancel, and a cancel leaves both the
    // box and the store unchanged.
    const QString chosen = m_chooser ? m_chooser(proposed) : QString();
    if (chosen.isEmpty())
        return;
    const QString name = connectionName();
    m_file->clear();
    m_file->addItems(Store::getCsvFileName(name));
    // This has to follow addItems(), because filling an emptied box makes its first entry current
    // and would replace the chosen path in the edit field.
    m_file->setEditText(chosen);
    Store::setCsvFileImportFileName(name, chosen);
}

void CsvImport::okPressed()
{
    // The text is stored as typed, with no check of its form, and an empty box stores an empty
    // value. accept() is not called, so the window stays open after OK.
    Store::setCsvFileImportBase(connectionName(), m_container->currentText());
}

void CsvImport::generateCsvHeader()
{
    GenerateCsvHeader generator(this);
    generator.setWindowModality(Qt::NonModal);
    generator.resize(1010, 810);
    // exec() returns only once the generator is closed, so the local object outlives its own
    // window.
    generator.exec();
}

int CsvImport::main()
{
    const auto browser = shell::OmbrelMainApp::currentOmbrelBrowser();
    if (!browser) {
        std::fputs("CsvImport needs a connection: ombrel --sample CsvImport --connection <saved name>\n", stderr);
        // The check comes before the dialog is built, so no window appears without a connection.
        // Cancel ends the dialog with QDialog::Rejected, which is 0, so 1 tells this case apart.
        return 1;
    }
    CsvImport dialog(browser);
    return dialog.exec();
}

} // namespace ombrel::samples::csvimport::ui
