#pragma once

#include <QImage>
#include <QMarginsF>
#include <QString>

#include <functional>

namespace ombrel::preferences {
class PdfExportPreferences;
}

namespace ombrel::export_ {

class PdfCanvas;

// Paints the header line and the footer line of every page of a PDF report. The header
// shows the connection name, the report's heading and the date; the footer the logo and the
// program's title, a fixed text ("Confidential") and "Page n of m". What each part shows
// comes from the PDF page setup, where "[ConnectionName]", "[Date]" and "[PageNum]" (written
// exactly so) stand for values known only while the document is written; any other text is
// printed as it is. The heading belongs to this painter, so that two reports written at the
// same time keep their own.
class TableHeader
{
public:
    // Height of the space that takes the total page count in each footer.
    static constexpr int fontSizeOfHeader = 17;
    // Where the logo of the footer is looked for among the program's resources.
    static const QString logoResource;

    struct Options
    {
        // The connection name for "[ConnectionName]", read each time a page ends.
        std::function<QString()> connectionName;
        // The title after the logo in the footer.
        QString footerTitle;
        // The logo; a null image leaves the title alone in the footer's first cell.
        QImage logo;
    };

    // The painter of interactive exports: the connection name is that of the tab the export
    // was started on (never the tab in front when a page ends); the footer shows the main
    // window's title.
    TableHeader(const QString &connectionName, const QString &mainWindowTitle);
    explicit TableHeader(Options options);
    virtual ~TableHeader() = default;

    // The heading in the middle of the header.
    QString middleHeading() const { return m_middleHeading; }
    void setMiddleHeading(const QString &heading) { m_middleHeading = heading; }
    // A statement as a heading: line feeds become blanks and a text longer than 50
    // characters is cut to its first 50 followed by "...".
    static QString headingOf(const QString &statement);

    // Kept for callers that name the header; not painted.
    void setHeader(const QString &header) { m_header = header; }
    QString header() const { return m_header; }

    // Paints the header and footer of page `page` (counted from 1), with the document's
    // margins. The total after "Page n of" is the canvas's page count, filled in when the
    // document is finished, so a page is painted as soon as its rows are drawn.
    void onEndPage(PdfCanvas &canvas, const preferences::PdfExportPreferences &setup, const QMarginsF &margins,
                   int page) const;

    // The texts of one page's header (left, middle, right) and footer (title, middle, page
    // text), as painted, and whether the page count follows the page text; an empty part
    // paints nothing.
    struct Texts
    {
        QString left, middle, right;
        QString footerTitle, footerMiddle, footerPage;
        bool footerCount = false;
    };
    Texts textsOf(const preferences::PdfExportPreferences &setup, int page) const;

private:
    void paintHeader(PdfCanvas &canvas, const preferences::PdfExportPreferences &setup, const QMarginsF &margins,
                     const Texts &texts) const;
    void paintFooter(PdfCanvas &canvas, const preferences::PdfExportPreferences &setup, const QMarginsF &margins,
                     const Texts &texts) const;

    Options m_options;
    QString m_middleHeading;
    QString m_header;
    // The text of "[Date]", made when the first page ends; a painter serves one document,
    // whose pages are painted on one thread.
    mutable QString m_dateText;
};

} // namespace ombrel::export_
