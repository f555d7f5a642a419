#pragma once

#include "sql/colouring/CColorManager.h"

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class QTextDocument;

namespace ombrel::sql::colouring {

// The colouring of one text pane: it partitions the document (comments, quoted texts,
// default text) and colours the default text with the pane's code scanner. Qt recolours
// only the lines an edit touched and the ones whose starting state it changed.
//
// Two variants: SQL (the SQL editor, the history preview, the export statement box), whose
// default text is coloured by CCodeScanner, and messages (the Messages pane, the import logs,
// the confirmation dialogs), coloured by MessagesCodeScanner. Comments and quoted texts look
// the same in both. Every pane makes its own; colouring never changes the text.
class CTextTools : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    enum class Variant { Messages, Sql };

    CTextTools(QTextDocument *document, Variant variant = Variant::Messages);

    Variant variant() const { return m_variant; }
    const CColorManager &getColorManager() const { return m_colors; }
    static QString getDocumentPartitioning() { return QStringLiteral("__c_partitioning"); }

protected:
    void highlightBlock(const QString &text) override;

private:
    void colourMessageText(const QString &text, int offset, int length);
    void colourSqlText(const QString &text, int offset, int length);
    QTextCharFormat format(const QString &foreground, const QString &background = QString(), bool bold = false,
                           bool italic = false) const;

    Variant m_variant;
    CColorManager m_colors;
};

} // namespace ombrel::sql::colouring
