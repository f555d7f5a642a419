#include "ReconnectDialog.h"

#include <QEventLoop>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QStyle>

namespace ombrel::messagebox::ui {

ReconnectDialog::ReconnectDialog(QWidget *parent, std::function<void()> reconnect)
    : DialogBase(parent)
    , m_reconnect(std::move(reconnect))
{
    setWindowTitle(QStringLiteral("Connect Error"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);
    setWindowModality(Qt::NonModal);

    auto *grid = new QGridLayout(dialogArea());
    grid->setContentsMargins(5, 5, 5, 5);
    grid->setSpacing(5);
    auto *icon = new QLabel();
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(size, size));
    grid->addWidget(icon, 0, 0, Qt::AlignTop);
    auto *text = new QLabel(QStringLiteral("Connect Error \nThe server closed the connection."));
    text->setObjectName(QStringLiteral("message"));
    grid->addWidget(text, 0, 1);
    grid->setColumnStretch(1, 1);

    createButton(OK, QStringLiteral("Reconnect"), true);
    createButton(CANCEL, QStringLiteral("Close"), false);
    resize(458, 190);
}

int ReconnectDialog::exec()
{
    // Not modal, yet the caller waits: a local event loop runs until the window closes.
    // A parent that deletes itself meanwhile takes the window with it: the loop ends then too.
    QEventLoop loop;
    const QPointer<ReconnectDialog> self(this);
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    setReturnCode(CANCEL);
    show();
    loop.exec(QEventLoop::DialogExec);
    return self ? getReturnCode() : CANCEL;
}

void ReconnectDialog::buttonPressed(int id)
{
    if (id == OK) {
        if (m_reconnect)
            m_reconnect();
        done(OK);
    } else if (id == CANCEL) {
        done(CANCEL);
    }
}

} // namespace ombrel::messagebox::ui
