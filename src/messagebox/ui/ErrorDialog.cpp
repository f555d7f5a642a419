#include "ErrorDialog.h"

#include "DialogAnswer.h"

#include "util/ui/TitleFit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

namespace ombrel::messagebox::ui {

namespace {

QString orNull(const std::optional<QString> &text)
{
    return text ? *text : QStringLiteral("null");
}

// The text shown: the message, then "Reason:" and the status's message below it; a reason the
// message says already (a server that sent no text of its own leaves only the result code's
// name, which the message starts with) is not said twice.
std::optional<QString> shownMessage(const std::optional<QString> &message, const Status &status)
{
    if (!message)
        return status.getMessage();
    const std::optional<QString> reason = status.getMessage();
    if (reason && !reason->trimmed().isEmpty() && message->contains(reason->trimmed()))
        return *message;
    return *message + QStringLiteral("\n\nReason:\n") + orNull(reason);
}

QString indent(int nesting)
{
    return ErrorDialog::NESTING_INDENT.repeated(nesting);
}

// Lays the details out at the list's own width, so that a long line (a server's message, a
// file name) wraps instead of needing a horizontal scroll bar.
class WrappingDelegate : public QStyledItemDelegate
{
public:
    explicit WrappingDelegate(QListWidget *list)
        : QStyledItemDelegate(list), m_list(list)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem wrapped(option);
        wrapped.features |= QStyleOptionViewItem::WrapText;
        wrapped.rect.setWidth(m_list->viewport()->width());
        return QStyledItemDelegate::sizeHint(wrapped, index);
    }

private:
    QListWidget *m_list;
};

} // namespace

ErrorDialog::ErrorDialog(QWidget *parent, const std::optional<QString> &title,
                         const std::optional<QString> &message, const Status &status, int displayMask)
    : DialogBase(parent)
    , m_message(shownMessage(message, status))
    , m_status(status)
    , m_displayMask(displayMask)
{
    setWindowTitle(title.value_or(QStringLiteral("Problem Occurred")));
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
}

int ErrorDialog::openError(QWidget *parent, const std::optional<QString> &title,
                           const std::optional<QString> &message, const Status &status, int displayMask)
{
    // On the heap and watched: a parent that deletes itself while the box is open (a progress
    // window whose job ended) deletes the box with it, which a box on the stack would not survive.
    const QPointer<ErrorDialog> dialog(new ErrorDialog(parent, title, message, status, displayMask));
    const int code = execForAnswer(*dialog);
    delete dialog.data();
    return code;
}

bool ErrorDialog::shouldDisplay(const Status &status, int mask)
{
    const QList<Status> &children = status.getChildren();
    if (children.isEmpty())
        return status.matches(mask);
    for (const Status &child : children) {
        if (child.matches(mask))
            return true;
    }
    return false;
}

int ErrorDialog::exec()
{
    if (!shouldDisplay(m_status, m_displayMask)) {
        setReturnCode(OK);
        return OK;
    }
    create();
    return DialogBase::exec();
}

void ErrorDialog::create()
{
    if (m_created)
        return;
    m_created = true;

    m_grid = new QGridLayout(dialogArea());
    QStyle::StandardPixmap pixmap = QStyle::SP_MessageBoxCritical;
    if (m_status.getSeverity() == Status::WARNING)
        pixmap = QStyle::SP_MessageBoxWarning;
    else if (m_status.getSeverity() == Status::INFO)
        pixmap = QStyle::SP_MessageBoxInformation;
    auto *icon = new QLabel(dialogArea());
    icon->setObjectName(QStringLiteral("icon"));
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(pixmap, nullptr, this).pixmap(size, size));
    icon->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_grid->addWidget(icon, 0, 0);
    auto *message = new QLabel(m_message.value_or(QString()), dialogArea());
    message->setObjectName(QStringLiteral("message"));
    message->setWordWrap(true);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_grid->addWidget(message, 0, 1);
    // The empty area below the message keeps the window compact.
    m_grid->addWidget(new QLabel(dialogArea()), 1, 0, 1, 2);
    m_grid->setColumnStretch(1, 1);

    createButtonsForButtonBar();

    // A short message makes a narrow box, and the window manager cuts a longer title to fit it
    // ("Error occur… d operation"): the box is made wide enough for its title.
    setMinimumWidth(std::max(minimumWidth(), util::ui::widthForTitle(this, windowTitle())));
}

