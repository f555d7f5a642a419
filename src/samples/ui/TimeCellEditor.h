#pragma once

#include <QStyledItemDelegate>

class QTimeEdit;

namespace ombrel::samples::ui {

// Edits a time of day given as text "HH:MM:SS" in place with a time picker. Text that is not a
// time within 00:00:00 to 23:59:59 leaves the picker as it was. Enter, Tab and leaving the
// picker apply its time; Escape cancels.
class TimeCellEditor : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static inline const QString TIME_SEPARATOR = QStringLiteral(":");

    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    // The picker's time as "HH:MM:SS".
    static QString doGetValue(const QTimeEdit &picker);
    // Sets the picker from "HH:MM:SS" when it is a valid time; anything else leaves it alone.
    static void doSetValue(QTimeEdit &picker, const QString &value);
};

} // namespace ombrel::samples::ui
