#include "PdfCanvas.h"

#include "util/OmbrelException.h"

#include <QFile>
#include <QFileInfo>

#include <hpdf.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace ombrel::export_ {

namespace {

// Width of one glyph of the monospace fonts, in units of the font size: Courier's 600/1000;
// DejaVu Sans Mono's 1233/2048 is a little wider, and lines are measured with the wider one
// so that text drawn in it still fits its cell.
constexpr double pdfCanvasGlyphWidth = 1233.0 / 2048.0;

// The characters of code points 0x80 to 0x9F in WinAnsi (0 where it has none); the rest of
// the encoding is ASCII and Latin-1.
constexpr char16_t pdfCanvasWinAnsiHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The WinAnsi byte of a character; nothing when the encoding has none.
std::optional<char> pdfCanvasWinAnsiByte(char32_t c)
{
    if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF))
        return char(uchar(c));
    for (int i = 0; i < 32; ++i) {
        if (pdfCanvasWinAnsiHigh[i] != 0 && pdfCanvasWinAnsiHigh[i] == c)
            return char(uchar(0x80 + i));
    }
    return std::nullopt;
}

// Whether a character takes a place on the line: tabs (drawn as blanks) and every character
// that is not a control character.
bool pdfCanvasShows(char32_t c)
{
    return c == U'\t' || (c >= 0x20 && !(c >= 0x7F && c < 0xA0));
}

// Tabs become blanks and the other control characters, which show nothing, are dropped.
QList<char32_t> pdfCanvasDrawable(const QString &line)
{
    QList<char32_t> out;
    out.reserve(line.size());
    for (char32_t c : line.toUcs4()) {
        if (c == U'\t')
            out.append(U' ');
        else if (pdfCanvasShows(c))
            out.append(c);
    }
    return out;
}

// The drawable characters of a line as WinAnsi bytes in *bytes; false when one of them has no
// WinAnsi byte (the line is then drawn with the Unicode font). One pass, no list: most cells
// are plain ASCII.
bool pdfCanvasWinAnsiBytes(const QString &line, QByteArray *bytes)
{
    bytes->clear();
    bytes->reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char16_t u = line.at(i).unicode();
        if (u >= 0x20 && u < 0x7F) {
            bytes->append(char(u));
            continue;
        }
        if (u == u'\t') {
            bytes->append(' ');
            continue;
        }
        if (!pdfCanvasShows(u))
            continue;  // a control character (a lone surrogate is not one: it fails below)
        const std::optional<char> b = pdfCanvasWinAnsiByte(u);
        if (!b)
            return false;
        bytes->append(*b);
    }
    return true;
}

QString pdfCanvasErrorText(HPDF_STATUS error, HPDF_STATUS detail)
{
    return QStringLiteral("The PDF document could not be written (PDF library error 0x%1, detail %2)")
        .arg(qulonglong(error), 4, 16, QLatin1Char('0'))
        .arg(qulonglong(detail));
}

} // namespace

struct PdfCanvas::Private
{
    HPDF_Doc doc = nullptr;
    HPDF_Page page = nullptr;
    HPDF_STATUS error = HPDF_OK;
    HPDF_STATUS detail = HPDF_OK;
    HPDF_Font courier[2] = {nullptr, nullptr};
    HPDF_Font unicode[2] = {nullptr, nullptr};
    QString missingFont;
    // What the page's graphics state holds, so that each cell does not set it again.
    std::optional<QRgb> fill;
    std::optional<QRgb> stroke;
    std::optional<double> lineWidth;
    HPDF_Font textFont = nullptr;
    double textSize = 0;

    void setFill(const QColor &colour)
    {
        const QRgb rgb = colour.rgb();
        if (fill == rgb)
            return;
        HPDF_Page_SetRGBFill(page, HPDF_REAL(colour.redF()), HPDF_REAL(colour.greenF()), HPDF_REAL(colour.blueF()));
        fill = rgb;
    }

