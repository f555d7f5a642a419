/*
 * Gives policy tabs two kinds of input, intervals picked in a dialog and counts set on a spinner.
 * Subclasses call addInterval and addCount while they are constructed, then SetValues and
 * setFieldValues to fill what was added. Counts use the ordinary bindings of PropertiesSuper.
 * Intervals bypass them: their state is in m_intervals, where value is the text last read and
 * toSend the text to write, and newValueOf hands toSend to the code that builds the modifications.
 */
#include "IntervalPolicyComposite.h"

#include "browser/OmbrelBrowser.h"
#include "messagebox/ui/DialogAnswer.h"
#include "util/DateConverter.h"
#include "util/LogCategories.h"
#include "valueeditor/ui/Nano100NumberDialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace ombrel::browser::properties::ui {

IntervalPolicyComposite::IntervalPolicyComposite(PropertyTabContext context, QWidget *parent)
    : PropertiesSuper(std::move(context), parent)
{
}

// Attribute names are compared without regard to case. The pointer leads into m_intervals and must
// not be kept across an addInterval, since appending can move the elements.
IntervalPolicyComposite::Interval *IntervalPolicyComposite::intervalOf(const QString &attribute)
{
    for (Interval &i : m_intervals) {
        if (i.attribute.compare(attribute, Qt::CaseInsensitive) == 0)
            return &i;
    }
    return nullptr;
}

const IntervalPolicyComposite::Interval *IntervalPolicyComposite::intervalOf(const QString &attribute) const
{
    return const_cast<IntervalPolicyComposite *>(this)->intervalOf(attribute);
}

QGroupBox *IntervalPolicyComposite::addInterval(QVBoxLayout *layout, const IntervalField &interval)
{
    auto *group = new QGroupBox(interval.groupCaption);
    group->setToolTip(interval.groupToolTip);
    auto *row = new QHBoxLayout(group);
    auto *label = new QLabel(interval.label);
    label->setToolTip(interval.labelToolTip);
    QLineEdit *field = textField(interval.fieldName);
    field->setReadOnly(true);
    field->setToolTip(interval.fieldToolTip);
    auto *dots = new QPushButton(QStringLiteral("..."));
    dots->setObjectName(interval.fieldName + QStringLiteral("Button"));
    dots->setAutoDefault(false);
    // The click handler keeps the attribute name and looks the interval up on each press, because
    // a pointer to the list element could go stale when another interval is added.
    const QString attribute = interval.attribute;
    connect(dots, &QPushButton::clicked, this, [this, attribute] { openIntervalDialog(attribute); });
    row->addWidget(label);
    row->addWidget(field, 1);
    row->addWidget(dots);
    layout->addWidget(group);
    // No value has been read yet, so the field stays blank while toSend already holds the default,
    // which is also what the dialog would open with.
    m_intervals.append({interval.attribute, std::nullopt, interval.defaultToSend, field});
    return group;
}

QGroupBox *IntervalPolicyComposite::addCount(QVBoxLayout *layout, const QString &groupCaption, const QString &label,
                                             const QString &toolTip, const QString &attribute,
                                             const QString &spinnerName)
{
    auto *group = new QGroupBox(groupCaption);
    auto *row = new QHBoxLayout(group);
    auto *caption = new QLabel(label);
    caption->setToolTip(toolTip);
    auto *spinner = new QSpinBox;
    spinner->setObjectName(spinnerName);
    spinner->setRange(0, 1000);
    spinner->setSingleStep(1);
    spinner->setToolTip(toolTip);
    row->addWidget(caption);
    row->addWidget(spinner, 1);
    layout->addWidget(group);
    m_spinners.append({attribute, spinner});
    bindText(attribute, [spinner] { return QString::number(spinner->value()); },
             [spinner, attribute](const QString &text) {
                 bool ok = false;
                 const int value = text.toInt(&ok);
                 // Text that is not a number leaves the spinner's range and value as they are.
                 if (!ok) {
                     qCWarning(ombrel::util::lcUtil) << attribute << "is not a number:" << text;
                     return;
                 }
                 // A stored count outside the usual range is shown as it is, so that it is
                 // written back only when the user changes it.
                 spinner->setRange(std::min(0, value), std::max(1000, value));
                 // The range has to be set first, because QSpinBox clamps the value to it. A
                 // stored 1500 gives the range 0 to 1500 and shows as 1500; a later 24 brings the
                 // range back to 0 to 1000.
                 spinner->setValue(value);
             });
    return group;
}

