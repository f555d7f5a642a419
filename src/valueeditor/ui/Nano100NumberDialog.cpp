#include "valueeditor/ui/Nano100NumberDialog.h"

#include "valueeditor/Nano100Interval.h"
#include "valueeditor/NumberText.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace ombrel::valueeditor::ui {

Nano100NumberDialog::Nano100NumberDialog(QWidget *parent, const QString &valueText)
    : DialogBase(parent)
    , m_longValue(NumberText::toInt64(valueText).value_or(0))
{
    setWindowTitle(QStringLiteral("100-nanosecond Editor"));
    setSizeGripEnabled(true);
    const Nano100Interval::Parts parts = Nano100Interval::split(m_longValue);
    m_days = parts.days;
    m_hours = parts.hours;
    m_minutes = parts.minutes;
    m_seconds = parts.seconds;

    auto *outer = new QVBoxLayout(dialogArea());
    outer->setContentsMargins(0, 0, 0, 0);
    auto *inner = new QWidget(dialogArea());
    auto *grid = new QGridLayout(inner);
    grid->setContentsMargins(15, 10, 15, 10);
    const QStringList captions{QStringLiteral("Days"),   QStringLiteral(":"),       QStringLiteral("Hours"),
                               QStringLiteral(":"),      QStringLiteral("Minutes"), QStringLiteral(":"),
                               QStringLiteral("Seconds")};
    for (int column = 0; column < captions.size(); ++column) {
        auto *caption = new QLabel(captions[column], inner);
        caption->setAlignment(column == 6 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        grid->addWidget(caption, 0, column);
    }
    // The days reach the largest count the directory can hold; the other parts keep the
    // ranges of a clock.
    m_daysSpinner = addSpinner(Nano100Interval::MAX_DAYS, m_days, &m_days);
    m_hoursSpinner = addSpinner(24, m_hours, &m_hours);
    m_minutesSpinner = addSpinner(60, m_minutes, &m_minutes);
    m_secondsSpinner = addSpinner(60, m_seconds, &m_seconds);
    const QList<QSpinBox *> spinners{m_daysSpinner, m_hoursSpinner, m_minutesSpinner, m_secondsSpinner};
    for (int i = 0; i < spinners.size(); ++i) {
        grid->addWidget(spinners[i], 1, i * 2);
        if (i < 3)
            grid->addWidget(new QLabel(QStringLiteral(":"), inner), 1, i * 2 + 1);
    }
    grid->addWidget(new QLabel(QStringLiteral("Preview:"), inner), 3, 0, 1, 7);
    m_previewText = new QLineEdit(inner);
    m_previewText->setObjectName(QStringLiteral("previewText"));
    m_previewText->setReadOnly(true);
    grid->addWidget(m_previewText, 4, 0, 1, 7);
    grid->setRowStretch(5, 1);
    outer->addWidget(inner, 1);
    auto *separator = new QFrame(dialogArea());
    separator->setFrameShape(QFrame::HLine);
    outer->addWidget(separator);
    showPreview();

    // OK is the default button: Return in a field gives the value back, as Return in a cell does.
    createButton(OK, QStringLiteral("OK"), true);
    createButton(CANCEL, QStringLiteral("Cancel"), false);
    resize(267, 253);
}

QSpinBox *Nano100NumberDialog::addSpinner(int maximum, int part, int *field)
{
    auto *spinner = new QSpinBox(this);
    spinner->setRange(0, maximum);
    // A part outside the range shows as the nearest end; the stored part is kept until the
    // user changes this spinner.
    spinner->setValue(part);
    connect(spinner, &QSpinBox::valueChanged, this, [this, field](int value) {
        *field = value;
        convertDDHHMMSS();
        showPreview();
    });
    return spinner;
}

void Nano100NumberDialog::convertDDHHMMSS()
{
    m_longValue = Nano100Interval::join({m_days, m_hours, m_minutes, m_seconds});
}

void Nano100NumberDialog::showPreview() { m_previewText->setText(QString::number(m_longValue)); }

} // namespace ombrel::valueeditor::ui
