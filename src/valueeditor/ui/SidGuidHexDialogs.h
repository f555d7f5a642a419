#pragma once

#include "valueeditor/ui/HexDialog.h"

class QLineEdit;

namespace ombrel::valueeditor::ui {

// "SID Dialog": the hex dump of a SID value with its text form in "SDDL:" (display only).
class SidHexDialog : public HexDialog
{
    Q_OBJECT

public:
    static inline const QString DIALOG_TITLE = QStringLiteral("SID Dialog");
    SidHexDialog(QWidget *parent, const std::optional<QByteArray> &data);
    QLineEdit *text() const { return m_text; }
    void setDataValues(const std::optional<QByteArray> &data) override;

private:
    QLineEdit *m_text;
};

// "GUID Dialog": the hex dump of a GUID value with "COM Style:", "Octect String:" and
// "LDAP Filter:" forms (display only).
class GuidHexDialog : public HexDialog
{
    Q_OBJECT

public:
    static inline const QString DIALOG_TITLE = QStringLiteral("GUID Dialog");
    GuidHexDialog(QWidget *parent, const std::optional<QByteArray> &data);
    QLineEdit *text() const { return m_text; }
    QLineEdit *text_1() const { return m_text1; }
    QLineEdit *text_2() const { return m_text2; }
    void setDataValues(const std::optional<QByteArray> &data) override;

private:
    QLineEdit *m_text;
    QLineEdit *m_text1;
    QLineEdit *m_text2;
};

} // namespace ombrel::valueeditor::ui
