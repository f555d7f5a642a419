#pragma once

#include <QColor>
#include <QIODevice>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace ombrel::export_ {

// How one piece of text is drawn: Courier of the given size, bold or not, in a colour.
struct PdfTextStyle
{
    double size = 9;
    bool bold = false;
    QColor colour = QColor(0, 0, 0);
};

// One cell of a table row: its text (line feeds start new lines, long lines wrap), the
// style, where the text sits, and the optional fill and border.
struct PdfCell
{
    enum class Align { Left, Centre, Right };
    enum class VAlign { Top, Middle };

    QString text;
    PdfTextStyle style;
    Align align = Align::Left;
    VAlign valign = VAlign::Top;
    std::optional<QColor> fill = std::nullopt;
    std::optional<QColor> border = std::nullopt; // none: no border is drawn
    double borderWidth = 0.5;
    double padding = 2;
    // The cell shows the document's page count in place of its text (left aligned, one
    // line): known only when the document is finished, so that a page can be drawn before the
    // pages after it are known.
    bool pageCount = false;
};

// A PDF file being drawn page by page, in PDF points with the origin at the bottom left of
// the page. Text that the base-14 Courier can show in its WinAnsi encoding is drawn in
// Courier (not embedded); a line holding any other character is drawn with the embedded
// DejaVu Sans Mono, whose glyphs have the same width, and a character that font lacks with
// the glyph of an installed font that has it (PdfFontFallback), or a box when none has; such
// a character also goes into the text invisibly, so that no character is lost to a reader or
// a search and the columns keep their width. East Asian wide characters and emoji take two
// cells. A page's content is compressed and handed to the document when the next page
// begins, so memory holds one page uncompressed. Failures of the PDF library are collected
// and reported by toPdf() or writeTo(); drawing calls after a failure do nothing.
class PdfCanvas
{
public:
    // The embedded font for text outside WinAnsi (regular; "-Bold" beside it for bold).
    static QString unicodeFontPath();

    explicit PdfCanvas(const QSizeF &pageSize);
    ~PdfCanvas();
    PdfCanvas(const PdfCanvas &) = delete;
    PdfCanvas &operator=(const PdfCanvas &) = delete;

    QSizeF pageSize() const { return m_pageSize; }
    // Starts a new page; the drawing calls draw on the newest page.
    void newPage();
    int pageNumber() const { return m_pageNumber; }

    // Width in points of one line of text.
    static double textWidth(const QString &line, const PdfTextStyle &style);
    // Cells of the monospace grid that a line of text takes (two for a wide character).
    static int cellsOf(QStringView line);
    // Cells of one line within width.
    static int perLine(const PdfTextStyle &style, double width);
    // The number of lines wrap() gives, without making them.
    static int lineCount(const QString &text, const PdfTextStyle &style, double width);
    // Distance between the baselines of two lines of text.
    static double leading(const PdfTextStyle &style) { return style.size * 1.2; }
    // The lines of text within width: line feeds start a new line, a line too long breaks at
    // its last blank that fits, or inside a word that alone is too long. At least one line.
    static QStringList wrap(const QString &text, const PdfTextStyle &style, double width);
    // The same into `lines`, whose room is used again.
    static void wrapInto(QStringList &lines, const QString &text, const PdfTextStyle &style, double width);
    // True when every character can be drawn in Courier's WinAnsi encoding.
    static bool fitsWinAnsi(const QString &line);

    void drawText(const QString &line, const PdfTextStyle &style, double x, double baseline);
    void fillRect(double x, double y, double width, double height, const QColor &colour);
    void strokeRect(double x, double y, double width, double height, const QColor &colour, double lineWidth);
    // Draws the image scaled to width x height with its bottom left corner at x, y.
    void drawImage(const QImage &image, double x, double y, double width, double height);
    // Draws the document's page count, one line of text at x, baseline. Every page shows the
    // same small form, whose text is written when the document is finished (the number of
    // pages then), so a page needs no knowledge of the pages after it.
    void drawPageCount(const PdfTextStyle &style, double x, double baseline);

    // A row of cells laid out in columns of the given widths (points): the wrapped lines of
    // each cell, and the height of the row with its padding.
    struct Row
    {
        QList<PdfCell> cells;
        QList<double> widths;
        QList<QStringList> lines; // per cell
        double lineHeight = 0;    // largest leading among the cells
        double padding = 0;       // largest padding among the cells
        int minimumLines = 1;     // room kept for something drawn beside the text
        int lineCount() const;
        double height() const { return heightOf(lineCount()); }
        double heightOf(int lines) const { return lines * lineHeight + 2 * padding; }
    };
    static Row layoutRow(const QList<PdfCell> &cells, const QList<double> &widths);
    // The same into `row`, whose lists are used again (a row laid out for every entry of a
    // report makes no new lists once the first is made).
    static void layoutRow(Row &row, const QList<PdfCell> &cells, const QList<double> &widths);
    // Draws lines [fromLine, toLine) of the row with its top left corner at x, top.
    void drawRow(const Row &row, double x, double top, int fromLine, int toLine);
    void drawRow(const Row &row, double x, double top) { drawRow(row, x, top, 0, row.lineCount()); }

    struct Information
    {
        QString title;
        QString subject;
        QString author;
        QString keywords;
        QString creator;
    };
    void setInformation(const Information &information);

    // The finished file. Throws util::OmbrelException when the PDF library failed on the
    // way or cannot write the document.
    QByteArray toPdf();
    // Writes the finished file into device (an empty file, or any device); false when the
    // device did not take it all. Throws as toPdf().
    bool writeTo(QIODevice *device);

private:
    void finish();

    struct Private;
    std::unique_ptr<Private> d;
    QSizeF m_pageSize;
    int m_pageNumber = 0;
};

} // namespace ombrel::export_
