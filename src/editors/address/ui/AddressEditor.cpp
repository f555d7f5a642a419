#include "AddressEditor.h"

#include "browser/OmbrelBrowser.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPModification.h"
#include "progressmonitor/ui/WaitWithProgress.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/ui/PlainTextEdit.h"

#include <QAbstractItemView>
#include <QPlainTextEdit>
#include <QPushButton>

namespace ombrel::editors::address::ui {

AddressEditor::AddressEditor(QWidget * /*parent: the window stands alone*/, QAbstractItemView *tableViewer,
                             browser::OmbrelAttribute *ombrelAttribute,
                             std::shared_ptr<browser::OmbrelBrowser> currentOmbrelBrowser, const QString &dn)
    : QWidget(nullptr, Qt::Window), tableViewer(tableViewer), ombrelAttribute(ombrelAttribute),
      currentOmbrelBrowser(std::move(currentOmbrelBrowser)), m_dn(dn)
{
    setObjectName(QStringLiteral("addressEditor"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Postal Address Editor"));
    resize(459, 226);
    text = new util::ui::PlainTextEdit(this);
    text->setObjectName(QStringLiteral("text"));
    text->setGeometry(5, 5, 459 - 5 - 6, 226 - 5 - 42);
    QString shown = ombrelAttribute->getValue().value_or(QString());
    if (singletons::ReadWriteFileSingleton::preferences().addressEditorRawValue)
        shown.replace(QLatin1Char('$'), QLatin1Char('\n'));
    text->setPlainText(shown);
    const auto button = [this](const QString &caption, int left) {
        auto *b = new QPushButton(caption, this);
        b->setGeometry(left, 226 - 34, 80, 28);
        return b;
    };
    button(QStringLiteral("Open With.."), 5);
    button(QStringLiteral("Reset"), 90);
    button(QStringLiteral("Cancel"), 280);
    QPushButton *ok = button(QStringLiteral("OK"), 365);
    connect(ok, &QPushButton::clicked, this, &AddressEditor::okPressed);
}

QString AddressEditor::storedForm(const QString &typed)
{
    QString stored = typed;
    stored.replace(QLatin1Char('\n'), QLatin1Char('$'));
    stored.replace(QLatin1Char('\r'), QLatin1Char('$'));
    stored.replace(QLatin1String("$$"), QLatin1String("$"));
    return stored;
}

void AddressEditor::okPressed()
{
    const QString value = storedForm(text->toPlainText());
    const std::optional<QString> before = ombrelAttribute->getValue();
    ombrelAttribute->setValue(value);
    if (before.value_or(QString()) != value && currentOmbrelBrowser) {
        try {
            if (const auto session = currentOmbrelBrowser->getConn()) {
                const ldap::LDAPModification change(ldap::LDAPModification::REPLACE,
                                                    ldap::LDAPAttribute(ombrelAttribute->getAttribute(), value));
                // The connection's open views that show the entry read it again.
                if (progressmonitor::waitWithProgress(
                        this, windowTitle(), QStringLiteral("Saving ") + m_dn,
                        [session, dn = m_dn, change](progressmonitor::JobMonitor &) { session->modify(dn, {change}); }))
                    currentOmbrelBrowser->announceWrites({.modified = {m_dn}});
            }
        } catch (const std::exception &) {
            // This editor reports nothing: the table shows the entry as read next time.
        }
    }
    if (tableViewer)
        tableViewer->viewport()->update();
    close();
}

} // namespace ombrel::editors::address::ui
