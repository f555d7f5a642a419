#include "valueeditor/dialog/certificate/ui/BaseWidgetUtils.h"
#include "util/ui/PlainTextEdit.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace ombrel::valueeditor::dialog::certificate::ui {

using Common = common::ui::BaseWidgetUtils;

void BaseWidgetUtils::paintWhite(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QLabel *BaseWidgetUtils::createWrappedLabel(QWidget *parent, const QString &text, int span)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    place(parent, label, span, Fill::Horizontal, 100);
    return label;
}

QLineEdit *BaseWidgetUtils::createLabeledText(QWidget *parent, const QString &text, int span, int widthHint)
{
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    place(parent, edit, span, Fill::Horizontal, widthHint, Qt::AlignTop);
    makeDisplayText(edit, parent);
    edit->setText(text);
    return edit;
}

QPlainTextEdit *BaseWidgetUtils::createWrappedLabeledText(QWidget *parent, const QString &text, int span, int widthHint)
{
    auto *edit = new util::ui::PlainTextEdit(parent);
    edit->setFrameShape(QFrame::NoFrame);
    place(parent, edit, span, Fill::Horizontal, widthHint);
    makeDisplayText(edit, parent);
    edit->setPlainText(text);
    return edit;
}

QLabel *BaseWidgetUtils::createLabelWhiteBackground(QWidget *parent, const QString &text, int span)
{
    QLabel *label = Common::createLabel(parent, text, span);
    paintWhite(label);
    return label;
}

QLineEdit *BaseWidgetUtils::createLabeledTextWhiteBackground(QWidget *parent, const QString &text, int span)
{
    QLineEdit *edit = Common::createLabeledText(parent, text, span);
    paintWhite(edit);
    return edit;
}

QLineEdit *BaseWidgetUtils::createLabeledTextWhiteBackground(QWidget *parent, const QString &text, int span,
                                                             int widthHint)
{
    QLineEdit *edit = createLabeledText(parent, text, span, widthHint);
    paintWhite(edit);
    return edit;
}

QGroupBox *BaseWidgetUtils::createGroupWhiteBackground(QWidget *parent, const QString &text, int span)
{
    QGroupBox *group = Common::createGroup(parent, text, span);
    paintWhite(group);
    return group;
}

QWidget *BaseWidgetUtils::createColumnContainerWhiteBackground(QWidget *parent, int columnCount, int span)
{
    QWidget *container = Common::createColumnContainer(parent, columnCount, span);
    paintWhite(container);
    return container;
}

} // namespace ombrel::valueeditor::dialog::certificate::ui
