#pragma once

#include "certhelpers/X509Certificate.h"

#include <QList>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace ombrel::valueeditor::dialog::certificate::ui {

// Read-only view of a certificate and its chain: "General" (issued to and by, validity,
// fingerprints) and "Details" (the chain top-down, the certificate's fields as a tree, and
// the value of the selected field; extension values in hex).
class CertificateInfoComposite : public QWidget
{
    Q_OBJECT

public:
    explicit CertificateInfoComposite(QWidget *parent = nullptr);

    // Element 0 is shown; each further element is the issuer of the one before.
    void setInput(const QList<certhelpers::X509Certificate> &chain);

    QLineEdit *field(const QString &name) const;
    QTreeWidget *hierarchyTree() const { return m_hierarchy; }
    QTreeWidget *certificateTree() const { return m_fields; }
    QPlainTextEdit *valueText() const { return m_value; }

private:
    void populateCertificateTree();
    QTreeWidgetItem *createTreeItem(QTreeWidgetItem *parent, const QString &text, const std::optional<QString> &value);
    void populateExtensions(const certhelpers::X509Certificate &cert, QTreeWidgetItem *parent, bool critical);

    QList<certhelpers::X509Certificate> m_chain;
    QTabWidget *m_tabFolder;
    QTreeWidget *m_hierarchy;
    QTreeWidget *m_fields;
    QPlainTextEdit *m_value;
};

} // namespace ombrel::valueeditor::dialog::certificate::ui
