#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::browser::operationalattributes::ui {

// "Select Operational Attributes to Display": chooses, for one connection, the operational
// attributes the browser tab requests with every entry, and whether chosen attributes an
// entry lacks are still listed. OK stores both lists in the settings object in memory (the
// file gets them with the store's next save); the check box is stored as soon as it changes.
class OperationalAttributesDialog : public QDialog
{
    Q_OBJECT
public:
    static inline const QString filterHint = QStringLiteral("--Type Here to filter the list---");

    OperationalAttributesDialog(std::shared_ptr<OmbrelBrowser> browser, QWidget *parent = nullptr);

    // The arrays behind the two lists (unfiltered).
    QStringList leftArray() const { return m_left; }
    QStringList rightArray() const { return m_right; }
    // The names each list shows now (filtered).
    QStringList shownLeft() const;
    QStringList shownRight() const;

    QRadioButton *filteredButton() const { return btnSelectOperationalAttributes; }
    QRadioButton *allAvailableButton() const { return btnAllAvailableAttributes; }
    QLineEdit *leftFilter() const { return leftFilterText; }
    QLineEdit *rightFilter() const { return rightFilterText; }
    QListWidget *leftList() const { return leftListViewer; }
    QListWidget *rightList() const { return rightListViewer; }
    QCheckBox *regardlessOfValueBox() const { return btnDisplayalloperationattbutton; }
    QPlainTextEdit *freeEntryField() const { return txtpleaseEnterOne; }
    // The hint about "+", shown only for directories that are not Active Directory, AD LDS
    // or a Red Hat directory.
    QLabel *plusSignHint() const { return m_plusHint; }

    // ">>" and "<<": the selected names move to the end of the other array.
    void moveRight();
    void moveLeft();
    // "Add To Selected List".
    void addFreeEntry();

    void accept() override;

private:
    void buildTitleArea(QVBoxLayout *layout);
    void refreshLists();
    void fillList(QListWidget *list, const QStringList &names, const QString &filter);
    void setLeftFromSource(bool allAvailable);

    std::shared_ptr<OmbrelBrowser> m_browser;
    QString m_connectionName;
    QStringList m_left;
    QStringList m_right;
    QString leftFilterString;
    QString rightFilterString;
    QLineEdit *leftFilterText = nullptr;
    QLineEdit *rightFilterText = nullptr;
    QListWidget *leftListViewer = nullptr;
    QListWidget *rightListViewer = nullptr;
    QRadioButton *btnSelectOperationalAttributes = nullptr;
    QRadioButton *btnAllAvailableAttributes = nullptr;
    QCheckBox *btnDisplayalloperationattbutton = nullptr;
    QPlainTextEdit *txtpleaseEnterOne = nullptr;
    QLabel *lblPleaseEnterOne = nullptr;
    QLabel *m_plusHint = nullptr;
};

} // namespace ombrel::browser::operationalattributes::ui
