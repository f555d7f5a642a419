#include "WelcomeTab.h"

#include "CommandRegistry.h"
#include "OmbrelMainAppWindow.h"

#include "preferences/Preferences.h"
#include "shell/OmbrelMainApp.h"
#include "shell/StaticVersion.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/ui/SWTResourceManager.h"
#include "util/ui/LinkLabel.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ombrel::shell::ui {

using util::ui::SWTResourceManager;

namespace {

const QString welcomeTabAnchor = QStringLiteral("ombrel::shell::OmbrelMainApp");

QLabel *imageLabel(const QString &path)
{
    auto *l = new QLabel;
    l->setPixmap(SWTResourceManager::getImage(welcomeTabAnchor, path));
    return l;
}

// A label that reports a double click (the hidden configure icons of the test rows).
class DoubleClickLabel : public QLabel
{
public:
    std::function<void()> onDoubleClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent *) override
    {
        if (onDoubleClick)
            onDoubleClick();
    }
};

} // namespace

QString WelcomeTab::testConnection1Text(const QString &host, const QString &port)
{
    return QStringLiteral("Test Connection to Velmiron test server (") + host + QLatin1Char(':') + port
           + QLatin1Char(')');
}

QString WelcomeTab::testConnection2Text(const QString &host, const QString &port)
{
    return QStringLiteral("Test SSL Connection to Velmiron test server (") + host + QLatin1Char(':') + port
           + QLatin1Char(')');
}

void WelcomeTab::runOrSignal(const QString &command, void (WelcomeTab::*signal)())
{
    if (OmbrelMainAppWindow *window = OmbrelMainAppWindow::instance();
        window && runRegisteredCommand(command, *window))
        return;
    Q_EMIT(this->*signal)();
}

QLabel *WelcomeTab::link(const QString &text, const QString &dataKey, std::function<void()> action)
{
    QLabel *l = util::ui::makeLinkLabel(text, std::move(action));
    l->setObjectName(dataKey.isEmpty() ? text : dataKey);
    l->setProperty("linkText", text);
    return l;
}

