#pragma once

#include "valueeditor/ui/DialogCellEditor.h"

#include <QDateTime>

namespace ombrel::valueeditor::ui {

// The cell editor of generalized time (LDAP "yyyyMMddHHmmssZ", also with ".0" or an offset): "..." opens the date-time dialog in local time. OK without a
// change returns the stored text byte for byte; a changed instant is written in the stored
// form; Cancel (or OK on an empty picker) returns the current value.
class CDateTimeValueEditor : public DialogCellEditor
{
    Q_OBJECT
public:
    explicit CDateTimeValueEditor(QWidget *parent = nullptr, bool border = false);

    // The instant of a stored text; none when the text cannot be read.
    static std::optional<QDateTime> getDisplayValue(const QString &valueText);
    // The stored text of an instant.
    static QString getFormattedString(const QDateTime &instant);

protected:
    std::optional<QVariant> openDialogBox(QWidget *cellWindow) override;
};

} // namespace ombrel::valueeditor::ui
