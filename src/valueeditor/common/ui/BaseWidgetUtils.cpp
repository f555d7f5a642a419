#include "valueeditor/common/ui/BaseWidgetUtils.h"
#include "util/ui/PlainTextEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace ombrel::valueeditor::common::ui {

namespace {

const char *const kColumns = "ombrelGridColumns";
const char *const kNextRow = "ombrelGridRow";
const char *const kNextColumn = "ombrelGridColumn";

QGridLayout *gridOf(QWidget *parent)
{
    if (auto *grid = qobject_cast<QGridLayout *>(parent->layout()))
        return grid;
    return new QGridLayout(parent);
}

QLineEdit *lineEdit(QWidget *parent, bool frame, QLineEdit::EchoMode echo)
{
    auto *edit = new QLineEdit(parent);
    edit->setFrame(frame);
    edit->setEchoMode(echo);
    return edit;
}

QComboBox *combo(QWidget *parent, const QStringList &items, int selectedIndex, int span, bool editable)
{
    auto *box = new QComboBox(parent);
    box->setEditable(editable);
    box->addItems(items);
    box->setMaxVisibleItems(20);
    box->setCurrentIndex(selectedIndex >= 0 && selectedIndex < items.size() ? selectedIndex : -1);
    if (editable && (selectedIndex < 0 || selectedIndex >= items.size()))
        box->setEditText(QString());
    BaseWidgetUtils::place(parent, box, span, BaseWidgetUtils::Fill::Horizontal);
    return box;
}

} // namespace

void BaseWidgetUtils::setGridColumns(QWidget *parent, int columns)
{
    parent->setProperty(kColumns, columns);
    gridOf(parent);
}

int BaseWidgetUtils::gridColumns(const QWidget *parent)
{
    const int columns = parent->property(kColumns).toInt();
    return columns > 0 ? columns : 1;
}

void BaseWidgetUtils::place(QWidget *parent, QWidget *widget, int span, Fill fill, int widthHint,
                            Qt::Alignment alignment)
{
    QGridLayout *grid = gridOf(parent);
    const int columns = gridColumns(parent);
    span = qBound(1, span, columns);
    int row = parent->property(kNextRow).toInt();
    int column = parent->property(kNextColumn).toInt();
    if (column + span > columns) {
        ++row;
        column = 0;
    }
    QSizePolicy policy = widget->sizePolicy();
    if (fill == Fill::Horizontal || fill == Fill::Both)
        policy.setHorizontalPolicy(QSizePolicy::Expanding);
    if (fill == Fill::Both)
        policy.setVerticalPolicy(QSizePolicy::Expanding);
    widget->setSizePolicy(policy);
    if (widthHint >= 0) {
        widget->setProperty("widthHint", widthHint);
        // A hinted widget that does not grab space is exactly as wide as its hint; one that
        // grabs space starts at its hint.
        if (fill == Fill::None)
            widget->setFixedWidth(widthHint);
        else
            widget->setMinimumWidth(widthHint);
    }
    if (fill == Fill::None && !alignment)
        alignment = Qt::AlignLeft | Qt::AlignVCenter;
    grid->addWidget(widget, row, column, 1, span, alignment);
    column += span;
    if (column >= columns) {
        ++row;
        column = 0;
    }
    parent->setProperty(kNextRow, row);
    parent->setProperty(kNextColumn, column);
}

void BaseWidgetUtils::makeDisplayText(QWidget *text, const QWidget *parent)
{
    if (auto *edit = qobject_cast<QLineEdit *>(text))
        edit->setReadOnly(true);
    if (auto *edit = qobject_cast<QPlainTextEdit *>(text))
        edit->setReadOnly(true);
    // The colour the parent shows at this moment.
    QPalette palette = text->palette();
    palette.setColor(QPalette::Base, parent->palette().color(parent->backgroundRole()));
    text->setPalette(palette);
}

QLabel *BaseWidgetUtils::createLabel(QWidget *parent, const QString &text, int span)
{
    auto *label = new QLabel(text, parent);
    place(parent, label, span, Fill::None);
    return label;
}

QLabel *BaseWidgetUtils::createWrappedLabel(QWidget *parent, const QString &text, int span)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    place(parent, label, span, Fill::None);
    return label;
}

QLineEdit *BaseWidgetUtils::createLabeledText(QWidget *parent, const QString &text, int span)
{
    auto *edit = lineEdit(parent, false, QLineEdit::Normal);
    place(parent, edit, span, Fill::Horizontal);
    makeDisplayText(edit, parent);
    edit->setText(text);
    return edit;
}

QPlainTextEdit *BaseWidgetUtils::createWrappedLabeledText(QWidget *parent, const QString &text, int span)
{
    auto *edit = new util::ui::PlainTextEdit(parent);
    edit->setFrameShape(QFrame::NoFrame);
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    place(parent, edit, span, Fill::Horizontal, 10);
    makeDisplayText(edit, parent);
    edit->setPlainText(text);
    return edit;
}

