#pragma once

#include <QComboBox>
#include <QIcon>
#include <QList>

namespace ombrel::valueeditor::widget::ui {

// A combo box whose list shows an optional image beside each item's text. Read-only combos
// choose from the list only; others also take typed text. No dialog creates one yet: it is
// part of the package's widget set.
class ImageCombo : public QComboBox
{
    Q_OBJECT
public:
    struct Item
    {
        QString text;
        QIcon image;
    };

    explicit ImageCombo(QWidget *parent = nullptr, bool readOnly = false);

    void add(const QString &text, const QIcon &image = {});
    // Throws std::out_of_range for an index outside 0..count.
    void add(const QString &text, const QIcon &image, int index);
    void setItem(int index, const QString &text, const QIcon &image);
    // Replaces all items by items without images; a read-only combo then shows "".
    void setItems(const QStringList &texts);
    Item getItem(int index) const;
    int getItemCount() const { return count(); }
    QList<Item> getItems() const;
    QStringList getStringsFromTable() const;
    int indexOf(const QString &text) const;

    // Throw std::out_of_range for an index (or range) outside the items; remove(text) of a
    // text no item has is such an index (-1).
    void remove(int index);
    void remove(int start, int end);
    void remove(const QString &text);
    void removeAll() { clear(); }

    // -1 clears the selection and the text; another index in range selects that item and
    // shows its text; any other index changes nothing.
    void select(int index);
    void deselect(int index);
    void deselectAll();
    int getSelectionIndex() const { return currentIndex(); }

    // Shows the text; selects the item with that text, or none when no item has it.
    void setText(const QString &text);
    QString getText() const;
    void setTextLimit(int limit);
    int getTextLimit() const;

    int getVisibleItemCount() const { return maxVisibleItems(); }
    // Negative counts are ignored.
    void setVisibleItemCount(int count);
};

} // namespace ombrel::valueeditor::widget::ui
