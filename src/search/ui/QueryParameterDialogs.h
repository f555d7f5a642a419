#pragma once

#include "search/QueryParameters.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ombrel::search::ui {

// "Timestamp Select Query": the From and To dates of a catalogue statement, chosen in the
// date picker and written into the statement as generalized time or Active Directory counts.
// The preview holds the statement as it will run; on OK it is handed back as edited.
class FromToQueryDialog : public QDialog
{
    Q_OBJECT
public:
    FromToQueryDialog(QWidget *parent, bool adTimeStamp, bool adFlag, const QString &statement,
                      const QString &toPlaceholder, const QString &fromPlaceholder);

    QString queryPreviewString() const { return m_result; }
    // After a pick in the date picker (or a test): the new date goes into the statement.
    void replaceFrom();
    void replaceTo();

    QLineEdit *fromText() const { return m_fromText; }
    QLineEdit *toText() const { return m_toText; }
    QPlainTextEdit *queryPreviewText() const { return m_preview; }
    QLabel *messageLabel() const { return m_message; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *fromButton() const { return m_fromButton; }
    QPushButton *toButton() const { return m_toButton; }

private:
    QString valueOf(const QDateTime &date) const;
    QString displayOf(const QString &value) const;
    void userDialogChanged();

    bool m_adTimeStamp;
    bool m_adFlag;
    bool m_firstTime = true;
    QString m_queryText;
    QString m_beforeFrom;
    QString m_beforeTo;
    QString m_result;
    QLineEdit *m_fromText = nullptr;
    QLineEdit *m_toText = nullptr;
    QPlainTextEdit *m_preview = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_fromButton = nullptr;
    QPushButton *m_toButton = nullptr;
};

// The attribute of an "is null", "is not null" or log-off catalogue statement: the chosen
// attribute replaces the placeholder and becomes the first column.
class NullValueQueryDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Null, NotNull, LogOff };

    // `attributes`: the schema's attribute names (the log-off mode has its own list).
    NullValueQueryDialog(QWidget *parent, const QString &statement, Mode mode, const QStringList &attributes);

    QString queryText() const { return m_queryText; }
    QComboBox *combo() const { return m_combo; }
    QPlainTextEdit *queryPreviewText() const { return m_preview; }
    QLabel *messageLabel() const { return m_message; }
    QPushButton *okButton() const { return m_ok; }

    static const QStringList logOffAttributes;

private:
    void setQueryPreview();
    void userDialogChanged();

    QueryParameters::Split m_split;
    QString m_queryText;
    bool m_firstTime = true;
    QComboBox *m_combo = nullptr;
    QPlainTextEdit *m_preview = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_ok = nullptr;
};

} // namespace ombrel::search::ui
