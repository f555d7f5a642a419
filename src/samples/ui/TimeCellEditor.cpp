/*
 * Moves a time between a table cell's text and a picker: createEditor makes the picker,
 * setEditorData fills it from the cell, and setModelData writes it back as text.
 */
#include "TimeCellEditor.h"

#include <QTimeEdit>

namespace ombrel::samples::ui {

QWidget *TimeCellEditor::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *picker = new QTimeEdit(parent);
    picker->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    return picker;
}

void TimeCellEditor::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // An editor of another type gives null here and is left untouched.
    if (auto *picker = qobject_cast<QTimeEdit *>(editor))
        doSetValue(*picker, index.data().toString());
}

void TimeCellEditor::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *picker = qobject_cast<QTimeEdit *>(editor))
        model->setData(index, doGetValue(*picker));
}

QString TimeCellEditor::doGetValue(const QTimeEdit &picker)
{
    const QTime t = picker.time();
    // Two digits with a leading zero each, so 7:05:03 becomes "07:05:03".
    return QStringLiteral("%1:%2:%3")
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'));
}

void TimeCellEditor::doSetValue(QTimeEdit &picker, const QString &value)
{
    const QStringList parts = value.split(TIME_SEPARATOR);
    // "12:30" has two parts and stops here. Digits are not counted, so "7:5:3" sets 07:05:03,
    // while "24:00:00" fails the range check below.
    if (parts.size() != 3)
        return;
    bool okH = false;
    bool okM = false;
    bool okS = false;
    const int h = parts.at(0).toInt(&okH);
    const int m = parts.at(1).toInt(&okM);
    const int s = parts.at(2).toInt(&okS);
    if (!okH || !okM || !okS)
        return;
    if (h >= 0 && h <= 23 && m >= 0 && m <= 59 && s >= 0 && s <= 59)
        picker.setTime(QTime(h, m, s));
}

} // namespace ombrel::samples::ui
