#include "NewEntrySampleWindow.h"

#include "NewEntry.h"
#include "messagebox/Messages.h"
#include "search/ui/BrowseSearchBase.h"
#include "shell/OmbrelMainApp.h"
#include "util/ui/SWTResourceManager.h"
#include "util/ui/LinkLabel.h"

#include <QComboBox>
#include <QEventLoop>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ombrel::editors::newentry::ui {

namespace {


struct SampleTexts
{
    const char *heading;
    const char *message;
};

SampleTexts sampleTextsOf(NewEntrySampleWindow::Sample sample)
{
    switch (sample) {
    case NewEntrySampleWindow::Sample::UserName: return {"Create an Entry", "Use existing entry as a template"};
    case NewEntrySampleWindow::Sample::CustomUser0:
    case NewEntrySampleWindow::Sample::CustomUser1: return {"Select a Wizard", "Use existing entry as a template"};
    case NewEntrySampleWindow::Sample::CustomUser2:
    case NewEntrySampleWindow::Sample::CustomUser3:
        return {"Attributes", "Please provide values for the following attributes:"};
    }
    return {"", ""};
}

} // namespace

NewEntrySampleWindow::NewEntrySampleWindow(QWidget *parent, Sample sample,
                                           std::shared_ptr<browser::OmbrelBrowser> browser,
                                           QList<browser::OmbrelAttribute> attributeArray, const QString &currentDn)
    : QWidget(parent, Qt::Window), m_sample(sample), m_browser(std::move(browser)),
      m_attributeArray(std::move(attributeArray)), m_currentDn(currentDn)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("New Entry"));
    resize(502, 522);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *band = new QWidget(this);
    band->setAutoFillBackground(true);
    QPalette white = band->palette();
    white.setColor(QPalette::Window, Qt::white);
    band->setPalette(white);
    auto *bandLayout = new QVBoxLayout(band);
    const SampleTexts texts = sampleTextsOf(sample);
    m_heading = new QLabel(QLatin1String(texts.heading), band);
    QFont bold = m_heading->font();
    bold.setPointSize(10);
    bold.setBold(true);
    m_heading->setFont(bold);
    m_message = new QLabel(QLatin1String(texts.message), band);
    bandLayout->addWidget(m_heading);
    bandLayout->addWidget(m_message);
    column->addWidget(band);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    column->addWidget(line);
    auto *content = new QWidget(this);
    column->addWidget(content, 1);
    switch (sample) {
    case Sample::UserName: buildUserName(content); break;
    case Sample::CustomUser0: buildClassLists(content, true); break;
    case Sample::CustomUser1: buildClassLists(content, false); break;
    case Sample::CustomUser2: buildTables(content, false); break;
    case Sample::CustomUser3: buildTables(content, true); break;
    }
    auto *bottom = new QFrame(this);
    bottom->setFrameShape(QFrame::HLine);
    column->addWidget(bottom);
    // The buttons of a sample have no action: the close box closes the window.
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(5, 0, 5, 5);
    buttons->addStretch(1);
    for (const char *text : {"< Back", "Next >", "", "Finish", "Cancel"}) {
        if (!*text) {
            buttons->addSpacing(10);
            continue;
        }
        auto *b = new QPushButton(QLatin1String(text), this);
        b->setFixedHeight(23);
        buttons->addWidget(b);
    }
    column->addLayout(buttons);
    if (sample == Sample::UserName)
        createRDNRows();
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    show();
}

void NewEntrySampleWindow::buildUserName(QWidget *content)
{
    auto *column = new QVBoxLayout(content);
    auto *instruction = new QLabel(
        QStringLiteral("Please select parent of the entry and enter the RDN (example: cn=jdoe or uid=jdoe). For multivalued "
                       "RDN like cn=jdoe,cn=manager click on the Add Link to add more rows."),
        content);
    instruction->setWordWrap(true);
    column->addWidget(instruction);
    m_composite_4 = new QWidget(content);
    m_grid = new QGridLayout(m_composite_4);
    m_grid->setVerticalSpacing(3);
    m_grid->addWidget(new QLabel(QStringLiteral("Parent:   "), m_composite_4), 0, 0);
    m_parentCombo = new QComboBox(m_composite_4);
    m_parentCombo->setEditable(true);
    m_grid->addWidget(m_parentCombo, 0, 1, 1, 4);
    auto *browse = new QPushButton(QStringLiteral("Browse"), m_composite_4);
    m_grid->addWidget(browse, 0, 5, 1, 2);
    connect(browse, &QPushButton::clicked, this, [this] {
        search::ui::BrowseSearchBase picker(m_parentCombo, this, m_browser);
        picker.exec();
    });
    column->addWidget(m_composite_4);
    m_multipleLink = util::ui::makeLinkLabel(QStringLiteral("Create Multiple Entries like This Entry"), [this] {
        if (m_showMultiple)
            return;
        disposeMultiple();
        showMultiple();
        m_multipleLink->setEnabled(false);
    }, content);
    m_multipleLink->setObjectName(QStringLiteral("multipleLink"));
    column->addWidget(m_multipleLink);
    column->addStretch(1);
}