    static void onError(HPDF_STATUS error, HPDF_STATUS detail, void *user)
    {
        auto *self = static_cast<Private *>(user);
        if (self->error == HPDF_OK) {
            self->error = error;
            self->detail = detail;
        }
    }
    bool ok() const { return error == HPDF_OK && missingFont.isEmpty() && doc; }

    HPDF_Font courierFont(bool bold)
    {
        HPDF_Font &font = courier[bold ? 1 : 0];
        if (!font)
            font = HPDF_GetFont(doc, bold ? "Courier-Bold" : "Courier", "WinAnsiEncoding");
        return font;
    }
    HPDF_Font unicodeFont(bool bold)
    {
        HPDF_Font &font = unicode[bold ? 1 : 0];
        if (!font) {
            QString path = unicodeFontPath();
            if (bold) {
                const QString boldPath = path.chopped(4) + QStringLiteral("-Bold.ttf");
                if (QFileInfo::exists(boldPath))
                    path = boldPath;
            }
            if (!QFileInfo::exists(path)) {
                missingFont = path;
                return nullptr;
            }
            const char *name = HPDF_LoadTTFontFromFile(doc, QFile::encodeName(path).constData(), HPDF_TRUE);
            if (name)
                font = HPDF_GetFont(doc, name, "UTF-8");
        }
        return font;
    }
};

QString PdfCanvas::unicodeFontPath()
{
    return QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
}

PdfCanvas::PdfCanvas(const QSizeF &pageSize)
    : d(std::make_unique<Private>()), m_pageSize(pageSize)
{
    d->doc = HPDF_New(&Private::onError, d.get());
    if (!d->doc)
        return;
    HPDF_SetCompressionMode(d->doc, HPDF_COMP_ALL);
    HPDF_UseUTFEncodings(d->doc);
    // The document information is written from UTF-8, so that any statement keeps its text.
    HPDF_SetCurrentEncoder(d->doc, "UTF-8");
}

PdfCanvas::~PdfCanvas()
{
    if (d->doc)
        HPDF_Free(d->doc);
}

void PdfCanvas::newPage()
{
    if (!d->ok())
        return;
    d->page = HPDF_AddPage(d->doc);
    d->fill.reset();
    d->stroke.reset();
    d->lineWidth.reset();
    d->textFont = nullptr;
    d->textSize = 0;
    HPDF_Page_SetWidth(d->page, HPDF_REAL(m_pageSize.width()));
    HPDF_Page_SetHeight(d->page, HPDF_REAL(m_pageSize.height()));
    ++m_pageNumber;
}

double PdfCanvas::textWidth(const QString &line, const PdfTextStyle &style)
{
    qsizetype glyphs = 0;
    for (char32_t c : QStringView(line).toUcs4()) {
        if (pdfCanvasShows(c))
            ++glyphs;
    }
    return glyphs * pdfCanvasGlyphWidth * style.size;
}

bool PdfCanvas::fitsWinAnsi(const QString &line)
{
    QByteArray unused;
    return pdfCanvasWinAnsiBytes(line, &unused);
}

QStringList PdfCanvas::wrap(const QString &text, const PdfTextStyle &style, double width)
{
    const int perLine = std::max(1, int(std::floor(width / (pdfCanvasGlyphWidth * style.size) + 1e-9)));
    QStringList lines;
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString &paragraph : normalised.split(QLatin1Char('\n'))) {
        // A short line of plain printable ASCII stays as it is.
        if (paragraph.size() <= perLine && !paragraph.isEmpty()
            && std::all_of(paragraph.cbegin(), paragraph.cend(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; })) {
            lines.append(paragraph);
            continue;
        }
        QList<char32_t> rest = pdfCanvasDrawable(paragraph);
        if (rest.isEmpty()) {
            lines.append(QString());
            continue;
        }
        while (!rest.isEmpty()) {
            if (rest.size() <= perLine) {
                lines.append(QString::fromUcs4(rest.constData(), rest.size()));
                break;
            }
            // The last blank that lets the line fit (a blank right after the line counts).
            int cut = -1;
            for (int i = perLine; i > 0; --i) {
                if (rest.at(i) == U' ') {
                    cut = i;
                    break;
                }
            }
            if (cut > 0) {
                lines.append(QString::fromUcs4(rest.constData(), cut));
                rest.remove(0, cut + 1);
            } else {
                lines.append(QString::fromUcs4(rest.constData(), perLine));
                rest.remove(0, perLine);
            }
        }
    }
    return lines;
}

