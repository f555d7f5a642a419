#include "FieldGuards.h"

#include <QLineEdit>

namespace ombrel::shell::ui {

QValidator::State DigitsOnlyValidator::validate(QString &input, int &) const
{
    for (const QChar c : input)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return Invalid;
    return Acceptable;
}

void addIntegerFieldListener(QLineEdit *field, int defaultValue, std::function<void(const QString &)> changed)
{
    if (!field)
        return;
    field->setValidator(new DigitsOnlyValidator(field));
    QObject::connect(field, &QLineEdit::textChanged, field, [field, defaultValue, changed](const QString &text) {
        if (text.isEmpty()) {
            field->setText(QString::number(defaultValue)); // emits again with the default
            return;
        }
        if (changed)
            changed(text);
    });
}

void addCsvListener(QLineEdit *field)
{
    if (!field)
        return;
    QObject::connect(field, &QLineEdit::textChanged, field, [field](const QString &text) {
        if (text.size() >= 2)
            field->setText(text.right(1));
    });
}

} // namespace ombrel::shell::ui
