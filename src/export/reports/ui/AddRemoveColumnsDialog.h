#pragma once

#include "util/dos/SQLQueryDO.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace ombrel::export_::reports::ui {

// "Add/Remove Attributes to Display": which attributes a report shows as columns, kept per
// connection and report (the report's tab name) in the settings store. Three modes: every
// available attribute, only attributes with values, or the list picked on the right. Moves,
// filtering and Reset change only the lists on screen; OK stores the chosen mode (and, for
// the picked list, every item of the right list, whatever a filter hides) and sets isdirty
// when the report's columns change, so the caller runs the report again. Closes with 0 for
// OK and 1 for Cancel or the close box.
class AddRemoveColumnsDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int OK = 0;
    static constexpr int CANCEL = 1;
    static constexpr int RESET = 9;
    static constexpr int initialWidth = 594;
    static constexpr int initialHeight = 600;
    static inline const QString availableHint = QStringLiteral("--Type here to filter available attributes--");
    static inline const QString selectedHint = QStringLiteral("--Type here to filter selected attributes--");

    // What the dialog works on: the connection whose settings hold the choice and the
    // attribute names of its schema.
    struct Source
    {
        QString connectionName;
        QStringList schemaAttributes;
    };
    // The connection tab in front and its schema.
    static Source currentSource();

    AddRemoveColumnsDialog(QWidget *parent, const util::dos::SQLQueryDO &report, Source source = currentSource());
    ~AddRemoveColumnsDialog() override;

    bool isdirty() const { return m_isdirty; }

    // An item stays when its lower-case or its upper-case form begins with the text exactly
    // as typed.
    static bool keeps(const QString &item, const QString &typed);

    QRadioButton *showAllAvailableButton() const { return m_showAll; }
    QRadioButton *showAttributesWithButton() const { return m_withValues; }
    QRadioButton *selectFromTheButton() const { return m_select; }
    QListWidget *availableAttributesList() const { return m_available; }
    QListWidget *selectedAttributesList() const { return m_selected; }
    QLabel *availableAttributesLabel() const { return m_availableLabel; }
    QLabel *selectedAttributesLabel() const { return m_selectedLabel; }
    QLineEdit *typeHereToText() const { return m_availableFilter; }
    QLineEdit *typeHereToText_1() const { return m_selectedFilter; }
    QPushButton *moveRightButton() const { return m_right; }
    QPushButton *moveLeftButton() const { return m_left; }
    QPushButton *resetButton() const { return m_reset; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    // Every item of the right list, also those the filter hides.
    QStringList selectedColumns() const { return m_selectedAll; }

    void moveRight();
    void moveLeft();
    void reject() override;

private:
    void initialize();
    void initializeLists();
    void showLists();
    void updateListLabels();
    void enableDisableLists(bool enabled);
    void okPressed();
    void resetPressed();
    QString typed(const QLineEdit *box, const QString &hint) const;

    util::dos::SQLQueryDO m_report;
    Source m_source;
    bool m_isdirty = false;
    QStringList m_availableAll;
    QStringList m_selectedAll;
    QRadioButton *m_showAll = nullptr;
    QRadioButton *m_withValues = nullptr;
    QRadioButton *m_select = nullptr;
    QListWidget *m_available = nullptr;
    QListWidget *m_selected = nullptr;
    QLabel *m_availableLabel = nullptr;
    QLabel *m_selectedLabel = nullptr;
    QLineEdit *m_availableFilter = nullptr;
    QLineEdit *m_selectedFilter = nullptr;
    QPushButton *m_right = nullptr;
    QPushButton *m_left = nullptr;
    QPushButton *m_reset = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace ombrel::export_::reports::ui
