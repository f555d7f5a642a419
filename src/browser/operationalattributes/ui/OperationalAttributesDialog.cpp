#include "OperationalAttributesDialog.h"

#include "browser/OmbrelBrowser.h"
#include "browser/operationalattributes/OperationalAttributesList.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/SchemaSingleton.h"
#include "util/ui/SWTResourceManager.h"
#include "util/ui/PlainTextEdit.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ombrel::browser::operationalattributes::ui {

using singletons::ReadWriteFileSingleton;
using List = OperationalAttributesList;

namespace {

const QString anchor = QStringLiteral("ombrel::shell::OmbrelMainApp");

// Empties a filter field that still shows the hint when it gains the focus or is clicked.
class HintClearer final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress) {
            auto *field = static_cast<QLineEdit *>(watched);
            if (field->text() == OperationalAttributesDialog::filterHint)
                field->clear();
        }
        return false;
    }
};

QStringList selectedNames(const QListWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->isSelected())
            names.append(list->item(i)->text());
    }
    return names;
}

QStringList shown(const QListWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names.append(list->item(i)->text());
    return names;
}

} // namespace

OperationalAttributesDialog::OperationalAttributesDialog(std::shared_ptr<OmbrelBrowser> browser, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      m_browser(std::move(browser)), m_connectionName(m_browser ? m_browser->connectionName() : QString())
{
    setObjectName(QStringLiteral("operationalAttributesDialog"));
    setWindowTitle(QStringLiteral("Select Operational Attributes to Display"));
    resize(710, 760);
    setSizeGripEnabled(true);

    auto *layout = new QVBoxLayout(this);
    buildTitleArea(layout);

    // The lists with their filters and the move buttons.
    auto *group = new QGroupBox;
    auto *groupLayout = new QVBoxLayout(group);
    btnSelectOperationalAttributes = new QRadioButton(QStringLiteral("Filtered Attributes (Common Operational Attributes)"));
    btnSelectOperationalAttributes->setObjectName(QStringLiteral("btnSelectOperationalAttributes"));
    btnSelectOperationalAttributes->setToolTip(QStringLiteral("Select this to show only most common operational attributes"));
    btnSelectOperationalAttributes->setChecked(true);
    btnAllAvailableAttributes = new QRadioButton(QStringLiteral("All Available Attributes"));
    btnAllAvailableAttributes->setObjectName(QStringLiteral("btnAllAvailableAttributes"));
    groupLayout->addWidget(btnSelectOperationalAttributes);
    groupLayout->addWidget(btnAllAvailableAttributes);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Available Attributes:")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Selected Attributes:")), 0, 2);
    const QIcon filterIcon(util::ui::SWTResourceManager::getImage(anchor, QStringLiteral("images/Filter_16x16.png")));
    const auto filterField = [&](const char *name) {
        auto *field = new QLineEdit(filterHint);
        field->setObjectName(QString::fromLatin1(name));
        field->addAction(filterIcon, QLineEdit::LeadingPosition);
        field->installEventFilter(new HintClearer(field));
        return field;
    };
    leftFilterText = filterField("leftFilterText");
    rightFilterText = filterField("rightFilterText");
    grid->addWidget(leftFilterText, 1, 0);
    grid->addWidget(rightFilterText, 1, 2);
    const auto list = [](const char *name) {
        auto *l = new QListWidget;
        l->setObjectName(QString::fromLatin1(name));
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        return l;
    };
    leftListViewer = list("leftListViewer");
    rightListViewer = list("rightListViewer");
    auto *buttons = new QVBoxLayout;
    auto *toRight = new QPushButton(QStringLiteral(">>"));
    auto *toLeft = new QPushButton(QStringLiteral("<<"));
    buttons->addStretch(1);
    buttons->addWidget(toRight);
    buttons->addWidget(toLeft);
    buttons->addStretch(1);
    grid->addWidget(leftListViewer, 2, 0);
    grid->addLayout(buttons, 2, 1);
    grid->addWidget(rightListViewer, 2, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);
    groupLayout->addLayout(grid, 1);

    btnDisplayalloperationattbutton =
        new QCheckBox(QStringLiteral("Display all Operational Attributes regardless of value\r\n"));
    btnDisplayalloperationattbutton->setObjectName(QStringLiteral("btnDisplayalloperationattbutton"));
    btnDisplayalloperationattbutton->setToolTip(QStringLiteral(
        "When you select this option all selected operational attributes will be displayed regardless \nof the "
        "value or not. This will help you if some operational attributes are not set and due\n to this they are "
        "not displayed so you are unable to edit them."));
    btnDisplayalloperationattbutton->setChecked(
        ReadWriteFileSingleton::getOperationalAttributesRegardlessOfValue(m_connectionName));
    groupLayout->addWidget(btnDisplayalloperationattbutton);
    layout->addWidget(group, 1);

    // Names not in the lists, typed in.
    auto *more = new QGroupBox;
    auto *moreGrid = new QGridLayout(more);
    lblPleaseEnterOne = new QLabel(QStringLiteral(
        "For additional operational attributes not in the above list, please type attributes separated by comma "
        "for example operational1 or operational1,operational2 and click 'Add to Selected List'. Please note that "
        "operational attributes are only displayed if attribute value exits if display all operation attribute "
        "box is not checked."));
    lblPleaseEnterOne->setWordWrap(true);
    moreGrid->addWidget(lblPleaseEnterOne, 0, 0, 1, 2);
    txtpleaseEnterOne = new util::ui::PlainTextEdit;
    txtpleaseEnterOne->setObjectName(QStringLiteral("txtpleaseEnterOne"));
    txtpleaseEnterOne->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtpleaseEnterOne->setMaximumHeight(60);
    auto *addButton = new QPushButton(QStringLiteral("Add To Selected List"));
    moreGrid->addWidget(txtpleaseEnterOne, 1, 0);
    moreGrid->addWidget(addButton, 1, 1);
    const bool plusKnown = m_browser && (m_browser->checkIfActiveDirectory() || m_browser->checkIfADAMDirectory() ||
                                         m_browser->checkIfRedHat());
    if (!plusKnown) {
        m_plusHint = new QLabel(QStringLiteral(
            "To display all operational attributes with values type + (plus sign) and click add to selected List. "
            "Please note that plus sign is not supported by all directories."));
        m_plusHint->setObjectName(QStringLiteral("plusSignHint"));
        m_plusHint->setWordWrap(true);
        moreGrid->addWidget(m_plusHint, 2, 0, 1, 2);
    }
    layout->addWidget(more);

    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    box->button(QDialogButtonBox::Ok)->setDefault(true);
    layout->addWidget(box);

    // The inputs.
    m_right = ReadWriteFileSingleton::getAllOperationalAttr(m_connectionName);
    setLeftFromSource(false);

    connect(btnSelectOperationalAttributes, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setLeftFromSource(false);
    });
    connect(btnAllAvailableAttributes, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setLeftFromSource(true);
    });
    const auto filterChanged = [this](QString &filter) {
        return [this, &filter](const QString &text) {
            filter = text == filterHint ? QString() : text;
            refreshLists();
        };
    };
    connect(leftFilterText, &QLineEdit::textChanged, this, filterChanged(leftFilterString));
    connect(rightFilterText, &QLineEdit::textChanged, this, filterChanged(rightFilterString));
    connect(toRight, &QPushButton::clicked, this, &OperationalAttributesDialog::moveRight);
    connect(toLeft, &QPushButton::clicked, this, &OperationalAttributesDialog::moveLeft);
    connect(addButton, &QPushButton::clicked, this, &OperationalAttributesDialog::addFreeEntry);
    connect(btnDisplayalloperationattbutton, &QCheckBox::toggled, this, [this](bool on) {
        // Stored at once: Cancel does not undo it.
        ReadWriteFileSingleton::saveOperationalAttributesRegardlessOfValue(m_connectionName, on);
    });
    connect(box, &QDialogButtonBox::accepted, this, &OperationalAttributesDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &OperationalAttributesDialog::reject);
}

