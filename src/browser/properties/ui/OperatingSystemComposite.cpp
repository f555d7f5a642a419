/*
 * Shows three operating system attributes in read-only fields. The constructor binds each one with
 * a setter but no getter, so text goes from the rows to the fields and never back.
 */
#include "OperatingSystemComposite.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ombrel::browser::properties::ui {

OperatingSystemComposite::OperatingSystemComposite(PropertyTabContext context, QWidget *parent)
    : PropertiesSuper(std::move(context), parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Entry DN:")), row, 0);
    grid->addWidget(entryDnField(), row++, 1);
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, row++, 0, 1, 2);
    const auto add = [&](const QString &label, const char *name, const char *attribute) {
        QLineEdit *field = textField(QString::fromLatin1(name));
        field->setReadOnly(true);
        grid->addWidget(new QLabel(label), row, 0);
        grid->addWidget(field, row++, 1);
        // The empty getter makes setStringValues skip the binding. The setter needs no check for
        // text being typed, as bindLineEdit has, because the field is read-only.
        bindText(QString::fromLatin1(attribute), {}, [field](const QString &text) { field->setText(text); });
    };
    add(QStringLiteral("Name:"), "nameText", "operatingSystem");
    add(QStringLiteral("Version:"), "versionText", "operatingSystemVersion");
    add(QStringLiteral("Service pack:   "), "servicePackText", "operatingSystemServicePack");
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addStretch(1);

    // The bindings must exist by now: SetValues stores row values in them, and setFieldValues then
    // calls their setters.
    SetValues(m_attributeArray);
    setFieldValues();
}

} // namespace ombrel::browser::properties::ui
