#pragma once

#include "browser/OmbrelAttribute.h"
#include "ldap/LDAPModification.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::browser::properties::ui {

// What a property tab works with: the entry, the browser tab the Entry Properties window was
// opened for (its session, log and server kind, whatever tab is in front later), and what
// that tab shows of the entry.
struct PropertyTabContext
{
    QString dn;
    QList<OmbrelAttribute> rows;
    std::shared_ptr<OmbrelBrowser> browser;
    // Reads the browser's view of its current entry again (after every Apply that reached
    // the directory, whether it was taken or refused).
    std::function<void()> refreshView;
    // Gives the entry's tree item the image of its new entry type (the Account tab).
    std::function<void(const QString &entryType)> refreshTreeItem;
    // Opens the Entry Properties of another entry of the same tab (the manager).
    std::function<void(const QString &dn)> openEntryProperties;
};

// The shape every property tab shares. A tab shows a fixed handful of the entry's attributes
// in its controls; each attribute has a text (its "String") that carries the value between
// the entry's rows, the control and Apply:
//   SetValues       rows -> Strings (attribute names ignoring case; the last row wins)
//   setFieldValues  Strings -> controls (an absent String leaves its control as it is)
//   setStringValues controls -> Strings
// Apply compares, for every attribute of the tab that has a row, the row the tab shows with
// the value the tab would write, and turns the differences into ADD and DELETE
// modifications (never REPLACE) with CreateAttributeList::createModifyArrayList. An
// attribute without a row is never written. Of an attribute with several values only the
// row the field shows (the last one) is compared, so the other values stay. Nothing to
// change: no request, no window. Otherwise one modify request runs in the entry operations'
// window on the dialog's tab; after success the tab is filled from the entry read again
// (off the UI thread), after a refusal from the rows it held before. That window does not
// block the tab, so the user may go on editing while the write is on its way: a field whose
// value the user changed after pressing Apply keeps what the user typed when the answer comes
// (and, differing from the entry, is written by the next Apply); the others are refilled.
class PropertiesSuper : public QWidget
{
    Q_OBJECT
public:
    explicit PropertiesSuper(PropertyTabContext context, QWidget *parent = nullptr);
    ~PropertiesSuper() override;

    virtual void SetValues(const QList<OmbrelAttribute> &rows);
    virtual void setFieldValues();
    virtual void setStringValues();
    // The modifications an Apply would send now (call setStringValues first).
    QList<ldap::LDAPModification> buildModifications() const;
    // The Apply button: setStringValues, then modifyReplaceValues.
    void apply();
    // Builds the list and, when it holds anything, applies it.
    void modifyReplaceValues();

    QString userDN() const { return m_context.dn; }
    const QList<OmbrelAttribute> &attributeArray() const { return m_attributeArray; }
    QPushButton *applyButton() const { return m_applyButton; }
    const PropertyTabContext &context() const { return m_context; }

    // The text that stands in one field: "" for an absent text.
    static QString textOrEmpty(const std::optional<QString> &text) { return text.value_or(QString()); }

Q_SIGNALS:
    // An Apply that sent a request has ended and the tab has been filled again.
    void applyFinished(bool applied);

protected:
    // Whether the row is one of this tab's attributes, and the value Apply writes for it
    // (none: nothing is written for it). The default answers for the bound texts.
    virtual bool newValueOf(const OmbrelAttribute &row, std::optional<QString> &newValue) const;
    // After a refused Apply: the rows held before are read again into the tab.
    virtual void resetValuesAfterException();
    // After a successful Apply, with the entry's rows as read again.
    virtual void resetValuesAfterApply(const QList<OmbrelAttribute> &rows);
    // Reads the entry again off the UI thread and hands the rows (none after a failed read)
    // to done on the UI thread while the tab lives.
    void rereadEntry(std::function<void(const std::optional<QList<OmbrelAttribute>> &)> done);
    // Fills the tab from rows once an Apply's answer has come, keeping every value the user
    // changed since that Apply was pressed. rows become the rows the next Apply compares with.
    void refillAfterAnswer(const QList<OmbrelAttribute> &rows);

    // A plain text attribute of the tab: the String is read from rows and written to the
    // control with set, and taken from the control with get (without get the control is
    // read-only and the String keeps the stored text).
    void bindText(const QString &attribute, std::function<QString()> get, std::function<void(const QString &)> set);
    void bindLineEdit(const QString &attribute, QLineEdit *field);
    std::optional<QString> stringOf(const QString &attribute) const;
    void setStringOf(const QString &attribute, const std::optional<QString> &text);
    // The value of the last row of an attribute; none without a row.
    static std::optional<QString> lastValue(const QList<OmbrelAttribute> &rows, const QString &attribute);
    static bool named(const OmbrelAttribute &row, const QString &attribute);

    // Layout helpers: a single-line bordered field, the read-only "Entry DN:" field, and the
    // "   Apply   " button at the bottom right of the layout.
    static QLineEdit *textField(const QString &objectName);
    QLineEdit *entryDnField() const;
    void addApplyButton(QVBoxLayout *layout);

    PropertyTabContext m_context;
    QList<OmbrelAttribute> m_attributeArray;

private:
    struct Binding
    {
        QString attribute;
        std::optional<QString> string;
        std::function<QString()> get;
        std::function<void(const QString &)> set;
    };
    const Binding *bindingOf(const QString &attribute) const;
    // The value Apply would write now for every attribute of the tab that has a row (keyed by
    // the attribute in lower case); call setStringValues first.
    QHash<QString, std::optional<QString>> valuesToWrite() const;

    QList<Binding> m_bindings;
    // What valuesToWrite held when the Apply now on its way was pressed.
    QHash<QString, std::optional<QString>> m_valuesAtApply;
    QPushButton *m_applyButton = nullptr;
};

} // namespace ombrel::browser::properties::ui
