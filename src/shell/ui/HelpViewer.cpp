#include "HelpViewer.h"

#include "shell/StaticVersion.h"
#include "util/ui/DesktopOpenerUi.h"
#include "util/ui/TextBrowser.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace ombrel::shell::ui {

namespace {
QPointer<HelpViewer> helpViewerWindow;
} // namespace

HelpViewer::HelpViewer(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("helpViewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(760, 620);
    auto *layout = new QVBoxLayout(this);
    m_browser = new util::ui::TextBrowser;
    m_browser->setObjectName(QStringLiteral("helpBrowser"));
    // Links are chosen here: help pages stay in the window, anything else goes to the desktop.
    m_browser->setOpenLinks(false);
    layout->addWidget(m_browser);
    auto *buttons = new QHBoxLayout;
    m_back = new QPushButton(QStringLiteral("Back"));
    m_back->setObjectName(QStringLiteral("helpBack"));
    m_back->setEnabled(false);
    m_close = new QPushButton(QStringLiteral("Close"));
    m_close->setObjectName(QStringLiteral("helpClose"));
    buttons->addWidget(m_back);
    buttons->addStretch();
    buttons->addWidget(m_close);
    layout->addLayout(buttons);

    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpViewer::followLink);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QPushButton::setEnabled);
    connect(m_back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);

    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Help") : title);
    });
}

void HelpViewer::keyPressEvent(QKeyEvent *event)
{
    // The page and the buttons leave Escape to their window, as a dialog's do.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

HelpViewer *HelpViewer::current()
{
    return helpViewerWindow;
}

QUrl HelpViewer::page() const
{
    return m_browser->source();
}

bool HelpViewer::isHelpPage(const QUrl &url)
{
    if (!url.isLocalFile())
        return false;
    const QString root = QDir(StaticVersion::helpFolder()).canonicalPath();
    const QString path = QFileInfo(url.toLocalFile()).canonicalFilePath();
    return !root.isEmpty() && !path.isEmpty() && path.startsWith(root + QLatin1Char('/'));
}

void HelpViewer::followLink(const QUrl &link)
{
    const QUrl target = m_browser->source().resolved(link);
    if (isHelpPage(target)) {
        m_browser->setSource(target);
        return;
    }
    const bool local = target.isLocalFile();
    util::ui::DesktopOpenerUi::open(this, target, local ? util::DesktopOpener::Target::File
                                                        : util::DesktopOpener::Target::WebPage);
}

HelpViewer *HelpViewer::showPage(const QUrl &page, QWidget *asking)
{
    if (!isHelpPage(page))
        return nullptr;
    QWidget *owner = asking ? asking->window() : nullptr;
    if (!helpViewerWindow) {
        helpViewerWindow = new HelpViewer(owner);
        // A window of its own is not placed by Qt as a dialog is: it opens centred over the
        // asking window (or the screen), not where the window system puts new windows.
        const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        const QRect over = owner ? owner->frameGeometry() : (screen ? screen->availableGeometry() : QRect());
        if (over.isValid())
            helpViewerWindow->move(over.center() - helpViewerWindow->rect().center());
    } else if (helpViewerWindow->parentWidget() != owner && owner != helpViewerWindow) {
        // The window belongs to the asking window: a modal dialog blocks every window but its own.
        const QRect place = helpViewerWindow->geometry();
        helpViewerWindow->setParent(owner, Qt::Window);
        helpViewerWindow->setGeometry(place);
    }
    HelpViewer *viewer = helpViewerWindow;
    if (viewer->m_browser->source() == page)
        viewer->m_browser->reload();
    else
        viewer->m_browser->setSource(page);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return viewer;
}

} // namespace ombrel::shell::ui
