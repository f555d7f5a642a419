#include "AttributePropertiesDialog.h"

#include "browser/OmbrelBrowser.h"
#include "ldap/LDAPSchema.h"
#include "singletons/SchemaSingleton.h"
#include "util/DateConverter.h"
#include "util/ui/IconCache.h"
#include "util/ui/SWTResourceManager.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ombrel::browser::properties::ui {

namespace {

const QString anchor = QStringLiteral("ombrel::shell::OmbrelMainApp");

QFrame *separator()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// The flags table: the name column takes 60 % of the width and the image column 40 %, and
// the table never stays scrolled sideways.
class FlagsTable final : public QTableWidget
{
public:
    using QTableWidget::QTableWidget;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QTableWidget::resizeEvent(event);
        const int width = viewport()->width();
        setColumnWidth(0, width * 60 / 100);
        setColumnWidth(1, width * 40 / 100);
        horizontalScrollBar()->setValue(0);
    }
};

} // namespace

AttributePropertiesDO AttributePropertiesDialog::propertiesOf(singletons::SchemaSingleton &schema,
                                                             const QString &attributeName)
{
    AttributePropertiesDO properties = schema.getAttributeProperties(attributeName);
    if (properties.syntax && !properties.syntax->isEmpty())
        return properties;
    const auto read = schema.schema();
    if (!read)
        return properties;
    // Follow the superiors (a chain that loops back is cut when it comes round).
    QStringList seen;
    const ldap::LDAPSchema::AttributeType *type = read->getAttributeSchema(attributeName);
    while (type && !type->superior.isEmpty() && !seen.contains(type->superior, Qt::CaseInsensitive)) {
        seen.append(type->superior);
        type = read->getAttributeSchema(type->superior);
        if (type && !type->syntaxOid.isEmpty()) {
            properties.syntax = type->syntaxOid;
            if (const auto *syntax = read->getSyntaxSchema(type->syntaxOid))
                properties.syntaxDesc = syntax->description;
            break;
        }
    }
    return properties;
}

QList<SchemaPropertiesDO> AttributePropertiesDialog::flagRows(const AttributePropertiesDO &properties)
{
    return {SchemaPropertiesDO(QStringLiteral("Modifiable"), properties.modifiableAttribute.value_or(QString())),
            SchemaPropertiesDO(QStringLiteral("Collective"), properties.collectiveAttribute.value_or(QString())),
            SchemaPropertiesDO(QStringLiteral("Single Valued"), properties.singleValueAttribute.value_or(QString()))};
}

AttributePropertiesDialog::AttributePropertiesDialog(QWidget *parent, const OmbrelAttribute &ombrelAttribute,
                                                     const QString &dn, const AttributePropertiesDO &attributePropertiesDO,
                                                     std::shared_ptr<OmbrelBrowser> browser)
    : QDialog(parent), m_row(ombrelAttribute), m_dn(dn), m_properties(attributePropertiesDO)
{
    setObjectName(QStringLiteral("attributePropertiesDialog"));
    setWindowTitle(QStringLiteral("Attribute Properties"));
    resize(440, 498);
    setSizeGripEnabled(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    auto *folder = new QTabWidget;
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("generalTab"));
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(8);
    int row = 0;

    auto *image = new QLabel;
    image->setPixmap(ombrel::util::ui::SWTResourceManager::getImage(anchor, QStringLiteral("images/AttributeProperties_32x32.png")));
    auto *dnText = new QLineEdit(m_dn);
    dnText->setObjectName(QStringLiteral("dnText"));
    grid->addWidget(image, row, 0);
    grid->addWidget(dnText, row++, 1);
    grid->addWidget(separator(), row++, 0, 1, 2);

    const auto field = [&](const QString &caption, const std::optional<QString> &value, const char *name) {
        auto *text = new QLineEdit(value.value_or(QString()));
        text->setObjectName(QString::fromLatin1(name));
        text->setReadOnly(true);
        text->setFrame(false);
        text->setCursorPosition(0);
        grid->addWidget(new QLabel(caption), row, 0);
        grid->addWidget(text, row++, 1);
        m_fields.append({caption, text});
    };
    const QString name = m_row.getAttribute();
    std::optional<QString> value = m_row.getValue();
    if (value && !value->isEmpty()) {
        value = ombrel::util::DateConverter::convertDates(name, value, true, false, browser ? browser->getConn() : nullptr,
                                                          browser ? browser->connectionName() : QString());
    }
    field(QStringLiteral("Name:"), name, "nameText");
    field(QStringLiteral("Value:"), value, "valueText");
    field(QStringLiteral("Type:"), m_row.getAttributeType(), "typeText");
    field(QStringLiteral("Size:"), QString::number(m_row.getSize()) + QStringLiteral(" bytes"), "sizeText");
    grid->addWidget(separator(), row++, 0, 1, 2);
    field(QStringLiteral("Syntax OID:"), m_properties.syntax, "sytaxText");
    field(QStringLiteral("Syntax Desc.:"), m_properties.syntaxDesc, "syntaxDescText");
    field(QStringLiteral("Usage:"), m_properties.usage, "usageText");
    grid->addWidget(separator(), row++, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Attributes:")), row++, 0, Qt::AlignTop | Qt::AlignLeft);

    const QList<SchemaPropertiesDO> flags = flagRows(m_properties);
    m_table = new FlagsTable(int(flags.size()), 2);
    m_table->setObjectName(QStringLiteral("flagsTable"));
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionsMovable(true);
    m_table->setHorizontalHeaderLabels({QStringLiteral("Attribute Name"), QString()});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const auto &images = ombrel::util::ui::IconCache::instance().stockImages;
    const auto stock = [&images](int number) { return number < images.size() ? images.at(number) : QPixmap(); };
    for (int r = 0; r < flags.size(); ++r) {
        m_table->setItem(r, 0, new QTableWidgetItem(flags.at(r).getAttributeName()));
        const bool checked = isChecked(flags.at(r).getValue());
        auto *mark = new QTableWidgetItem;
        mark->setIcon(stock(checked ? ombrel::util::ui::IconCache::checked : ombrel::util::ui::IconCache::unchecked));
        mark->setData(Qt::UserRole, checked);
        m_table->setItem(r, 1, mark);
    }
    grid->addWidget(m_table, row++, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(row - 1, 1);
    folder->addTab(page, QStringLiteral("General"));
    layout->addWidget(folder, 1);

    auto *buttons = new QDialogButtonBox;
    QPushButton *close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    close->setAutoDefault(false);
    close->setDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString AttributePropertiesDialog::fieldText(const QString &caption) const
{
    for (const auto &[name, field] : m_fields) {
        if (name == caption)
            return field->text();
    }
    return QString();
}

} // namespace ombrel::browser::properties::ui
