/*
 * Lets the user edit the filter of one connection in a FilterBuilder and hands the result to the
 * caller's combo box. The constructor loads the rows remembered under the connection name, and
 * ok() stores them again with the composed filter. Cancel stores nothing and leaves the combo box
 * alone.
 */
#include "FilterDialog.h"

#include "FilterBuilder.h"

#include "browser/OmbrelBrowser.h"
#include "messagebox/Messages.h"
#include "preferences/Preferences.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/SchemaSingleton.h"
#include "singletons/connectionpreferences/ConnectionPreferences.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ombrel::search::ui {

using singletons::ReadWriteFileSingleton;

// A null browser gives an empty connection name and no attribute names to choose from. The combo
// box may be null too; otherwise it has to outlive the dialog's use of it.
FilterDialog::FilterDialog(const std::shared_ptr<browser::OmbrelBrowser> &browser, QWidget *parent,
                           QComboBox *filterText)
    : QDialog(parent)
    , m_connectionName(browser ? browser->connectionName() : QString())
    , m_filterText(filterText)
{
    setWindowTitle(QStringLiteral("Search"));
    setWindowModality(Qt::ApplicationModal);
    resize(600, 520);
    auto *layout = new QVBoxLayout(this);
    FilterBuilder::Options options;
    options.openCaption = QStringLiteral("Open Filter");
    options.openToolTip = QStringLiteral("Open Filter");
    options.editableAttributes = true;
    options.saveBeforeOpen = true;
    const auto schema = browser ? browser->getSchemaSingleton() : nullptr;
    m_builder = new FilterBuilder(schema ? schema->getAttributeList() : QStringList(), options);
    layout->addWidget(m_builder, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(QStringLiteral("   OK   "));
    m_cancel = new QPushButton(QStringLiteral(" Cancel "));
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &FilterDialog::ok);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    const QStringList raw = ReadWriteFileSingleton::getRawFilter(m_connectionName);
    // Set before remembered rows are loaded, so that the loading already works with it. Without
    // remembered rows the builder keeps its initial content.
    m_builder->table().setFirstLineWithoutOperator(true);
    if (!raw.isEmpty() && !raw.first().isEmpty())
        m_builder->buildTableFromString(raw.first());
}

void FilterDialog::ok()
{
    // Checked first, so a refused filter changes neither the combo box nor the history and the
    // dialog stays open.
    if (const QString why = m_builder->refusal(); !why.isEmpty()) {
        messagebox::Messages::current()->notify(messagebox::Messages::Severity::Warning, windowTitle(), why);
        return;
    }
    const QString filter = m_builder->filter();
    if (m_filterText) {
        // The history as it was before this OK; one empty item for a connection without one.
        m_filterText->clear();
        m_filterText->addItems(ReadWriteFileSingleton::getConnectionFilter(m_connectionName));
        // Comes after the items are added, because filling an empty combo box selects its first
        // item.
        m_filterText->setCurrentText(filter);
    }
    ReadWriteFileSingleton::saveConnectionFilter(m_connectionName, filter, m_builder->saveAsString());
    accept();
}

} // namespace ombrel::search::ui