void PdfCanvas::drawText(const QString &line, const PdfTextStyle &style, double x, double baseline)
{
    if (!d->ok() || !d->page)
        return;
    HPDF_Font font = nullptr;
    QByteArray bytes;
    if (pdfCanvasWinAnsiBytes(line, &bytes)) {
        font = d->courierFont(style.bold);
    } else {
        const QList<char32_t> chars = pdfCanvasDrawable(line);
        bytes = QString::fromUcs4(chars.constData(), chars.size()).toUtf8();
        font = d->unicodeFont(style.bold);
    }
    if (bytes.isEmpty() || !font)
        return;
    d->setFill(style.colour);
    HPDF_Page_BeginText(d->page);
    // The text state outlives the text object, so the font is set again only when it changes.
    if (font != d->textFont || style.size != d->textSize) {
        HPDF_Page_SetFontAndSize(d->page, font, HPDF_REAL(style.size));
        d->textFont = font;
        d->textSize = style.size;
    }
    HPDF_Page_TextOut(d->page, HPDF_REAL(x), HPDF_REAL(baseline), bytes.constData());
    HPDF_Page_EndText(d->page);
}

void PdfCanvas::fillRect(double x, double y, double width, double height, const QColor &colour)
{
    if (!d->ok() || !d->page)
        return;
    d->setFill(colour);
    HPDF_Page_Rectangle(d->page, HPDF_REAL(x), HPDF_REAL(y), HPDF_REAL(width), HPDF_REAL(height));
    HPDF_Page_Fill(d->page);
}

void PdfCanvas::strokeRect(double x, double y, double width, double height, const QColor &colour, double lineWidth)
{
    if (!d->ok() || !d->page)
        return;
    if (d->stroke != colour.rgb()) {
        HPDF_Page_SetRGBStroke(d->page, HPDF_REAL(colour.redF()), HPDF_REAL(colour.greenF()),
                               HPDF_REAL(colour.blueF()));
        d->stroke = colour.rgb();
    }
    if (d->lineWidth != lineWidth) {
        HPDF_Page_SetLineWidth(d->page, HPDF_REAL(lineWidth));
        d->lineWidth = lineWidth;
    }
    HPDF_Page_Rectangle(d->page, HPDF_REAL(x), HPDF_REAL(y), HPDF_REAL(width), HPDF_REAL(height));
    HPDF_Page_Stroke(d->page);
}

void PdfCanvas::drawImage(const QImage &image, double x, double y, double width, double height)
{
    if (!d->ok() || !d->page || image.isNull())
        return;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray pixels;
    pixels.reserve(rgb.width() * rgb.height() * 3);
    for (int row = 0; row < rgb.height(); ++row)
        pixels.append(reinterpret_cast<const char *>(rgb.constScanLine(row)), rgb.width() * 3);
    HPDF_Image pdfImage = HPDF_LoadRawImageFromMem(d->doc, reinterpret_cast<const HPDF_BYTE *>(pixels.constData()),
                                                   HPDF_UINT(rgb.width()), HPDF_UINT(rgb.height()),
                                                   HPDF_CS_DEVICE_RGB, 8);
    if (pdfImage)
        HPDF_Page_DrawImage(d->page, pdfImage, HPDF_REAL(x), HPDF_REAL(y), HPDF_REAL(width), HPDF_REAL(height));
}

int PdfCanvas::Row::lineCount() const
{
    int count = std::max(1, minimumLines);
    for (const QStringList &cellLines : lines)
        count = std::max(count, int(cellLines.size()));
    return count;
}

