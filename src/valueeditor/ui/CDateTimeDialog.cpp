#include "valueeditor/ui/CDateTimeDialog.h"

#include "util/ui/SWTResourceManager.h"

#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QStyle>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ombrel::valueeditor::ui {

namespace {

// The value the picker holds for "no date"; it shows as an empty field.
const QDateTime &noDate()
{
    static const QDateTime value(QDate(100, 1, 1), QTime(0, 0), Qt::LocalTime);
    return value;
}

} // namespace

CDateTimeDialog::CDateTimeDialog(QWidget *parent, const std::optional<QDateTime> &date, bool adTime)
    : CDateTimeDialog(parent, date, adTime, false)
{ }

CDateTimeDialog::CDateTimeDialog(QWidget *parent, const std::optional<QDateTime> &date, bool adTime, bool unixTime)
    : DialogBase(parent)
    , m_cdt(new QDateTimeEdit(dialogArea()))
    , m_date(date && date->isValid() ? date : std::nullopt)
    , m_adTime(adTime)
    , m_unixTime(unixTime)
{
    setWindowTitle(m_unixTime ? QStringLiteral("Unix Date Time Editor - Local Time Zone")
                   : m_adTime ? QStringLiteral("AD Time Editor - Local Time Zone")
                              : QStringLiteral("Generalized Date Time Editor - Local Time Zone"));
    setWindowIcon(
        util::ui::SWTResourceManager::getImage(QString(), QStringLiteral("images/GeneralizedTimeEditor_16x16.gif")));
    setSizeGripEnabled(true);

    auto *layout = new QVBoxLayout(dialogArea());
    dialogArea()->setMinimumWidth(350);
    m_cdt->setObjectName(QStringLiteral("cdt"));
    m_cdt->setCalendarPopup(true);
    m_cdt->setTimeSpec(Qt::LocalTime);
    m_cdt->setDisplayFormat(QStringLiteral("MMMM d, yyyy h:mm:ss AP"));
    m_cdt->setMinimumDateTime(noDate());
    m_cdt->setSpecialValueText(QStringLiteral(" "));
    if (m_date)
        m_cdt->setDateTime(m_date->toLocalTime());
    else
        m_cdt->setDateTime(noDate());
    layout->addWidget(m_cdt);
    connect(m_cdt, &QDateTimeEdit::dateTimeChanged, this, [this] { m_changed = true; });

    // OK is the default button: Return in a field gives the value back, as Return in a cell does.
    createButton(OK, QStringLiteral("OK"), true);
    createButton(CANCEL, QStringLiteral("Cancel"), false);
    // The title is longer than the fields need: the window is wide enough to show it whole
    // in the frame's title bar (set in a bold font by most window managers), beside the
    // window's icon and its three buttons.
    QFont titleFont = font();
    titleFont.setBold(true);
    const int titleBar = std::max(style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this),
                                  QFontMetrics(titleFont).height());
    setMinimumWidth(QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + 4 * titleBar);
}

std::optional<QDateTime> CDateTimeDialog::getCdtDateTime() const
{
    if (!m_changed)
        return m_date;
    if (m_cdt->dateTime() == noDate())
        return std::nullopt;
    return m_cdt->dateTime();
}

QString CDateTimeDialog::getCdtText() const { return m_cdt->text(); }

} // namespace ombrel::valueeditor::ui
