#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

class QPushButton;
class QTextBrowser;

namespace ombrel::shell::ui {

// The program's own window for its help pages: the help lies beside the program as local HTML,
// so it is shown here rather than handed to a desktop program that a server or a fresh install
// may not have. One window serves every Help button, link and key; a new page replaces the one
// shown and Back returns to the pages before. Links to other help pages are followed in the
// window; a link that leaves the help (a web address, another file) goes to the desktop's
// opener, which says in a box when it cannot open it. The window's title is the page's title;
// Escape closes the window, as Close does.
class HelpViewer : public QWidget
{
    Q_OBJECT
public:
    // Shows the page in the help window, made a window of the asking window (so that a modal
    // dialog's Help can be read while the dialog is open) and brought to the front. A page
    // outside the help folder is not shown: null, and no window opens or changes.
    static HelpViewer *showPage(const QUrl &page, QWidget *asking);
    // The window while it exists, else null.
    static HelpViewer *current();

    QTextBrowser *browser() const { return m_browser; }
    QPushButton *backButton() const { return m_back; }
    QPushButton *closeButton() const { return m_close; }
    QUrl page() const;

    // Whether the URL names a file inside the help folder once "..", "." and symbolic links are
    // resolved: the window shows these alone, so a page name cannot reach other files.
    static bool isHelpPage(const QUrl &url);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    explicit HelpViewer(QWidget *parent);
    void followLink(const QUrl &link);

    QTextBrowser *m_browser = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_close = nullptr;
};

} // namespace ombrel::shell::ui