void IntervalPolicyComposite::SetValues(const QList<OmbrelAttribute> &rows)
{
    PropertiesSuper::SetValues(rows);
    for (const OmbrelAttribute &row : rows) {
        // When an attribute has several rows the last one wins, as in the base class. A row
        // without a value empties toSend too, so the default lasts only until a row of the
        // attribute arrives.
        if (Interval *i = intervalOf(row.getAttribute())) {
            i->value = row.getValue();
            i->toSend = textOrEmpty(row.getValue());
        }
    }
}

std::optional<QString> IntervalPolicyComposite::getDisplayValue(const QString &value, const QString &attribute) const
{
    const auto &browser = m_context.browser;
    return ombrel::util::DateConverter::convertDates(attribute, value, false, false,
                                                     browser ? browser->getConn() : nullptr,
                                                     browser ? browser->connectionName() : QString());
}

void IntervalPolicyComposite::setFieldValues()
{
    PropertiesSuper::setFieldValues();
    for (const Interval &i : std::as_const(m_intervals)) {
        // An interval that has not been read, or whose value has no display text, keeps what its
        // field shows.
        if (!i.value)
            continue;
        if (const auto text = getDisplayValue(*i.value, i.attribute))
            i.field->setText(*text);
    }
}

void IntervalPolicyComposite::takeInterval(const QString &attribute, qint64 count)
{
    Interval *i = intervalOf(attribute);
    if (!i)
        return;
    // Only toSend changes; value remains what was read. A refill keeps the choice because
    // SetValues is then given rows that carry it.
    i->toSend = QString::number(count);
    i->field->setText(getDisplayValue(i->toSend, i->attribute).value_or(QString()));
}

void IntervalPolicyComposite::openIntervalDialog(const QString &attribute)
{
    const Interval *i = intervalOf(attribute);
    if (!i)
        return;
    // The dialog starts from the pending text rather than the stored value, so a second press of
    // "..." continues from the first choice.
    valueeditor::ui::Nano100NumberDialog dialog(window(), i->toSend);
    if (messagebox::ui::execConfirmed(dialog))
        takeInterval(attribute, dialog.getLongValue());
}

QString IntervalPolicyComposite::toSend(const QString &attribute) const
{
    const Interval *i = intervalOf(attribute);
    return i ? i->toSend : QString();
}

QLineEdit *IntervalPolicyComposite::intervalField(const QString &attribute) const
{
    const Interval *i = intervalOf(attribute);
    return i ? i->field : nullptr;
}

QSpinBox *IntervalPolicyComposite::countSpinner(const QString &attribute) const
{
    for (const auto &[name, spinner] : m_spinners) {
        if (name.compare(attribute, Qt::CaseInsensitive) == 0)
            return spinner;
    }
    return nullptr;
}

// Returning true means that the tab handles the attribute. Intervals are answered here since they
// have no binding; the counts and the rest go to the base class.
bool IntervalPolicyComposite::newValueOf(const OmbrelAttribute &row, std::optional<QString> &newValue) const
{
    if (const Interval *i = intervalOf(row.getAttribute())) {
        newValue = i->toSend;
        return true;
    }
    return PropertiesSuper::newValueOf(row, newValue);
}

} // namespace ombrel::browser::properties::ui
