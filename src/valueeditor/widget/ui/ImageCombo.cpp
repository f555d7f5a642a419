#include "valueeditor/widget/ui/ImageCombo.h"

#include <QLineEdit>

#include <stdexcept>

namespace ombrel::valueeditor::widget::ui {

namespace {

void checkIndex(int index, int count)
{
    if (index < 0 || index >= count)
        throw std::out_of_range("Index out of bounds");
}

} // namespace

ImageCombo::ImageCombo(QWidget *parent, bool readOnly) : QComboBox(parent)
{
    setEditable(!readOnly);
    if (!readOnly)
        setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(5);
}

void ImageCombo::add(const QString &text, const QIcon &image) { addItem(image, text); }

void ImageCombo::add(const QString &text, const QIcon &image, int index)
{
    if (index < 0 || index > count())
        throw std::out_of_range("Index out of bounds");
    insertItem(index, image, text);
}

void ImageCombo::setItem(int index, const QString &text, const QIcon &image)
{
    checkIndex(index, count());
    setItemText(index, text);
    setItemIcon(index, image);
}

void ImageCombo::setItems(const QStringList &texts)
{
    clear();
    addItems(texts);
    setCurrentIndex(-1);
    if (isEditable())
        setEditText(QString());
}

ImageCombo::Item ImageCombo::getItem(int index) const
{
    checkIndex(index, count());
    return {itemText(index), itemIcon(index)};
}

QList<ImageCombo::Item> ImageCombo::getItems() const
{
    QList<Item> items;
    for (int i = 0; i < count(); ++i)
        items.append({itemText(i), itemIcon(i)});
    return items;
}

QStringList ImageCombo::getStringsFromTable() const
{
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts.append(itemText(i));
    return texts;
}

int ImageCombo::indexOf(const QString &text) const
{
    for (int i = 0; i < count(); ++i) {
        if (itemText(i) == text)
            return i;
    }
    return -1;
}

void ImageCombo::remove(int index)
{
    checkIndex(index, count());
    removeItem(index);
}

void ImageCombo::remove(int start, int end)
{
    checkIndex(start, count());
    checkIndex(end, count());
    for (int i = end; i >= start; --i)
        removeItem(i);
}

void ImageCombo::remove(const QString &text) { remove(indexOf(text)); }

void ImageCombo::select(int index)
{
    if (index == -1) {
        setCurrentIndex(-1);
        setPlaceholderText(QString());
        if (isEditable())
            setEditText(QString());
        return;
    }
    if (index >= 0 && index < count() && index != currentIndex()) {
        setCurrentIndex(index);
        if (lineEdit())
            lineEdit()->selectAll();
    }
}

void ImageCombo::deselect(int index)
{
    if (index == currentIndex())
        setCurrentIndex(-1);
}

void ImageCombo::deselectAll() { setCurrentIndex(-1); }

void ImageCombo::setText(const QString &text)
{
    const int index = indexOf(text);
    if (index >= 0) {
        setCurrentIndex(index);
        if (lineEdit())
            lineEdit()->selectAll();
        return;
    }
    setCurrentIndex(-1);
    // A read-only combo has no text field of its own: its empty state shows the text.
    if (isEditable())
        setEditText(text);
    else
        setPlaceholderText(text);
}

QString ImageCombo::getText() const
{
    if (isEditable() || currentIndex() >= 0)
        return currentText();
    return placeholderText();
}

void ImageCombo::setTextLimit(int limit)
{
    if (lineEdit())
        lineEdit()->setMaxLength(limit);
}

int ImageCombo::getTextLimit() const { return lineEdit() ? lineEdit()->maxLength() : 32767; }

void ImageCombo::setVisibleItemCount(int count)
{
    if (count >= 0)
        setMaxVisibleItems(count);
}

} // namespace ombrel::valueeditor::widget::ui