void NewEntrySampleWindow::createRDNRows()
{
    if (m_count == maxRows) {
        messagebox::Messages::current()->notify(messagebox::Messages::Severity::Information,
                                                QStringLiteral("Exceeded maximum RDN allowed depth"),
                                                QStringLiteral("Maximum RDN allowed depth is: ") + QString::number(m_count));
        return;
    }
    const bool multiple = m_showMultiple;
    if (multiple)
        disposeMultiple();
    qDeleteAll(m_previewRow);
    m_previewRow.clear();
    const int i = m_count;
    auto *type = new QComboBox(m_composite_4);
    type->setEditable(true);
    type->setMaxVisibleItems(8);
    auto *equal = new QLabel(QStringLiteral("="), m_composite_4);
    equal->setAlignment(Qt::AlignCenter);
    m_addLink[i] = util::ui::makeLinkLabel(QStringLiteral("Add"), [this] { createRDNRows(); }, m_composite_4);
    m_removeLink[i] = util::ui::makeLinkLabel(QStringLiteral("Remove"), [this] { removeRDNRows(); }, m_composite_4);
    m_rows[i] = {new QLabel(QStringLiteral("RDN:   "), m_composite_4), type, equal, new QLineEdit(m_composite_4),
                 m_addLink[i], m_removeLink[i]};
    for (int c = 0; c < m_rows[i].size(); ++c)
        m_grid->addWidget(m_rows[i].at(c), i + 1, c == 3 ? 3 : (c > 3 ? c + 1 : c), 1, c == 3 ? 2 : 1);
    auto *preview = new QLineEdit(m_composite_4);
    m_previewRow = {new QLabel(QStringLiteral("Dn Preview:"), m_composite_4), preview, new QLabel(m_composite_4),
                    new QLabel(m_composite_4)};
    m_grid->addWidget(m_previewRow.at(0), i + 2, 0);
    m_grid->addWidget(preview, i + 2, 1, 1, 4);
    m_grid->addWidget(m_previewRow.at(2), i + 2, 5);
    m_grid->addWidget(m_previewRow.at(3), i + 2, 6);
    ++m_count;
    if (multiple) {
        showMultiple();
        m_multipleLink->setEnabled(false);
    }
    showHideAddRemoveLinks();
}

void NewEntrySampleWindow::removeRDNRows()
{
    if (m_count > 1) {
        qDeleteAll(m_rows[m_count - 1]);
        m_rows[m_count - 1].clear();
        m_addLink[m_count - 1] = nullptr;
        m_removeLink[m_count - 1] = nullptr;
        --m_count;
    }
    showHideAddRemoveLinks();
}

void NewEntrySampleWindow::showHideAddRemoveLinks()
{
    for (int i = 0; i < m_count; ++i) {
        const bool last = i == m_count - 1;
        m_addLink[i]->setVisible(last);
        m_removeLink[i]->setVisible(last && m_count > 1);
    }
}

void NewEntrySampleWindow::showMultiple()
{
    const int row = m_count + 2;
    auto *label = new QLabel(QStringLiteral("No. Of Entries:"), m_composite_4);
    QFont bold = label->font();
    bold.setPointSize(10);
    bold.setBold(true);
    label->setFont(bold);
    auto *count = new QComboBox(m_composite_4);
    count->setMaxVisibleItems(8);
    auto *remove = util::ui::makeLinkLabel(QStringLiteral("Remove"), [this] {
        disposeMultiple();
        m_showMultiple = false;
    }, m_composite_4);
    m_multipleRow = {label, count, new QLabel(QStringLiteral("Prefix:"), m_composite_4), new QLineEdit(m_composite_4),
                     new QLabel(QStringLiteral("+ Count"), m_composite_4), remove};
    for (int c = 0; c < m_multipleRow.size(); ++c)
        m_grid->addWidget(m_multipleRow.at(c), row, c);
    m_showMultiple = true;
}

