#pragma once

#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace ombrel::valueeditor::common::ui {

// One-call widgets for the value-editor dialogs, each placed as the next cell of its parent's
// grid (a QGridLayout that flows left to right, wrapping after the parent's column count;
// setGridColumns sets it, a parent without one has one column). "Span" is the number of
// columns the widget covers. Width hints are the widget's preferred width in pixels and are
// kept in the property "widthHint". A "display text" is a text field that is not editable and
// takes its parent's background, so that it reads like a label but can be selected.
class BaseWidgetUtils
{
public:
    BaseWidgetUtils() = delete;

    static void setGridColumns(QWidget *parent, int columns);
    static int gridColumns(const QWidget *parent);

    static QLabel *createLabel(QWidget *parent, const QString &text, int span);
    static QLabel *createWrappedLabel(QWidget *parent, const QString &text, int span);
    // Borderless display text filling the row.
    static QLineEdit *createLabeledText(QWidget *parent, const QString &text, int span);
    // Multi-line wrapping display text filling the row, width hint 10.
    static QPlainTextEdit *createWrappedLabeledText(QWidget *parent, const QString &text, int span);
    // Bordered text filling the row.
    static QLineEdit *createText(QWidget *parent, const QString &text, int span);
    // Bordered text 9 pixels per character wide that accepts textWidth characters at most.
    static QLineEdit *createText(QWidget *parent, const QString &text, int textWidth, int span);
    static QLineEdit *createPasswordText(QWidget *parent, const QString &text, int span);
    static QLineEdit *createReadonlyText(QWidget *parent, const QString &text, int span);
    static QLineEdit *createReadonlyPasswordText(QWidget *parent, const QString &text, int span);
    // The item at selectedIndex is selected when it exists; otherwise none. 20 visible items.
    static QComboBox *createCombo(QWidget *parent, const QStringList &items, int selectedIndex, int span);
    static QComboBox *createReadonlyCombo(QWidget *parent, const QStringList &items, int selectedIndex, int span);
    static QCheckBox *createCheckbox(QWidget *parent, const QString &text, int span);
    static QRadioButton *createRadiobutton(QWidget *parent, const QString &text, int span);
    // An empty cell indented by 22 pixels.
    static void createRadioIndent(QWidget *parent, int span);
    // A push button 61 horizontal dialog units wide, whatever its caption.
    static QPushButton *createButton(QWidget *parent, const QString &text);
    // A label with link markup, top-aligned, width hint 150.
    static QLabel *createLink(QWidget *parent, const QString &text, int span);
    static void createSeparator(QWidget *parent, int span);
    // An empty cell one pixel high.
    static void createSpacer(QWidget *parent, int span);
    // A group box filling both directions, with a one-column grid, margins and spacing 5.
    static QGroupBox *createGroup(QWidget *parent, const QString &text, int span);
    // A container with a grid of columnCount columns, no margins, spacing 5.
    static QWidget *createColumnContainer(QWidget *parent, int columnCount, int span);

    // 61 horizontal dialog units in pixels for the dialog font: (w * 61 + 2) / 4 with w the
    // font's average character width.
    static int buttonWidthHint(const QWidget *parent);

    // Shared by the certificate family.
    enum class Fill {
        None,
        Horizontal,
        Both
    };
    static void place(QWidget *parent, QWidget *widget, int span, Fill fill, int widthHint = -1,
                      Qt::Alignment alignment = {});
    static void makeDisplayText(QWidget *text, const QWidget *parent);
};

} // namespace ombrel::valueeditor::common::ui
