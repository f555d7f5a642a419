#pragma once

#include "browser/OmbrelAttribute.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <array>
#include <memory>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::editors::newentry::ui {

// The sample windows of the new-entry wizard's pages, which nothing in the program opens:
// UserName (a working sample of the distinguished-name page: parent with Browse, RDN rows to
// add and remove, the several-entries row) and four fixed layouts (CustomUser0 to
// CustomUser3: a kind page, an object-class page and two attribute pages) whose controls do
// nothing. Each is a modal "New Entry" window of 502 x 522 closed with its close box.
class NewEntrySampleWindow : public QWidget
{
    Q_OBJECT
public:
    enum class Sample { UserName, CustomUser0, CustomUser1, CustomUser2, CustomUser3 };
    static constexpr int maxRows = 10;

    NewEntrySampleWindow(QWidget *parent, Sample sample, std::shared_ptr<browser::OmbrelBrowser> browser,
                         QList<browser::OmbrelAttribute> attributeArray, const QString &currentDn);

    Sample sample() const { return m_sample; }
    QLabel *headingLabel() const { return m_heading; }
    QLabel *messageLabel() const { return m_message; }
    // UserName only.
    int rowCount() const { return m_count; }
    QLabel *addLink(int row) const { return m_addLink.at(row); }
    QLabel *removeLink(int row) const { return m_removeLink.at(row); }
    QLabel *multipleLink() const { return m_multipleLink; }
    bool multipleShown() const { return m_showMultiple; }
    void createRDNRows();
    void removeRDNRows();
    void showMultiple();
    void disposeMultiple();

private:
    void buildUserName(QWidget *content);
    void buildClassLists(QWidget *content, bool withRadios);
    void buildTables(QWidget *content, bool two);
    void showHideAddRemoveLinks();

    Sample m_sample;
    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    QList<browser::OmbrelAttribute> m_attributeArray;
    QString m_currentDn;
    QLabel *m_heading = nullptr;
    QLabel *m_message = nullptr;
    QGridLayout *m_grid = nullptr;
    QWidget *m_composite_4 = nullptr;
    QComboBox *m_parentCombo = nullptr;
    int m_count = 0;
    std::array<QList<QWidget *>, maxRows> m_rows{};
    std::array<QLabel *, maxRows> m_addLink{};
    std::array<QLabel *, maxRows> m_removeLink{};
    QList<QWidget *> m_previewRow;
    QList<QWidget *> m_multipleRow;
    QLabel *m_multipleLink = nullptr;
    bool m_showMultiple = false;
};

// Developer entries: each opens its window on the browser in front and returns when it has
// been closed. The arguments may name the current DN.
int runNewEntry1Sample(const QStringList &args);
int runUserNameSample(const QStringList &args);
int runCustomUser0Sample(const QStringList &args);
int runCustomUser1Sample(const QStringList &args);
int runCustomUser2Sample(const QStringList &args);
int runCustomUser3Sample(const QStringList &args);

} // namespace ombrel::editors::newentry::ui