void NewEntrySampleWindow::disposeMultiple()
{
    qDeleteAll(m_multipleRow);
    m_multipleRow.clear();
    if (m_multipleLink)
        m_multipleLink->setEnabled(true);
}

void NewEntrySampleWindow::buildClassLists(QWidget *content, bool withRadios)
{
    auto *grid = new QGridLayout(content);
    int r = 0;
    if (withRadios) {
        grid->addWidget(new QRadioButton(QStringLiteral("Create an Entry by adding Object Classes"), content), r++, 0, 1, 3);
        auto *attributes = new QRadioButton(QStringLiteral("Create an Entry by adding Attributes"), content);
        attributes->setChecked(true);
        grid->addWidget(attributes, r++, 0, 1, 3);
    }
    grid->addWidget(new QLabel(withRadios ? QStringLiteral("Available Attributes:") : QStringLiteral("Available Object Classes:"),
                               content),
                    r, 0);
    grid->addWidget(new QLabel(withRadios ? QStringLiteral("Selected Attributes:") : QStringLiteral("Selected Object Classes:"),
                               content),
                    r++, 2);
    const QPixmap filter = util::ui::SWTResourceManager::getImage(QStringLiteral("ombrel::shell::OmbrelMainApp"),
                                                                  QStringLiteral("images/Filter_16x16.gif"));
    const auto filterRow = [&](int column, const QString &tip) {
        auto *row = new QHBoxLayout;
        auto *text = new QLineEdit(content);
        text->setToolTip(tip);
        auto *icon = new QLabel(content);
        icon->setPixmap(filter);
        icon->setToolTip(tip);
        row->addWidget(text);
        row->addWidget(icon);
        grid->addLayout(row, r, column);
    };
    filterRow(0, QStringLiteral("User this box to filter the available object classes"));
    filterRow(2, QStringLiteral("Use this box to filter the selected object classes"));
    ++r;
    grid->addWidget(new QListWidget(content), r, 0);
    auto *moves = new QVBoxLayout;
    moves->addWidget(new QPushButton(QStringLiteral(">>"), content));
    moves->addWidget(new QPushButton(QStringLiteral("<<"), content));
    grid->addLayout(moves, r, 1);
    grid->addWidget(new QListWidget(content), r, 2);
}

void NewEntrySampleWindow::buildTables(QWidget *content, bool two)
{
    auto *column = new QVBoxLayout(content);
    if (!two) {
        column->addWidget(new QLabel(QStringLiteral("DN:"), content));
        column->addWidget(new QTableWidget(content), 1);
        return;
    }
    auto *first = new QTableWidget(content);
    first->setFixedHeight(175);
    column->addWidget(first);
    auto *note = new QLabel(QStringLiteral("Please provide values for the following attributes, the following list includes "
                                           "the required attributes of the above object classes:"),
                            content);
    note->setWordWrap(true);
    column->addWidget(note);
    column->addWidget(new QTableWidget(content), 1);
}

namespace {

int runUntilClosed(QWidget *window)
{
    QPointer<QWidget> guard(window);
    QEventLoop loop;
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (guard)
        loop.exec();
    return 0;
}

int runSample(NewEntrySampleWindow::Sample sample, const QStringList &args)
{
    const auto browser = shell::OmbrelMainApp::currentOmbrelBrowser();
    return runUntilClosed(new NewEntrySampleWindow(nullptr, sample, browser, {}, args.value(0)));
}

} // namespace

int runNewEntry1Sample(const QStringList &args)
{
    const auto browser = shell::OmbrelMainApp::currentOmbrelBrowser();
    return runUntilClosed(NewEntry::createEarlierForm(nullptr, browser, std::nullopt, args.value(0), QString()));
}

int runUserNameSample(const QStringList &args)
{
    return runSample(NewEntrySampleWindow::Sample::UserName, args);
}

int runCustomUser0Sample(const QStringList &args)
{
    return runSample(NewEntrySampleWindow::Sample::CustomUser0, args);
}

int runCustomUser1Sample(const QStringList &args)
{
    return runSample(NewEntrySampleWindow::Sample::CustomUser1, args);
}

int runCustomUser2Sample(const QStringList &args)
{
    return runSample(NewEntrySampleWindow::Sample::CustomUser2, args);
}

int runCustomUser3Sample(const QStringList &args)
{
    return runSample(NewEntrySampleWindow::Sample::CustomUser3, args);
}

} // namespace ombrel::editors::newentry::ui
