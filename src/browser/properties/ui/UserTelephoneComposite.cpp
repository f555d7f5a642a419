/*
 * Builds a tab with ten one-line telephone fields in a grid and a read-only notes box below them.
 * A table drives the fields: each row creates, places and binds one field to its attribute. Once
 * everything is bound, the constructor loads the attribute rows and fills the widgets.
 */
#include "UserTelephoneComposite.h"
#include "util/ui/PlainTextEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace ombrel::browser::properties::ui {

UserTelephoneComposite::UserTelephoneComposite(PropertyTabContext context, QWidget *parent)
    : PropertiesSuper(std::move(context), parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Telephone numbers"));
    auto *grid = new QGridLayout(group);
    struct Field
    {
        const char *label;
        const char *name;
        const char *attribute;
    };
    // The order sets the layout: entries go in pairs, two to a grid row, so an entry added in the
    // middle shifts the ones after it to the other side.
    static constexpr Field fields[] = {
        {"Home:", "homeText", "homePhone"},
        {"Home Other:", "homeOtherText", "otherHomePhone"},
        {"Pager:", "pagerText", "pager"},
        {"Pager Other:", "pagerOtherText", "otherPager"},
        {"Mobile:", "mobileText", "mobile"},
        {"Mobile Other:", "mobileOtherText", "otherMobile"},
        {"Fax:", "faxText", "facsimileTelephoneNumber"},
        {"Fax Other:", "faxOtherText", "otherFacsimileTelephoneNumber"},
        {"IP Phone:", "ipPhoneText", "ipPhone"},
        {"IP Phone Other:", "ipPhoneOtherText", "otherIpPhone"},
    };
    int index = 0;
    for (const Field &f : fields) {
        QLineEdit *field = textField(QString::fromLatin1(f.name));
        // Each entry takes two grid columns, label then field. For index 3 (Pager Other) that is
        // row 1, label in column 2 and field in column 3.
        grid->addWidget(new QLabel(QString::fromLatin1(f.label)), index / 2, (index % 2) * 2);
        grid->addWidget(field, index / 2, (index % 2) * 2 + 1);
        bindLineEdit(QString::fromLatin1(f.attribute), field);
        ++index;
    }
    layout->addWidget(group);
    layout->addWidget(new QLabel(QStringLiteral("Notes:")));
    auto *notes = new util::ui::PlainTextEdit;
    notes->setObjectName(QStringLiteral("notesText"));
    notes->setReadOnly(true);
    layout->addWidget(notes, 1);
    // The notes cannot be edited here: Apply keeps the stored text exactly (line breaks
    // included), so info is never written by this tab.
    bindText(QStringLiteral("info"), {}, [notes](const QString &text) { notes->setPlainText(text); });
    addApplyButton(layout);

    // This comes last because the bindings above must exist before values are loaded into them.
    // Called from a constructor, these virtual functions do not reach overrides in a class derived
    // from this one.
    SetValues(m_attributeArray);
    setFieldValues();
}

} // namespace ombrel::browser::properties::ui
