#pragma once

#include "browser/OmbrelAttribute.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QAbstractItemView;
class QPlainTextEdit;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::editors::address::ui {

// "Postal Address Editor": a window of its own for one postal address row. The lines typed
// are stored joined by "$" (a carriage return and line feed pair gives one "$"); a changed
// value replaces the attribute's value on the tab's session. Nothing in the program opens it
// yet; the caller shows it.
class AddressEditor : public QWidget
{
    Q_OBJECT
public:
    AddressEditor(QWidget *parent, QAbstractItemView *tableViewer, browser::OmbrelAttribute *ombrelAttribute,
                  std::shared_ptr<browser::OmbrelBrowser> currentOmbrelBrowser, const QString &dn);

    // The stored form of the text typed: each line feed, then each carriage return becomes "$",
    // then every "$$" becomes "$".
    static QString storedForm(const QString &typed);

    QPlainTextEdit *textField() const { return text; }
    void okPressed();

private:
    QPlainTextEdit *text = nullptr;
    QPointer<QAbstractItemView> tableViewer;
    browser::OmbrelAttribute *ombrelAttribute;
    std::shared_ptr<browser::OmbrelBrowser> currentOmbrelBrowser;
    QString m_dn;
};

} // namespace ombrel::editors::address::ui
