#include "TextEditor.h"

#include "editors/add/ui/DialogPlacement.h"

#include "browser/OmbrelBrowser.h"
#include "ldap/LDAPConnection.h"
#include "progressmonitor/ui/WaitWithProgress.h"

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace ombrel::editors::text::ui {

TextEditor::TextEditor(QWidget *parent, QAbstractItemView *tableViewer, browser::OmbrelAttribute *ombrelAttribute,
                       std::shared_ptr<browser::OmbrelBrowser> currentOmbrelBrowser, const QString &dn,
                       QList<ldap::LDAPModification> *modList)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), tableViewer(tableViewer),
      ombrelAttribute(ombrelAttribute), currentOmbrelBrowser(std::move(currentOmbrelBrowser)), m_dn(dn),
      modList(modList), beforeValue(ombrelAttribute->getValue())
{
    setObjectName(QStringLiteral("textEditor"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("Text Editor : ") + ombrelAttribute->getAttribute());
    setFixedSize(459, 150);
    auto *label = new QLabel(ombrelAttribute->getAttribute() + QLatin1Char(':'), this);
    label->setGeometry(5, 10, 440, 18);
    text = new QLineEdit(ombrelAttribute->getValue().value_or(QString()), this);
    text->setObjectName(QStringLiteral("text"));
    text->setGeometry(5, 30, 440, 40);
    const auto button = [this](const QString &caption, int left) {
        auto *b = new QPushButton(caption, this);
        b->setGeometry(left, 110, 80, 28);
        return b;
    };
    QPushButton *openWith = button(QStringLiteral("Open With.."), 5);
    QPushButton *reset = button(QStringLiteral("Reset"), 90);
    QPushButton *cancel = button(QStringLiteral("Cancel"), 280);
    QPushButton *ok = button(QStringLiteral("OK"), 365);
    Q_UNUSED(openWith);  // offers nothing yet
    connect(reset, &QPushButton::clicked, this, &TextEditor::resetPressed);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &TextEditor::okPressed);

    add::ui::centreOnPrimaryMonitor(this);
    show();
}

void TextEditor::resetPressed()
{
    text->setText(beforeValue.value_or(QString()));
}

void TextEditor::okPressed()
{
    const QString value = text->text();
    if (value.isEmpty()) {
        ombrelAttribute->setValue(std::nullopt);
    } else {
        ombrelAttribute->setValue(value);
        if (!beforeValue || *beforeValue != value) {
            const ldap::LDAPAttribute attribute(ombrelAttribute->getAttribute(), value);
            if (modList) {
                modList->append(ldap::LDAPModification(ldap::LDAPModification::ADD, attribute));
            } else if (currentOmbrelBrowser) {
                try {
                    if (const auto session = currentOmbrelBrowser->getConn()) {
                        const ldap::LDAPModification change(ldap::LDAPModification::REPLACE, attribute);
                        // The connection's open views that show the entry read it again.
                        if (progressmonitor::waitWithProgress(this, windowTitle(), QStringLiteral("Saving ") + m_dn,
                                                              [session, dn = m_dn, change](progressmonitor::JobMonitor &) {
                                                                  session->modify(dn, {change});
                                                              }))
                            currentOmbrelBrowser->announceWrites({.modified = {m_dn}});
                    }
                } catch (const std::exception &) {
                    // This editor reports nothing: the table shows the entry as read next time.
                }
            }
        }
    }
    if (tableViewer)
        tableViewer->viewport()->update();
    accept();
}

} // namespace ombrel::editors::text::ui
