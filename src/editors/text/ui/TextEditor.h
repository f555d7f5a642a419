#pragma once

#include "browser/OmbrelAttribute.h"
#include "ldap/LDAPModification.h"

#include <QDialog>
#include <QList>
#include <QPointer>

#include <memory>
#include <optional>

class QAbstractItemView;
class QLineEdit;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::editors::text::ui {

// "Text Editor : <name>": a stand-alone one-line editor of one attribute row. OK with a
// changed text either appends an ADD to the given modification list or replaces the value on
// the tab's session for the entry; an emptied field only clears the row. Nothing in the
// program opens it yet.
class TextEditor : public QDialog
{
    Q_OBJECT
public:
    // Opens at once (application-modal, centred on the primary screen); dn is the entry the
    // row belongs to.
    TextEditor(QWidget *parent, QAbstractItemView *tableViewer, browser::OmbrelAttribute *ombrelAttribute,
               std::shared_ptr<browser::OmbrelBrowser> currentOmbrelBrowser, const QString &dn,
               QList<ldap::LDAPModification> *modList);

    QLineEdit *textField() const { return text; }
    void okPressed();
    void resetPressed();

private:
    QLineEdit *text = nullptr;
    QPointer<QAbstractItemView> tableViewer;
    browser::OmbrelAttribute *ombrelAttribute;
    std::shared_ptr<browser::OmbrelBrowser> currentOmbrelBrowser;
    QString m_dn;
    QList<ldap::LDAPModification> *modList;
    std::optional<QString> beforeValue;
};

} // namespace ombrel::editors::text::ui
