/*
 * Builds a tab with three text fields and an editable combo box that holds the manager's DN. The
 * fields and the combo are all bound to attributes, so the base class fills them and reads them
 * back on Apply. The three buttons beside the combo work on its text alone: one lets a picker
 * replace it, one opens the entry it names and one empties it. Until Apply is pressed, a change of
 * manager exists only in that text.
 */
#include "OrganizationComposite.h"

#include "search/ui/BrowseSearchBase.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ombrel::browser::properties::ui {

OrganizationComposite::OrganizationComposite(PropertyTabContext context, QWidget *parent)
    : PropertiesSuper(std::move(context), parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Entry DN:")), row, 0);
    grid->addWidget(entryDnField(), row++, 1);
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, row++, 0, 1, 2);
    const auto add = [&](const QString &label, const char *name, const char *attribute) {
        QLineEdit *field = textField(QString::fromLatin1(name));
        grid->addWidget(new QLabel(label), row, 0);
        grid->addWidget(field, row++, 1);
        bindLineEdit(QString::fromLatin1(attribute), field);
    };
    add(QStringLiteral("Title:"), "titleText", "title");
    add(QStringLiteral("Department:"), "departmentText", "department");
    add(QStringLiteral("Company:"), "companyText", "company");

    auto *manager = new QGroupBox(QStringLiteral("Manager"));
    auto *managerGrid = new QGridLayout(manager);
    m_managerCombo = new QComboBox;
    m_managerCombo->setObjectName(QStringLiteral("managerCombo"));
    m_managerCombo->setEditable(true);
    // Without NoInsert, pressing Enter in the combo would add the typed text to its list.
    m_managerCombo->setInsertPolicy(QComboBox::NoInsert);
    managerGrid->addWidget(new QLabel(QStringLiteral("Name:       ")), 0, 0);
    managerGrid->addWidget(m_managerCombo, 0, 1);
    auto *buttons = new QHBoxLayout;
    const auto button = [&](const QString &caption, const char *name, void (OrganizationComposite::*slot)()) {
        auto *b = new QPushButton(caption);
        b->setObjectName(QString::fromLatin1(name));
        // In a QDialog, push buttons are auto-default unless told otherwise, and Enter in a field
        // could then press one of them.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    button(QStringLiteral("Change.."), "changeButton", &OrganizationComposite::changeManager);
    button(QStringLiteral("Properties"), "propertiesButton", &OrganizationComposite::showManagerProperties);
    button(QStringLiteral("Clear"), "clearButton", &OrganizationComposite::clearManager);
    buttons->addStretch(1);
    managerGrid->addLayout(buttons, 1, 1);
    grid->addWidget(manager, row++, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // Both functions are stored in the binding and run long after the constructor has returned, so
    // they capture a copy of the pointer and no reference to a local.
    QComboBox *combo = m_managerCombo;
    bindText(QStringLiteral("manager"), [combo] { return combo->currentText(); },
             [combo](const QString &text) {
                 // Left alone when it shows the text already: the user may be typing in it.
                 if (combo->currentText() != text)
                     combo->setEditText(text);
             });
    layout->addLayout(grid);
    layout->addStretch(1);
    addApplyButton(layout);

    // The rows are applied after all four bindings are made; an attribute bound later would miss
    // its value.
    SetValues(m_attributeArray);
    setFieldValues();
}

void OrganizationComposite::changeManager()
{
    // The picker writes the chosen DN into the combo on OK; nothing is written until Apply.
    search::ui::BrowseSearchBase picker(m_managerCombo, window(), m_context.browser, false);
    picker.exec();
}

// Uses the text as it stands in the combo, so a DN just typed or picked can be opened before it is
// applied. Nothing happens when the text is empty or the context supplies no function to open
// entries.
void OrganizationComposite::showManagerProperties()
{
    const QString dn = m_managerCombo->currentText();
    if (dn.isEmpty() || !m_context.openEntryProperties)
        return;
    m_context.openEntryProperties(dn);
}

void OrganizationComposite::clearManager()
{
    // Only the edit text is emptied. The binding takes over the empty string at the next
    // setStringValues, which Apply calls first.
    m_managerCombo->setEditText(QString());
}

} // namespace ombrel::browser::properties::ui
