#pragma once

#include "valueeditor/ui/CellEditor.h"

#include <QLayout>

class QLineEdit;
class QPushButton;

namespace ombrel::valueeditor::ui {

// A cell editor with an editable text field and a "..." button that opens a subclass's
// dialog. Typing only checks the text (editOccured); the value changes through setValue and
// a value the dialog returns. The copy/cut, delete and select-all enablement is announced
// (enablementChanged) only when it changes.
class DialogCellEditorExtend : public CellEditor
{
    Q_OBJECT
public:
    // Places the text field at the left and the button at its preferred width at the right,
    // both the full height.
    class DialogCellLayout : public QLayout
    {
    public:
        DialogCellLayout(QWidget *parent, DialogCellEditorExtend *editor);
        ~DialogCellLayout() override;
        void addItem(QLayoutItem *item) override;
        QLayoutItem *itemAt(int index) const override;
        QLayoutItem *takeAt(int index) override;
        int count() const override;
        void setGeometry(const QRect &rect) override;
        QSize sizeHint() const override;
        // Exactly the hints when both are given (>= 0); otherwise the button's width and the
        // larger of the two preferred heights.
        QSize computeSize(int widthHint, int heightHint) const;

    private:
        DialogCellEditorExtend *m_editor;
        QList<QLayoutItem *> m_items;
    };

    explicit DialogCellEditorExtend(QWidget *parent = nullptr);

    QLineEdit *getDefaultLabel() const { return m_defaultLabel; }
    QPushButton *button() const { return m_button; }

    void checkSelection();
    void checkDeleteable();
    void checkSelectable();

protected:
    virtual std::optional<QVariant> openDialogBox(QWidget *cellEditorWindow) = 0;
    virtual void updateContents(const QVariant &value);
    void editOccured();
    void handleDefaultSelection();

    QVariant doGetValue() const override { return m_value; }
    void doSetValue(const QVariant &value) override;
    void doSetFocus() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openDialog();

    QVariant m_value;
    QLineEdit *m_defaultLabel;
    QPushButton *m_button;
    bool m_isSelection = false;
    bool m_isDeleteable = false;
    bool m_isSelectable = false;
};

} // namespace ombrel::valueeditor::ui
