/*
 * Builds a dialog in which ticked table rows and option buttons both change one task list, m_list,
 * and the header line is computed from that list. The table reads the list through a content
 * provider with a sorting and filtering proxy on top, so a view row has to be mapped back before
 * it can index the list. Both ways of changing flags end in computeHeader, which puts the list's
 * text in the read-only field. Creating the file writes that field's text, and a successful write
 * enables the button that opens it.
 */
#include "GenerateCsvHeader.h"

#include "CsvHeaderListContentProvider.h"
#include "preferences/Preferences.h"
#include "samples/SampleSettings.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/AtomicFileWriter.h"
#include "util/ui/SWTResourceManager.h"
#include "util/ui/PlainTextEdit.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

namespace ombrel::samples::csvimport::ui {

namespace {

// Sorts the texts ignoring case and "Select" by the flag; with the box ticked only selected rows pass.
class CsvHeaderProxy : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // Rows already shown follow a new value only after refilter(), since a plain field assignment
    // tells the proxy nothing.
    bool selectedOnly = false;
    void refilter() { invalidateFilter(); }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        // The flag is read from column 0 of the source row, whichever column the view is sorted
        // by.
        return !selectedOnly || sourceModel()->index(row, 0, parent).data(Qt::UserRole).toBool();
    }
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override
    {
        // Column 0 is ordered by its flag, not its text: false counts as less than true, so an
        // ascending sort puts the unticked rows first.
        if (left.column() == 0)
            return left.data(Qt::UserRole).toBool() < right.data(Qt::UserRole).toBool();
        return QString::compare(left.data().toString(), right.data().toString(), Qt::CaseInsensitive) < 0;
    }
};

// Builds one box of radio buttons and appends them to options, so several calls collect their
// buttons in one list. The buttons exclude one another per box because the box is their parent.
// The key becomes the object name that optionChosen and optionButton work with; two boxes both
// show "None", so the label could not tell them apart.
QGroupBox *csvOptionGroup(QWidget *parent, const QString &title, const QList<QPair<QString, QString>> &buttons,
                          QList<QRadioButton *> &options, bool firstChosen)
{
    auto *group = new QGroupBox(title, parent);
    auto *row = new QHBoxLayout(group);
    bool first = true;
    for (const auto &[text, key] : buttons) {
        auto *button = new QRadioButton(text, group);
        button->setObjectName(key);
        // With firstChosen false the box starts with no button checked, as the operation box does
        // until the user picks one.
        button->setChecked(first && firstChosen);
        first = false;
        row->addWidget(button);
        options.append(button);
    }
    return group;
}

} // namespace

