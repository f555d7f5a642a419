#pragma once

#include "browser/OmbrelAttribute.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace ombrel::editors::newentry::ui {

class NewEntry;

// An Active Directory screen of the new-entry wizard: a plain object that builds its widgets
// into the content area the wizard hands it, shares the wizard's heading, message line and
// Finish button, and writes its fields into the wizard's attribute rows on Finish. The wizard
// keeps one object per kind between visits of its attribute page: Back saves the texts
// (setUserFields), the next visit rebuilds the widgets (createComposite) and restores them.
class AdScreen
{
public:
    AdScreen(NewEntry *newEntry, QLabel *topLabel_1, QPushButton *finishButton, QLabel *topLabel, bool backFlag);
    virtual ~AdScreen();
    AdScreen(const AdScreen &) = delete;
    AdScreen &operator=(const AdScreen &) = delete;

    // Builds the widgets again in a new content area and takes the new Finish button.
    void createComposite(QWidget *parent, QPushButton *finishButton);
    virtual void userDialogChanged() = 0;
    virtual void setUserFields() = 0;
    virtual void copyUserAttributeToLatestAttribute() = 0;
    // "New Entry like this": preset the fields from the copied rows.
    virtual void setFieldsForSameEntry() {}

    // The message line's text and colour and the Finish button's state; `red` colours an
    // error (only the user screen does).
    void updateStatus(const QString &message, bool error, bool red = false);

protected:
    // Builds the screen's widgets into the area (the constructors of the kinds call it).
    virtual void build(QWidget *parent) = 0;

    QList<browser::OmbrelAttribute> &rows() const;
    bool adam() const;
    // A row of that name (letter case ignored) exists.
    bool hasRow(const QString &name) const;
    // Appends an empty row of that name.
    void appendRow(const QString &name);
    // Sets the value of every row of that name.
    void setRowValue(const QString &name, const QString &value);
    // The value of the last row of that name (letter case ignored; "" for a row without a
    // value), none when there is no such row.
    std::optional<QString> lastRowText(const QString &name) const;

    // The layout every screen shares: a content area named `objectName` in the wizard's area
    // (added to its layout when it has one), holding either a column of labelled fields or a
    // grid of fields with room below it; the message line asks for the attributes.
    static QWidget *contentArea(QWidget *parent, const QString &objectName);
    static QVBoxLayout *fieldColumn(QWidget *area);
    // A label over a new line edit named `objectName`, at the foot of the column.
    static QLineEdit *addColumnField(QVBoxLayout *column, const QString &label, const QString &objectName);
    // An empty line and the stretch that close a column.
    static void closeColumn(QVBoxLayout *column);
    static QGridLayout *fieldGrid(QWidget *area);
    void askForAttributes();
    // Shows a kept text again in a rebuilt field (nothing when none was kept).
    static void restoreText(QLineEdit *field, const std::optional<QString> &text);

    NewEntry *m_newEntry;
    QPointer<QLabel> m_topLabel_1;
    QPointer<QPushButton> m_finishButton;
    QPointer<QLabel> m_topLabel;
    bool m_backFlag = false;
};

} // namespace ombrel::editors::newentry::ui