void ErrorDialog::createButtonsForButtonBar()
{
    createButton(OK, QStringLiteral("OK"), true);
    if (shouldShowDetailsButton())
        createButton(DETAILS, QStringLiteral("&Details >>"), false);
}

bool ErrorDialog::shouldShowDetailsButton() const
{
    return m_status.isMultiStatus() || m_status.getException().has_value();
}

void ErrorDialog::buttonPressed(int id)
{
    if (id == DETAILS)
        toggleDetailsArea();
    else if (id == OK || id == CANCEL)
        done(id);
}

void ErrorDialog::toggleDetailsArea()
{
    const QSize windowSize = size();
    layout()->activate();
    const QSize oldHint = sizeHint();
    if (m_list) {
        delete m_list;
        m_list = nullptr;
        if (QPushButton *details = getButton(DETAILS))
            details->setText(QStringLiteral("&Details >>"));
    } else {
        createDropDownList();
        if (QPushButton *details = getButton(DETAILS))
            details->setText(QStringLiteral("<< &Details"));
    }
    dialogArea()->layout()->activate();
    layout()->activate();
    const QSize newHint = sizeHint();
    resize(windowSize.width(), windowSize.height() + (newHint.height() - oldHint.height()));
}

void ErrorDialog::createDropDownList()
{
    m_list = new QListWidget(dialogArea());
    m_list->setObjectName(QStringLiteral("details"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Lines wrap at the list's width, which is the box's: nothing hides to the right.
    m_list->setWordWrap(true);
    m_list->setTextElideMode(Qt::ElideNone);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setItemDelegate(new WrappingDelegate(m_list));
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    populateList(m_list, m_status, 0, shouldIncludeTopLevelErrorInDetails);
    const int rowHeight = m_list->count() > 0 ? m_list->sizeHintForRow(0) : m_list->fontMetrics().height();
    m_list->setMinimumHeight(rowHeight * LIST_ITEM_COUNT + 2 * m_list->frameWidth());
    m_list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_list->setFont(font());
    auto *copy = new QAction(QStringLiteral("&Copy"), m_list);
    connect(copy, &QAction::triggered, this, &ErrorDialog::copyToClipboard);
    m_list->addAction(copy);
    m_list->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_grid->addWidget(m_list, 2, 0, 1, 2);
    m_list->show();
}

void ErrorDialog::populateList(QListWidget *list, const Status &status, int nesting, bool includeStatus)
{
    if (!status.matches(m_displayMask))
        return;
    const std::optional<Status::Exception> &exception = status.getException();
    bool incrementNesting = false;
    if (includeStatus) {
        list->addItem(indent(nesting) + orNull(status.getMessage()));
        incrementNesting = true;
    }
    if (exception && !exception->status) {
        list->addItem(indent(nesting) + exception->localizedMessage.value_or(exception->text));
        incrementNesting = true;
    }
    if (incrementNesting)
        ++nesting;
    if (exception && exception->status) {
        const std::optional<QString> inner = exception->status->getMessage();
        if (!m_message || !inner || !m_message->contains(*inner))
            populateList(list, *exception->status, nesting, true);
    }
    for (const Status &child : status.getChildren())
        populateList(list, child, nesting, true);
}

void ErrorDialog::populateCopyBuffer(const Status &status, QString &buffer, int nesting) const
{
    if (!status.matches(m_displayMask))
        return;
    buffer += indent(nesting) + orNull(status.getMessage()) + QLatin1Char('\n');
    const std::optional<Status::Exception> &exception = status.getException();
    if (exception && exception->status)
        populateCopyBuffer(*exception->status, buffer, nesting + 1);
    else if (exception)
        buffer += indent(nesting) + exception->localizedMessage.value_or(exception->text) + QLatin1Char('\n');
    for (const Status &child : status.getChildren())
        populateCopyBuffer(child, buffer, nesting + 1);
}

QString ErrorDialog::copyText() const
{
    QString buffer;
    populateCopyBuffer(m_status, buffer, 0);
    return buffer;
}

void ErrorDialog::copyToClipboard()
{
    QApplication::clipboard()->setText(copyText());
}

} // namespace ombrel::messagebox::ui