GenerateCsvHeader::GenerateCsvHeader(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Csv Header Generator"));
    auto *layout = new QVBoxLayout(this);

    auto *titleArea = new QHBoxLayout;
    auto *titleTexts = new QVBoxLayout;
    auto *title = new QLabel(QStringLiteral("Csv Header Generator"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    titleTexts->addWidget(title);
    titleTexts->addWidget(new QLabel(QStringLiteral("Please select type of operation, attributes and click 'Create Csv'"), this));
    titleArea->addLayout(titleTexts, 1);
    auto *picture = new QLabel(this);
    picture->setPixmap(util::ui::SWTResourceManager::getImage(QStringLiteral("GenerateCsvHeader"),
                                                              QStringLiteral("images/csvhead75x66.png")));
    titleArea->addWidget(picture);
    layout->addLayout(titleArea);

    layout->addWidget(csvOptionGroup(this, QStringLiteral("Type of Operation"),
                                     {{QStringLiteral("Import New User"), QStringLiteral("Import New User")},
                                      {QStringLiteral("Modify an exiting User"), QStringLiteral("Modify an exiting User")}},
                                     m_options, false));
    auto *pair = new QHBoxLayout;
    pair->addWidget(csvOptionGroup(this, QStringLiteral("Add Microsoft Exchange Attributes"),
                                   {{QStringLiteral("None"), QStringLiteral("Exchange None")},
                                    {QStringLiteral("MailBox Enable User"), QStringLiteral("MailBox Enable User")},
                                    {QStringLiteral("Mail-Enabled User"), QStringLiteral("Mail-Enabled User")}},
                                   m_options, true));
    // The doubled ampersand in the label is displayed as a single one, as Qt takes a lone one for
    // a shortcut mark. The key is not displayed, so optionButton has to be asked for it with both
    // characters.
    pair->addWidget(csvOptionGroup(this, QStringLiteral("Add Home Folder Attributes"),
                                   {{QStringLiteral("None"), QStringLiteral("Home Folder None")},
                                    {QStringLiteral("Path && Drive"), QStringLiteral("Path && Drive")}},
                                   m_options, true));
    layout->addLayout(pair);
    // Connected after the boxes are built, so the initial check of the two "None" buttons does not
    // run optionChosen while m_model and m_view are still null. Changing a choice emits toggled
    // for the button going off as well as for the one going on; only the latter is passed on.
    for (QRadioButton *button : std::as_const(m_options)) {
        connect(button, &QRadioButton::toggled, this, [this, button](bool on) {
            if (on)
                optionChosen(button->objectName());
        });
    }

    m_model = new CsvHeaderListContentProvider(this);
    m_model->inputChanged(&m_list);
    auto *proxy = new CsvHeaderProxy(this);
    m_proxy = proxy;
    m_proxy->setSourceModel(m_model);
    m_view = new QTableView(this);
    m_view->setModel(m_proxy);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setSortingEnabled(true);
    // Enabling sorting sorts at once by the header's current section; column -1 puts the proxy
    // back in source order until the user clicks a header.
    m_view->sortByColumn(-1, Qt::AscendingOrder);
    m_view->horizontalHeader()->setSectionsMovable(true);
    m_view->setColumnWidth(0, 70);
    m_view->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_view, 1);
    connect(m_view, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == 0)
            toggleRow(index.row());
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { computeHeader(); });

    m_selectedOnly = new QCheckBox(QStringLiteral("Display Selected Only"), this);
    layout->addWidget(m_selectedOnly, 0, Qt::AlignRight);
    // Captures the typed pointer because m_proxy is declared as the Qt base class, which has
    // neither selectedOnly nor refilter.
    connect(m_selectedOnly, &QCheckBox::toggled, this, [proxy](bool on) {
        proxy->selectedOnly = on;
        proxy->refilter();
    });

    auto *generated = new QGroupBox(QStringLiteral("Generated Header"), this);
    auto *generatedLayout = new QGridLayout(generated);
    m_bottomText = new util::ui::PlainTextEdit(generated);
    m_bottomText->setReadOnly(true);
    m_bottomText->setFixedHeight(48);
    generatedLayout->addWidget(m_bottomText, 0, 0, 1, 2);
    auto *hintImage = new QLabel(generated);
    hintImage->setPixmap(util::ui::SWTResourceManager::getImage(QStringLiteral("GenerateCsvHeader"),
                                                                QStringLiteral("images/quickfix_obj.gif")));
    generatedLayout->addWidget(hintImage, 1, 0, Qt::AlignTop | Qt::AlignLeft);
    auto *hint = new QLabel(
        QStringLiteral("The easiest way to generate a csv file with correct values is to export a template record with the "
                       "needed attributes. To export a record; select a record in table view, select CSV Export from right "
                       "click context menu Export|CSV Export and paste the generated attributes in the \u2018Returning "
                       "Attributes' textbox (4th from top)."),
        generated);
    hint->setWordWrap(true);
    generatedLayout->addWidget(hint, 1, 1);
    layout->addWidget(generated);

    auto *buttons = new QDialogButtonBox(this);
    m_openFile = buttons->addButton(QStringLiteral("Open File"), QDialogButtonBox::ActionRole);
    m_openFile->setEnabled(false);
    QPushButton *create = buttons->addButton(QStringLiteral("Create Csv"), QDialogButtonBox::ActionRole);
    create->setDefault(true);
    QPushButton *close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    connect(m_openFile, &QPushButton::clicked, this, &GenerateCsvHeader::openFile);
    connect(create, &QPushButton::clicked, this, &GenerateCsvHeader::createCsv);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Proposes export.csv in the folder of the stored path: /data/old/users.csv leads to
    // /data/old/export.csv. Qt's own overwrite question is switched off because createCsv asks it
    // for whichever chooser is set; otherwise the user would be asked twice.
    m_chooser = [this] {
        const QString start = singletons::ReadWriteFileSingleton::preferences().saveDialog;
        const QString dir = start.isEmpty() ? QString() : QFileInfo(start).absolutePath();
        return QFileDialog::getSaveFileName(this, QStringLiteral("Save"), dir + QStringLiteral("/export.csv"),
                                            QStringLiteral("Csv File(*.csv);;All Files (*.*)"), nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };
    computeHeader();
    resize(646, 667);
}

GenerateCsvHeader::~GenerateCsvHeader()
{
    // m_list is a member and is destroyed before the QObject base deletes the child model, so the
    // model has to let go of the list here or it would be left with a dangling pointer.
    m_model->inputChanged(nullptr);
}

QString GenerateCsvHeader::headerText() const
{
    return m_bottomText->toPlainText();
}

QRadioButton *GenerateCsvHeader::optionButton(const QString &key) const
{
    for (QRadioButton *b : m_options)
        if (b->objectName() == key)
            return b;
    return nullptr;
}

void GenerateCsvHeader::computeHeader()
{
    m_bottomText->setPlainText(m_list.headerText());
}

void GenerateCsvHeader::toggleRow(int viewRow)
{
    // The view row counts in sorted and filtered order; view row 0 may be source row 7, and taskAt
    // needs the latter.
    const QModelIndex source = m_proxy->mapToSource(m_proxy->index(viewRow, 0));
    const auto task = m_model->taskAt(source.row());
    if (!task)
        return;
    m_model->setData(source, !task->isSelected(), Qt::UserRole);
    // Called directly because setting a flag does not change the view's selection, so the
    // selectionChanged connection cannot be relied on to refresh the text.
    computeHeader();
}

void GenerateCsvHeader::optionChosen(const QString &button)
{
    const auto changed = m_list.choose(button);
    QItemSelection selection;
    for (const auto &task : changed) {
        // Each change is announced before the row's view position is looked up, since a sort or
        // filter on the flag may depend on it.
        m_list.taskChanged(task);
        const int row = int(m_list.getTasks().indexOf(task));
        const QModelIndex at = m_proxy->mapFromSource(m_model->index(row, 0));
        // The index is invalid when the filter hides the row; such a task keeps its new flag but
        // is neither highlighted nor scrolled to.
        if (at.isValid()) {
            selection.select(at, at.siblingAtColumn(3));
            m_view->scrollTo(at);
        }
    }
    // Replaces the user's earlier selection, and clears it when no changed task is visible.
    m_view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    computeHeader();
}

void GenerateCsvHeader::createCsv()
{
    m_selected = m_chooser ? m_chooser() : QString();
    if (m_selected.isEmpty())
        return;
    if (QFileInfo::exists(m_selected)
        && QMessageBox::warning(this, QStringLiteral("overwrite?"), QStringLiteral("File exists, do you want to overwrite?"),
                                QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return;
    QString error;
    // Takes the text from the field, so the file holds what the dialog shows. On failure the state
    // of the "Open File" button is left as it was.
    if (!util::AtomicFileWriter::write(m_selected, headerText().toLocal8Bit(), &error)) {
        QMessageBox::warning(this, QStringLiteral("Csv Header Generator"),
                             QStringLiteral("%1 could not be written: %2").arg(m_selected, error));
        return;
    }
    m_openFile->setEnabled(true);
}

void GenerateCsvHeader::openFile()
{
    // A cancelled chooser empties m_selected while the button may still be enabled from an earlier
    // write; the click then does nothing.
    if (!m_selected.isEmpty())
        SampleSettings::openUrl(QUrl::fromLocalFile(m_selected));
}

} // namespace ombrel::samples::csvimport::ui
