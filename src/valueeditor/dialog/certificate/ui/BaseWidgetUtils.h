#pragma once

#include "valueeditor/common/ui/BaseWidgetUtils.h"

namespace ombrel::valueeditor::dialog::certificate::ui {

// The widget factory of the certificate views: every operation of the common family (same
// arguments, same behaviour, except that a wrapped label fills the row with a width hint of
// 100), plus forms with a top-aligned width hint and forms that paint their control white
// whatever the parent's colour.
class BaseWidgetUtils : public common::ui::BaseWidgetUtils
{
public:
    BaseWidgetUtils() = delete;

    using common::ui::BaseWidgetUtils::createLabeledText;
    using common::ui::BaseWidgetUtils::createWrappedLabeledText;

    static QLabel *createWrappedLabel(QWidget *parent, const QString &text, int span);
    // Borderless display text at the top of its cell, filling the row from widthHint.
    static QLineEdit *createLabeledText(QWidget *parent, const QString &text, int span, int widthHint);
    static QPlainTextEdit *createWrappedLabeledText(QWidget *parent, const QString &text, int span, int widthHint);

    static QLabel *createLabelWhiteBackground(QWidget *parent, const QString &text, int span);
    static QLineEdit *createLabeledTextWhiteBackground(QWidget *parent, const QString &text, int span);
    static QLineEdit *createLabeledTextWhiteBackground(QWidget *parent, const QString &text, int span, int widthHint);
    static QGroupBox *createGroupWhiteBackground(QWidget *parent, const QString &text, int span);
    static QWidget *createColumnContainerWhiteBackground(QWidget *parent, int columnCount, int span);

    // Paints the widget's background (and a text's base) white.
    static void paintWhite(QWidget *widget);
};

} // namespace ombrel::valueeditor::dialog::certificate::ui
