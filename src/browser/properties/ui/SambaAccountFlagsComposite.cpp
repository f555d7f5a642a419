/*
 * Maps the letters of one stored text to check boxes and back. SetValues takes the text from the
 * rows, setFieldValues ticks the boxes by it and rebuilds m_letters, and each click then updates
 * m_letters. The text to write is built from m_letters in setStringValues and handed out by
 * newValueOf, so setStringValues has to run before newValueOf for clicks to count.
 */
#include "SambaAccountFlagsComposite.h"

#include "valueeditor/AccountFlags.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace ombrel::browser::properties::ui {

using valueeditor::AccountFlags;

SambaAccountFlagsComposite::SambaAccountFlagsComposite(PropertyTabContext context, QWidget *parent)
    : PropertiesSuper(std::move(context), parent)
{
    auto *layout = new QVBoxLayout(this);
    for (const AccountFlags::Letter &letter : AccountFlags::sambaAcctFlags()) {
        auto *check = new QCheckBox(letter.label);
        check->setObjectName(letter.constant);
        check->setToolTip(letter.toolTip);
        const QChar l = letter.letter;
        connect(check, &QCheckBox::toggled, this, [this, l](bool on) {
            // Removing first keeps a letter in m_letters at most once. Letters stand here in click
            // order; sambaFlagsText decides the order written.
            m_letters.remove(l);
            if (on)
                m_letters.append(l);
        });
        layout->addWidget(check);
        m_boxes.append({l, check});
    }
    layout->addStretch(1);
    addApplyButton(layout);

    // Loading waits until m_boxes is filled, because setFieldValues walks that list.
    SetValues(m_attributeArray);
    setFieldValues();
}

void SambaAccountFlagsComposite::SetValues(const QList<OmbrelAttribute> &rows)
{
    for (const OmbrelAttribute &row : rows) {
        if (named(row, QStringLiteral("sambaAcctFlags"))) {
            m_value = textOrEmpty(row.getValue());
            break;
        }
    }
}

void SambaAccountFlagsComposite::setFieldValues()
{
    m_letters.clear();
    for (const auto &[letter, check] : std::as_const(m_boxes)) {
        // Without the blocker a box that turns on would append its letter through the toggled
        // handler and again below, leaving it in m_letters twice.
        const QSignalBlocker block(check);
        const bool on = m_value.contains(letter);
        check->setChecked(on);
        if (on)
            m_letters.append(letter);
    }
}

QString SambaAccountFlagsComposite::generateLdapAccountInt() const
{
    return AccountFlags::sambaFlagsText(m_letters);
}

void SambaAccountFlagsComposite::setStringValues()
{
    m_value = generateLdapAccountInt();
}

QCheckBox *SambaAccountFlagsComposite::box(QChar letter) const
{
    for (const auto &[l, check] : m_boxes) {
        if (l == letter)
            return check;
    }
    return nullptr;
}

bool SambaAccountFlagsComposite::newValueOf(const OmbrelAttribute &row, std::optional<QString> &newValue) const
{
    if (!named(row, QStringLiteral("sambaAcctFlags")))
        return false;
    newValue = m_value;
    return true;
}

} // namespace ombrel::browser::properties::ui