WelcomeTab::WelcomeTab(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("welcomeTab"));
    // The tab folder is as tall as its tallest page, hidden ones included: the Welcome page's
    // height must not set the main window's minimum (on a small screen its lower part is cut
    // instead of the window's status bar falling off the screen).
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    // The page scrolls where its place is shorter than its lines (a connection's tab with the
    // Messages pane open): a layout squeezed below its lines' heights would draw each link over
    // the description below it.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("welcomeScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("welcomePage"));
    page->setAutoFillBackground(true);
    page->setPalette(pal);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    auto *column = new QVBoxLayout(page);
    column->setSpacing(0);

    // Header: version and release date.
    m_header = new QFrame;
    static_cast<QFrame *>(m_header)->setFrameShape(QFrame::Box);
    m_header->setAutoFillBackground(true);
    auto *header = new QHBoxLayout(m_header);
    header->addWidget(new QLabel(QStringLiteral("Version: ")));
    auto *version = new QLineEdit(StaticVersion::versionNumber);
    version->setObjectName(QStringLiteral("versionText"));
    version->setReadOnly(true);
    version->setFrame(false);
    version->setMaximumWidth(60);
    header->addWidget(version);
    header->addSpacing(20);
    header->addWidget(new QLabel(QStringLiteral("Release Date:")));
    auto *date = new QLineEdit(StaticVersion::versionDate);
    date->setObjectName(QStringLiteral("releaseDateText"));
    date->setReadOnly(true);
    date->setFrame(false);
    date->setMaximumWidth(140);
    header->addWidget(date);
    header->addStretch();
    column->addWidget(m_header);
    column->addSpacing(10);

    // The maker's pages and the options.
    auto *links = new QHBoxLayout;
    const auto addPageLink = [&](const QString &image, const QString &text, void (WelcomeTab::*signal)()) {
        links->addWidget(imageLabel(image));
        QLabel *l = link(text, QString(), [this, signal] { Q_EMIT(this->*signal)(); });
        links->addWidget(l);
        links->addSpacing(16);
    };
    addPageLink(QStringLiteral("images/GoHome_16x16.gif"), QStringLiteral("Product Home"),
                &WelcomeTab::productHomeRequested);
    addPageLink(QStringLiteral("images/GetSupport_16x16.gif"), QStringLiteral("Get Support"),
                &WelcomeTab::supportRequested);
    addPageLink(QStringLiteral("images/OnlineHelp_16x16.gif"), QStringLiteral("Online Help"),
                &WelcomeTab::onlineHelpRequested);
    addPageLink(QStringLiteral("images/Options_16x16.gif"), QStringLiteral("Options"), &WelcomeTab::optionsRequested);
    links->addStretch();
    column->addLayout(links);
    column->addSpacing(10);

    auto *banner = imageLabel(QStringLiteral("images/OmbrelAdminReportsBanner.png"));
    banner->setObjectName(QStringLiteral("banner"));
    column->addWidget(banner);
    column->addSpacing(6);

    auto *dontShow = new QCheckBox(QStringLiteral("Don't show this next time"));
    dontShow->setObjectName(QStringLiteral("dontShowCheckBox"));
    dontShow->setToolTip(QStringLiteral("You can always open this screen from the menu Help --> Welcome "));
    connect(dontShow, &QCheckBox::toggled, this, [] {
        // Any click turns the Welcome start page off; the settings reach the file with the
        // store's next save.
        preferences::Preferences &p = singletons::ReadWriteFileSingleton::preferences();
        p.showWelcomeScreen = false;
        if (p.showNothing)
            return;
        if (!p.showNewConnectionWizard)
            p.showConnectionDialog = true;
    });
    column->addWidget(dontShow);
    column->addSpacing(12);

    // Starting points.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    int row = 0;
    const auto addStart = [&](QLabel *l, const QStringList &descriptions, QWidget *configure = nullptr,
                              const QString &descriptionKey = QString()) {
        grid->addWidget(imageLabel(QStringLiteral("images/ButtonArrow_14x14.gif")), row, 0);
        auto *titleRow = new QHBoxLayout;
        titleRow->addWidget(l);
        if (configure)
            titleRow->addWidget(configure);
        titleRow->addStretch();
        grid->addLayout(titleRow, row++, 1);
        bool first = true;
        for (const QString &d : descriptions) {
            auto *text = new QLabel(d);
            if (first && !descriptionKey.isEmpty())
                text->setObjectName(descriptionKey);
            first = false;
            grid->addWidget(text, row++, 1);
        }
        grid->setRowMinimumHeight(row++, 10);
    };
    QLabel *create = link(QStringLiteral("Create a new Connection"), QString(), [this] {
        runOrSignal(QStringLiteral("newConnectionAction"), &WelcomeTab::newConnectionRequested);
    });
    addStart(create, {QStringLiteral("Run a wizard for creating a new connection")});
    QLabel *open = link(QStringLiteral("Open an existing connection"), QString(), [this] {
        runOrSignal(QStringLiteral("openConnectionAction"), &WelcomeTab::openConnectionRequested);
    });
    addStart(open, {QStringLiteral("Invokes a dialog for opening existing connection")});
    // The directory-integration layer finds the logged-on domain on every platform.
    {
        QLabel *domain = link(QStringLiteral("Connect to Active Directory® or Domain Directory"), QString(), [this] {
            QMetaObject::invokeMethod(
                this, [this] { runOrSignal(QStringLiteral("connectToDomainAction"), &WelcomeTab::connectToDomainRequested); },
                Qt::QueuedConnection);
        });
        addStart(domain, {QStringLiteral("Invokes a dialog for opening Active Directory® or domain SSL or Non-SSL connection"),
                          QStringLiteral("This computer must be connected to a domain in order to use this option"),
                          QStringLiteral("This option auto fills all connection parameters")});
    }

    const auto configureIcon = [this] {
        auto *icon = new DoubleClickLabel;
        icon->setPixmap(SWTResourceManager::getImage(welcomeTabAnchor, QStringLiteral("images/Configure_16x16.gif")));
        icon->setToolTip(QStringLiteral("Double click here to configure the test connection"));
        icon->onDoubleClick = [this] { Q_EMIT configureTestServerRequested(); };
        icon->hide();
        return icon;
    };
    m_testLink1 = link(QString(), QStringLiteral("testConnection1Link"), [this] { Q_EMIT testConnectionRequested(false); });
    addStart(m_testLink1, {QString(), QStringLiteral("Requires internet connection")}, configureIcon(),
             QStringLiteral("runAWizardText_6"));
    m_testLink2 = link(QString(), QStringLiteral("testConnection2Link"), [this] { Q_EMIT testConnectionRequested(true); });
    addStart(m_testLink2, {QString(), QStringLiteral("Requires internet connection")}, configureIcon(),
             QStringLiteral("runAWizardText_8"));
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    column->addStretch();
    scroll->setWidget(page);
    // The descriptions are the tab's children once the grid is in the tab's layout.
    m_testText1 = findChild<QLabel *>(QStringLiteral("runAWizardText_6"));
    m_testText2 = findChild<QLabel *>(QStringLiteral("runAWizardText_8"));
    showTestServers();
}

void WelcomeTab::showTestServers()
{
    if (!m_testLink1 || !m_testLink2 || !m_testText1 || !m_testText2)
        return;
    const preferences::Preferences &p = singletons::ReadWriteFileSingleton::preferences();
    const QString link1 = testConnection1Text(p.testServer1HostName, p.testServer1Port);
    const QString link2 = testConnection2Text(p.testServer2HostName, p.testServer2Port);
    if (m_testLink1->property("linkText").toString() != link1) {
        util::ui::setLinkText(m_testLink1, link1);
        m_testLink1->setProperty("linkText", link1);
    }
    if (m_testLink2->property("linkText").toString() != link2) {
        util::ui::setLinkText(m_testLink2, link2);
        m_testLink2->setProperty("linkText", link2);
    }
    m_testText1->setText(QStringLiteral("Creates a non-ssl connection to ") + p.testServer1HostName
                         + QStringLiteral(" , if the server is available."));
    m_testText2->setText(QStringLiteral("Creates a SSL connection to ") + p.testServer2HostName
                         + QStringLiteral(" server, if the server is available."));
}

void WelcomeTab::changeEvent(QEvent *event)
{
    // The settings are changed in windows of their own (Options > Preferences): when the user
    // comes back to this window, the test-server rows name what a click connects to.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        showTestServers();
    QWidget::changeEvent(event);
}

void WelcomeTab::showEvent(QShowEvent *event)
{
    showTestServers();
    QWidget::showEvent(event);
}

void WelcomeTab::resizeEvent(QResizeEvent *event)
{
    // The header's background: white at the left to RGB 234, 236, 233 at the right.
    QPalette pal = m_header->palette();
    QLinearGradient gradient(0, 0, qMax(1, m_header->width()), 0);
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, SWTResourceManager::getColor(234, 236, 233));
    pal.setBrush(QPalette::Window, gradient);
    m_header->setPalette(pal);
    QWidget::resizeEvent(event);
}

} // namespace ombrel::shell::ui
