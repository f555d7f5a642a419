#pragma once

#include "browser/OmbrelAttribute.h"
#include "browser/properties/AttributePropertiesDO.h"
#include "browser/properties/SchemaPropertiesDO.h"

#include <QDialog>
#include <QList>

#include <memory>

class QLineEdit;
class QTableWidget;

namespace ombrel::browser {
class OmbrelBrowser;
}
namespace ombrel::singletons {
class SchemaSingleton;
}

namespace ombrel::browser::properties::ui {

// "Attribute Properties": one row of an attribute table (name, value, type, size) and what
// the server's schema says of its attribute type (syntax, usage, and whether it is
// modifiable, collective and single-valued). It only shows.
class AttributePropertiesDialog : public QDialog
{
    Q_OBJECT
public:
    AttributePropertiesDialog(QWidget *parent, const OmbrelAttribute &ombrelAttribute, const QString &dn,
                              const AttributePropertiesDO &attributePropertiesDO,
                              std::shared_ptr<OmbrelBrowser> browser);

    // The schema facts of an attribute type as the dialog shows them: the properties of the
    // type and, when the type names no syntax of its own, the syntax (and its description) of
    // the nearest superior type that does (its OID without a length bound): an attribute
    // inherits its superior's syntax.
    static AttributePropertiesDO propertiesOf(singletons::SchemaSingleton &schema, const QString &attributeName);

    // The flag rows: Modifiable, Collective, Single Valued.
    static QList<SchemaPropertiesDO> flagRows(const AttributePropertiesDO &properties);
    // Whether a flag value shows the checked image ("yes", letter case ignored).
    static bool isChecked(const QString &value) { return value.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0; }

    // The text of the General tab's field that follows the caption ("Name:", "Syntax OID:" ...).
    QString fieldText(const QString &caption) const;
    QTableWidget *flagsTable() const { return m_table; }

private:
    OmbrelAttribute m_row;
    QString m_dn;
    AttributePropertiesDO m_properties;
    QTableWidget *m_table = nullptr;
    QList<std::pair<QString, QLineEdit *>> m_fields;
};

} // namespace ombrel::browser::properties::ui