void OperationalAttributesDialog::buildTitleArea(QVBoxLayout *layout)
{
    auto *area = new QWidget;
    area->setObjectName(QStringLiteral("titleArea"));
    area->setAutoFillBackground(true);
    QPalette palette = area->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Base));
    area->setPalette(palette);
    auto *row = new QHBoxLayout(area);
    auto *texts = new QVBoxLayout;
    auto *title = new QLabel(QStringLiteral("Select Operational Attributes"));
    title->setObjectName(QStringLiteral("titleLabel"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto *message = new QLabel(QStringLiteral(
        "Please select the Operational Attributes which will be displayed with every entry, if returned by the "
        "server. Please note that operational attributes are only displayed if operational attribute value exists."));
    message->setObjectName(QStringLiteral("messageLabel"));
    message->setWordWrap(true);
    texts->addWidget(title);
    texts->addWidget(message);
    row->addLayout(texts, 1);
    auto *image = new QLabel;
    image->setPixmap(util::ui::SWTResourceManager::getImage(anchor, QStringLiteral("images/operationalAttributes32.png")));
    row->addWidget(image, 0, Qt::AlignTop);
    layout->addWidget(area);
}

void OperationalAttributesDialog::setLeftFromSource(bool allAvailable)
{
    QStringList source;
    if (m_browser) {
        if (const auto schema = m_browser->getSchemaSingleton())
            source = allAvailable ? schema->getAttributeList() : List::createListForFiltered(*schema);
    }
    m_left = List::compareListAndRemoveFromSecond(source, m_right);
    refreshLists();
}

void OperationalAttributesDialog::fillList(QListWidget *list, const QStringList &names, const QString &filter)
{
    list->clear();
    for (const QString &name : names) {
        if (List::passesFilter(name, filter))
            list->addItem(name);
    }
}

void OperationalAttributesDialog::refreshLists()
{
    fillList(leftListViewer, m_left, leftFilterString);
    fillList(rightListViewer, m_right, rightFilterString);
}

QStringList OperationalAttributesDialog::shownLeft() const
{
    return shown(leftListViewer);
}

QStringList OperationalAttributesDialog::shownRight() const
{
    return shown(rightListViewer);
}

void OperationalAttributesDialog::moveRight()
{
    const QStringList chosen = selectedNames(leftListViewer);
    m_left = List::updateList(false, m_left, chosen);
    m_right = List::updateList(true, m_right, chosen);
    refreshLists();
}

void OperationalAttributesDialog::moveLeft()
{
    const QStringList chosen = selectedNames(rightListViewer);
    m_right = List::updateList(false, m_right, chosen);
    m_left = List::updateList(true, m_left, chosen);
    refreshLists();
}

void OperationalAttributesDialog::addFreeEntry()
{
    const QString text = txtpleaseEnterOne->toPlainText();
    if (text.isEmpty())
        return;
    m_right = List::updateList(true, m_right, List::splitFreeEntry(text));
    txtpleaseEnterOne->clear();
    refreshLists();
}

void OperationalAttributesDialog::accept()
{
    ReadWriteFileSingleton::setAllUserAttr(m_connectionName, List::requestList(m_right), m_right);
    QDialog::accept();
}

} // namespace ombrel::browser::operationalattributes::ui