PdfCanvas::Row PdfCanvas::layoutRow(const QList<PdfCell> &cells, const QList<double> &widths)
{
    Row row;
    row.cells = cells;
    row.widths = widths;
    for (int i = 0; i < cells.size(); ++i) {
        const PdfCell &cell = cells.at(i);
        const double width = i < widths.size() ? widths.at(i) : 0;
        row.lines.append(wrap(cell.text, cell.style, width - 2 * cell.padding));
        row.lineHeight = std::max(row.lineHeight, leading(cell.style));
        row.padding = std::max(row.padding, cell.padding);
    }
    return row;
}

void PdfCanvas::drawRow(const Row &row, double x, double top, int fromLine, int toLine)
{
    const double height = row.heightOf(toLine - fromLine);
    double left = x;
    for (int i = 0; i < row.cells.size() && i < row.widths.size(); ++i) {
        const PdfCell &cell = row.cells.at(i);
        const double width = row.widths.at(i);
        if (cell.fill)
            fillRect(left, top - height, width, height, *cell.fill);
        const QStringList &lines = row.lines.at(i);
        const int last = std::min(toLine, int(lines.size()));
        const int shown = std::max(0, last - fromLine);
        double lineTop = top - row.padding;
        if (cell.valign == PdfCell::VAlign::Middle)
            lineTop -= (height - 2 * row.padding - shown * row.lineHeight) / 2;
        for (int line = fromLine; line < last; ++line) {
            const QString &text = lines.at(line);
            double textX = left + cell.padding;
            if (cell.align == PdfCell::Align::Right)
                textX = left + width - cell.padding - textWidth(text, cell.style);
            else if (cell.align == PdfCell::Align::Centre)
                textX = left + (width - textWidth(text, cell.style)) / 2;
            // The baseline sits a quarter of the font size above the bottom of the line.
            const double baseline = lineTop - row.lineHeight + cell.style.size * 0.25;
            drawText(text, cell.style, textX, baseline);
            lineTop -= row.lineHeight;
        }
        if (cell.border)
            strokeRect(left, top - height, width, height, *cell.border, cell.borderWidth);
        left += width;
    }
}

void PdfCanvas::setInformation(const Information &information)
{
    if (!d->ok())
        return;
    const auto set = [this](HPDF_InfoType type, const QString &value) {
        HPDF_SetInfoAttr(d->doc, type, value.toUtf8().constData());
    };
    set(HPDF_INFO_TITLE, information.title);
    set(HPDF_INFO_SUBJECT, information.subject);
    set(HPDF_INFO_AUTHOR, information.author);
    set(HPDF_INFO_KEYWORDS, information.keywords);
    set(HPDF_INFO_CREATOR, information.creator);
}

QByteArray PdfCanvas::toPdf()
{
    if (!d->doc)
        throw util::OmbrelException(QStringLiteral("The PDF document could not be created"));
    if (!d->missingFont.isEmpty())
        throw util::OmbrelException(
            QStringLiteral("The font %1 for characters outside Courier is not installed").arg(d->missingFont));
    if (d->error != HPDF_OK)
        throw util::OmbrelException(pdfCanvasErrorText(d->error, d->detail));
    if (HPDF_SaveToStream(d->doc) != HPDF_OK)
        throw util::OmbrelException(pdfCanvasErrorText(d->error, d->detail));
    QByteArray bytes;
    bytes.reserve(int(HPDF_GetStreamSize(d->doc)));
    HPDF_ResetStream(d->doc);
    for (;;) {
        HPDF_BYTE buffer[8192];
        HPDF_UINT32 size = sizeof buffer;
        const HPDF_STATUS status = HPDF_ReadFromStream(d->doc, buffer, &size);
        bytes.append(reinterpret_cast<const char *>(buffer), int(size));
        if (status == HPDF_STREAM_EOF)
            break;
        if (status != HPDF_OK)
            throw util::OmbrelException(pdfCanvasErrorText(status, 0));
    }
    return bytes;
}

} // namespace ombrel::export_
