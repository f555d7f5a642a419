#pragma once

#include <QString>
#include <QValidator>

#include <functional>

class QLineEdit;

namespace ombrel::shell::ui {

// Refuses any edit that would leave a character other than the digits 0 to 9: a typed or
// pasted text holding one is refused as a whole.
class DigitsOnlyValidator : public QValidator
{
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};

// The integer field with a default: digits only; when it is emptied it shows the default at
// once; after every change `changed` gets the field's text.
void addIntegerFieldListener(QLineEdit *field, int defaultValue, std::function<void(const QString &)> changed);
// The one-character field: a text of two or more characters is replaced by its last one, so
// typing behind the character replaces it.
void addCsvListener(QLineEdit *field);

} // namespace ombrel::shell::ui