QLineEdit *BaseWidgetUtils::createText(QWidget *parent, const QString &text, int span)
{
    auto *edit = lineEdit(parent, true, QLineEdit::Normal);
    place(parent, edit, span, Fill::Horizontal);
    edit->setText(text);
    return edit;
}

QLineEdit *BaseWidgetUtils::createText(QWidget *parent, const QString &text, int textWidth, int span)
{
    auto *edit = lineEdit(parent, true, QLineEdit::Normal);
    place(parent, edit, span, Fill::None, 9 * textWidth);
    edit->setMaxLength(textWidth);
    edit->setText(text);
    return edit;
}

QLineEdit *BaseWidgetUtils::createPasswordText(QWidget *parent, const QString &text, int span)
{
    auto *edit = lineEdit(parent, true, QLineEdit::Password);
    place(parent, edit, span, Fill::Horizontal);
    edit->setText(text);
    return edit;
}

QLineEdit *BaseWidgetUtils::createReadonlyText(QWidget *parent, const QString &text, int span)
{
    auto *edit = lineEdit(parent, true, QLineEdit::Normal);
    place(parent, edit, span, Fill::Horizontal);
    makeDisplayText(edit, parent);
    edit->setText(text);
    return edit;
}

QLineEdit *BaseWidgetUtils::createReadonlyPasswordText(QWidget *parent, const QString &text, int span)
{
    auto *edit = lineEdit(parent, true, QLineEdit::Password);
    place(parent, edit, span, Fill::Horizontal);
    makeDisplayText(edit, parent);
    edit->setText(text);
    return edit;
}

QComboBox *BaseWidgetUtils::createCombo(QWidget *parent, const QStringList &items, int selectedIndex, int span)
{
    return combo(parent, items, selectedIndex, span, true);
}

QComboBox *BaseWidgetUtils::createReadonlyCombo(QWidget *parent, const QStringList &items, int selectedIndex, int span)
{
    return combo(parent, items, selectedIndex, span, false);
}

QCheckBox *BaseWidgetUtils::createCheckbox(QWidget *parent, const QString &text, int span)
{
    auto *box = new QCheckBox(text, parent);
    place(parent, box, span, Fill::None);
    return box;
}

QRadioButton *BaseWidgetUtils::createRadiobutton(QWidget *parent, const QString &text, int span)
{
    auto *button = new QRadioButton(text, parent);
    place(parent, button, span, Fill::None);
    return button;
}

void BaseWidgetUtils::createRadioIndent(QWidget *parent, int span)
{
    auto *label = new QLabel(parent);
    label->setIndent(22);
    label->setProperty("horizontalIndent", 22);
    label->setFixedWidth(22);
    place(parent, label, span, Fill::None);
}

int BaseWidgetUtils::buttonWidthHint(const QWidget *parent)
{
    const int w = QFontMetrics(parent ? parent->font() : QApplication::font()).averageCharWidth();
    return (w * 61 + 2) / 4;
}

QPushButton *BaseWidgetUtils::createButton(QWidget *parent, const QString &text)
{
    const int hint = buttonWidthHint(parent);
    auto *button = new QPushButton(text, parent);
    place(parent, button, 1, Fill::None, hint);
    return button;
}

QLabel *BaseWidgetUtils::createLink(QWidget *parent, const QString &text, int span)
{
    auto *link = new QLabel(text, parent);
    link->setTextFormat(Qt::RichText);
    link->setOpenExternalLinks(false);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    place(parent, link, span, Fill::Horizontal, 150, Qt::AlignTop);
    return link;
}

void BaseWidgetUtils::createSeparator(QWidget *parent, int span)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    place(parent, line, span, Fill::Horizontal);
}

void BaseWidgetUtils::createSpacer(QWidget *parent, int span)
{
    auto *label = new QLabel(parent);
    label->setFixedHeight(1);
    place(parent, label, span, Fill::None);
}

QGroupBox *BaseWidgetUtils::createGroup(QWidget *parent, const QString &text, int span)
{
    auto *group = new QGroupBox(text, parent);
    auto *grid = new QGridLayout(group);
    grid->setContentsMargins(5, 5, 5, 5);
    grid->setSpacing(5);
    group->setProperty(kColumns, 1);
    place(parent, group, span, Fill::Both);
    return group;
}

QWidget *BaseWidgetUtils::createColumnContainer(QWidget *parent, int columnCount, int span)
{
    auto *container = new QWidget(parent);
    auto *grid = new QGridLayout(container);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(5);
    grid->setVerticalSpacing(5);
    container->setProperty(kColumns, columnCount);
    place(parent, container, span, Fill::Horizontal);
    return container;
}

} // namespace ombrel::valueeditor::common::ui
