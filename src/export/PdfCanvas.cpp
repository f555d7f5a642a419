#include "PdfCanvas.h"

#include "PdfFontFallback.h"
#include "SpillFile.h"
#include "util/OmbrelException.h"

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <hpdf.h>
#include <hpdf_doc.h>
#include <hpdf_font.h>
#include <hpdf_fontdef.h>
#include <hpdf_objects.h>
#include <hpdf_pages.h>
#include <hpdf_streams.h>
#include <libdeflate.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include <cerrno>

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

// Cells of the monospace grid a character takes.
int pdfCanvasCells(char32_t c)
{
    return c >= 0x1100 && PdfFontFallback::isWide(c) ? 2 : 1;
}

// Tabs become blanks and the other control characters, which show nothing, are dropped.
QList<char32_t> pdfCanvasDrawable(QStringView line)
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
// WinAnsi byte (the line is then drawn with the Unicode fonts). One pass, no list: most cells
// are plain ASCII.
bool pdfCanvasWinAnsiBytes(QStringView line, QByteArray *bytes)
{
    bytes->resize(0);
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

// A number of a content stream, to a hundredth of a point, followed by a blank, written at
// p (at most pdfCanvasNumberRoom bytes); returns the end.
constexpr qsizetype pdfCanvasNumberRoom = 24;
// The same for a number given in hundredths.
char *pdfCanvasHundredthsAt(char *p, long long scaled)
{
    if (scaled < 0) {
        *p++ = '-';
        scaled = -scaled;
    }
    long long whole = scaled / 100;
    const int fraction = int(scaled % 100);
    char digits[24];
    int d = 0;
    do {
        digits[d++] = char('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    while (d > 0)
        *p++ = digits[--d];
    if (fraction != 0) {
        *p++ = '.';
        *p++ = char('0' + fraction / 10);
        if (fraction % 10 != 0)
            *p++ = char('0' + fraction % 10);
    }
    *p++ = ' ';
    return p;
}

char *pdfCanvasNumberAt(char *p, double value)
{
    return pdfCanvasHundredthsAt(p, std::llround(value * 100));
}

void pdfCanvasNumber(QByteArray &out, double value)
{
    char buffer[pdfCanvasNumberRoom];
    out.append(buffer, pdfCanvasNumberAt(buffer, value) - buffer);
}

// A piece of a content stream written in place: room for at most `most` bytes is made at
// the end of `out` once, the piece is written into it without further checks, and `out` is
// cut to what was written when the piece ends. QByteArray's own appends check, and for text
// given by pointer measure, each of the few tokens of a cell, which took a tenth of the
// time of drawing a page.
class PdfCanvasPiece
{
public:
    PdfCanvasPiece(QByteArray &out, qsizetype most) : m_out(out)
    {
        const qsizetype at = out.size();
        out.resize(at + most);
        m_begin = out.data();
        m_p = m_begin + at;
    }
    ~PdfCanvasPiece() { m_out.resize(m_p - m_begin); }
    PdfCanvasPiece(const PdfCanvasPiece &) = delete;
    PdfCanvasPiece &operator=(const PdfCanvasPiece &) = delete;

    template<size_t N>
    PdfCanvasPiece &operator<<(const char (&text)[N])
    {
        std::memcpy(m_p, text, N - 1);
        m_p += N - 1;
        return *this;
    }
    PdfCanvasPiece &operator<<(const QByteArray &bytes)
    {
        std::memcpy(m_p, bytes.constData(), size_t(bytes.size()));
        m_p += bytes.size();
        return *this;
    }
    PdfCanvasPiece &number(double value)
    {
        m_p = pdfCanvasNumberAt(m_p, value);
        return *this;
    }
    PdfCanvasPiece &hundredths(long long value)
    {
        m_p = pdfCanvasHundredthsAt(m_p, value);
        return *this;
    }
    PdfCanvasPiece &put(char c)
    {
        *m_p++ = c;
        return *this;
    }

private:
    QByteArray &m_out;
    char *m_begin;
    char *m_p;
};

// A scale factor of a content stream, followed by a blank. Glyphs of the fallback fonts are
// drawn in font units (often 2048 to the em), so that a factor for a 9-point text is a few
// thousandths: to a hundredth it would be 0 and the glyph would vanish. Six decimals keep
// the factor within a millionth.
void pdfCanvasScale(QByteArray &out, double value)
{
    long long scaled = std::llround(value * 1000000);
    if (scaled < 0) {
        out += '-';
        scaled = -scaled;
    }
    out += QByteArray::number(scaled / 1000000);
    long long fraction = scaled % 1000000;
    if (fraction != 0) {
        int digits = 6;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        out += '.';
        out += QByteArray::number(fraction).rightJustified(digits, '0');
    }
    out += ' ';
}

void pdfCanvasColour(QByteArray &out, const QColor &colour, const char *op)
{
    pdfCanvasNumber(out, colour.redF());
    pdfCanvasNumber(out, colour.greenF());
    pdfCanvasNumber(out, colour.blueF());
    out += op;
}

void pdfCanvasHex16(QByteArray &out, char16_t code)
{
    static const char hex[] = "0123456789ABCDEF";
    out += hex[(code >> 12) & 0xF];
    out += hex[(code >> 8) & 0xF];
    out += hex[(code >> 4) & 0xF];
    out += hex[code & 0xF];
}

// The whole of a libharu memory stream, or its new content.
void pdfCanvasReplaceStream(HPDF_Stream stream, const QByteArray &bytes)
{
    HPDF_MemStream_FreeData(stream);
    HPDF_Stream_Write(stream, reinterpret_cast<const HPDF_BYTE *>(bytes.constData()), HPDF_UINT(bytes.size()));
}

// Names the filter of a page content that is compressed already: the library writes a
// "Filter" entry only for the streams it compresses itself, and calls this after the other
// entries of the dictionary.
HPDF_STATUS pdfCanvasWriteFlateFilter(HPDF_Dict, HPDF_Stream stream)
{
    return HPDF_Stream_WriteStr(stream, "/Filter /FlateDecode\012");
}

// The entries of a finished page, written by the page itself in the library's form and
// order: its dictionary keeps none (dropped by pdfCanvasTrimPage).
HPDF_STATUS pdfCanvasWritePageEntries(HPDF_Dict page, HPDF_Stream stream)
{
    const auto *attr = static_cast<HPDF_PageAttr>(page->attr);
    if (!attr || !attr->contents || !attr->parent)
        return HPDF_SetError(page->error, HPDF_INVALID_OBJECT, 0);
    char entries[128];
    std::snprintf(entries, sizeof entries, "/Type /Page\012/Contents %u %u R\012/Parent %u %u R\012",
                  unsigned(attr->contents->header.obj_id & 0x00FFFFFF), unsigned(attr->contents->header.gen_no),
                  unsigned(attr->parent->header.obj_id & 0x00FFFFFF), unsigned(attr->parent->header.gen_no));
    return HPDF_Stream_WriteStr(stream, entries);
}

// Once a page is finished its dictionary's entries go, and the page writes them itself
// (pdfCanvasWritePageEntries): each entry the library keeps holds a name buffer of 128 bytes,
// the name "Page" another, and for the thousands of pages of a large report that came to most
// of what the document held per page until it was written.
void pdfCanvasTrimPage(HPDF_Page page)
{
    const auto *attr = static_cast<HPDF_PageAttr>(page->attr);
    if (page->write_fn || !attr || !attr->contents || !attr->parent
        || !(attr->contents->header.obj_id & HPDF_OTYPE_INDIRECT) || !(attr->parent->header.obj_id & HPDF_OTYPE_INDIRECT)
        || page->list->count != 3 || !HPDF_Dict_GetItem(page, "Type", HPDF_OCLASS_NAME)
        || !HPDF_Dict_GetItem(page, "Contents", HPDF_OCLASS_DICT) || !HPDF_Dict_GetItem(page, "Parent", HPDF_OCLASS_DICT))
        return;
    HPDF_Dict_RemoveElement(page, "Type");
    HPDF_Dict_RemoveElement(page, "Contents");
    HPDF_Dict_RemoveElement(page, "Parent");
    page->write_fn = pdfCanvasWritePageEntries;
}

// Compresses into `out` (kept from page to page, so that no page allocates its own room) in
// zlib's format, as a FlateDecode stream holds it, at the fastest level; the compressor (its
// tables and window) is made on first use and serves every page of a document. False when the
// bytes could not be compressed.
bool pdfCanvasDeflate(libdeflate_compressor *&compressor, const QByteArray &bytes, QByteArray *out)
{
    if (!compressor)
        compressor = libdeflate_alloc_compressor(1);
    if (!compressor)
        return false;
    const size_t bound = libdeflate_zlib_compress_bound(compressor, size_t(bytes.size()));
    if (size_t(out->size()) < bound)
        out->resize(qsizetype(bound));
    const size_t size = libdeflate_zlib_compress(compressor, bytes.constData(), size_t(bytes.size()), out->data(), bound);
    if (size == 0)
        return false;
    out->resize(qsizetype(size));
    return true;
}

// A ToUnicode map of the embedded monospace font, whose codes are the characters' own 16-bit
// codes, and of the private codes that stand for other characters (see privateCode).
QByteArray pdfCanvasToUnicode(const QHash<char32_t, char16_t> &privateCodes)
{
    QByteArray out =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // The identity over every high byte outside the surrogates and the private use area, in
    // blocks of at most 100 ranges.
    QList<int> highs;
    for (int high = 0; high <= 0xFF; ++high) {
        if (high >= 0xD8 && high <= 0xF8)
            continue;
        highs.append(high);
    }
    for (qsizetype i = 0; i < highs.size(); i += 100) {
        const qsizetype n = std::min<qsizetype>(100, highs.size() - i);
        out += QByteArray::number(n) + " beginbfrange\n";
        for (qsizetype k = i; k < i + n; ++k) {
            const char16_t base = char16_t(highs.at(k) << 8);
            out += '<';
            pdfCanvasHex16(out, base);
            out += "> <";
            pdfCanvasHex16(out, char16_t(base | 0xFF));
            out += "> <";
            pdfCanvasHex16(out, base);
            out += ">\n";
        }
        out += "endbfrange\n";
    }
    QList<std::pair<char16_t, char32_t>> codes;
    for (auto it = privateCodes.cbegin(); it != privateCodes.cend(); ++it)
        codes.append({it.value(), it.key()});
    std::sort(codes.begin(), codes.end());
    for (qsizetype i = 0; i < codes.size(); i += 100) {
        const qsizetype n = std::min<qsizetype>(100, codes.size() - i);
        out += QByteArray::number(n) + " beginbfchar\n";
        for (qsizetype k = i; k < i + n; ++k) {
            out += '<';
            pdfCanvasHex16(out, codes.at(k).first);
            out += "> <";
            const char32_t c = codes.at(k).second;
            const QString utf16 = QString::fromUcs4(&c, 1);
            for (QChar unit : utf16)
                pdfCanvasHex16(out, unit.unicode());
            out += ">\n";
        }
        out += "endbfchar\n";
    }
    out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out;
}

} // namespace

struct PdfCanvas::Private
{
    HPDF_Doc doc = nullptr;
    HPDF_Page page = nullptr;
    HPDF_STATUS error = HPDF_OK;
    HPDF_STATUS detail = HPDF_OK;
    // 0, 1: Courier regular and bold (WinAnsi, not embedded); 2, 3: the embedded monospace
    // font regular and bold (16-bit codes).
    HPDF_Font fonts[4] = {nullptr, nullptr, nullptr, nullptr};
    QString missingFont;
    // The content of the page being drawn; compressed and handed to the document when the
    // page is done.
    QByteArray content;
    QByteArray scratch;
    libdeflate_compressor *compressor = nullptr;
    QByteArray packed;  // a page's content compressed
    // The finished pages' compressed contents wait in a temporary file, not in memory, until
    // the document is written: each page's stream then reads its part of the file. When the
    // file cannot be made or written, the pages stay in memory.
    struct Spilled
    {
        qint64 offset = 0;
        qint64 size = 0;
        qint64 read = 0;
    };
    SpillFile spill;
    QHash<HPDF_Stream, Spilled> spilled;
    // The resources every page uses, and the page size, kept once in the root of the page
    // tree, which every page inherits them from: a page of its own holds only its content.
    // (Each resource dictionary of the PDF library costs a few kilobytes, which for the
    // thousands of pages of a large report came to more memory than its rows.)
    QSizeF pageSize;
    HPDF_Dict resources = nullptr;
    HPDF_Dict fontResources = nullptr;
    HPDF_Dict xobjectResources = nullptr;
    QByteArray fontNames[4];
    QHash<void *, QByteArray> xobjectNames;
    // A text object left open by drawRow for the next pieces of its text, and the start of
    // its current line in hundredths of a point: each piece is placed relative to the one
    // before, in whole hundredths, so that the places are those of absolute positions.
    bool inText = false;
    long long textX = 0;
    long long textY = 0;
    // A path of rectangles not stroked yet (drawRow strokes a row's borders as one path).
    bool inPath = false;
    // What the page holds already: graphics and text state.
    std::optional<QRgb> fill;
    std::optional<QRgb> stroke;
    std::optional<double> lineWidth;
    int textFont = -1;
    double textSize = 0;
    // Kept for the whole document.
    QHash<QString, HPDF_Dict> glyphForms;
    QHash<qint64, HPDF_Image> images;
    // The forms that show the page count, one per style; their text is written when the
    // document is finished.
    struct PageCountForm
    {
        HPDF_Dict form = nullptr;
        PdfTextStyle style;
    };
    QList<PageCountForm> pageCountForms;
    QHash<char32_t, char16_t> privateCodes;
    char16_t nextPrivate = 0xE000;

    static void onError(HPDF_STATUS error, HPDF_STATUS detail, void *user)
    {
        auto *self = static_cast<Private *>(user);
        if (self->error == HPDF_OK) {
            self->error = error;
            self->detail = detail;
        }
    }
    ~Private()
    {
        if (compressor)
            libdeflate_free_compressor(compressor);
    }
    bool ok() const { return error == HPDF_OK && missingFont.isEmpty() && doc; }

    HPDF_Font font(int index)
    {
        HPDF_Font &font = fonts[index];
        if (font)
            return font;
        const bool bold = index % 2 == 1;
        if (index < 2) {
            font = HPDF_GetFont(doc, bold ? "Courier-Bold" : "Courier", "WinAnsiEncoding");
            return font;
        }
        QString path = PdfFontFallback::monospacePath(bold);
        if (!QFileInfo::exists(path))
            path = PdfFontFallback::monospacePath(false);
        if (!QFileInfo::exists(path)) {
            missingFont = path;
            return nullptr;
        }
        const char *name = HPDF_LoadTTFontFromFile(doc, QFile::encodeName(path).constData(), HPDF_TRUE);
        if (name)
            font = HPDF_GetFont(doc, name, "UTF-8");
        return font;
    }

    // The shared resources and page size, made with the first page.
    bool shareResources()
    {
        if (resources)
            return true;
        HPDF_Pages root = doc->root_pages;
        resources = HPDF_Dict_New(doc->mmgr);
        HPDF_Array procSet = HPDF_Array_New(doc->mmgr);
        HPDF_Array mediaBox = HPDF_Array_New(doc->mmgr);
        if (!root || !resources || !procSet || !mediaBox)
            return false;
        HPDF_Dict_Add(root, "Resources", resources);
        HPDF_Dict_Add(resources, "ProcSet", procSet);
        for (const char *name : {"PDF", "Text", "ImageB", "ImageC", "ImageI"})
            HPDF_Array_Add(procSet, HPDF_Name_New(doc->mmgr, name));
        HPDF_Dict_Add(root, "MediaBox", mediaBox);
        for (const double value : {0.0, 0.0, pageSize.width(), pageSize.height()})
            HPDF_Array_AddReal(mediaBox, HPDF_REAL(value));
        return true;
    }
    // A resource in one of the shared resource dictionaries ("Font", "XObject"), under a
    // new name `prefix` + number; its name in a content stream ("/F1 ").
    QByteArray addResource(HPDF_Dict &kind, const char *kindName, const char *prefix, void *object)
    {
        if (!kind) {
            kind = HPDF_Dict_New(doc->mmgr);
            if (!kind || HPDF_Dict_Add(resources, kindName, kind) != HPDF_OK) {
                kind = nullptr;
                return QByteArray("/") + prefix + "0 ";
            }
        }
        const QByteArray name = prefix + QByteArray::number(qulonglong(kind->list->count) + 1);
        HPDF_Dict_Add(kind, name.constData(), object);
        return "/" + name + ' ';
    }
    // The document's name of a font ("/F1 "), registering it in the shared resources.
    const QByteArray &fontName(int index)
    {
        QByteArray &name = fontNames[index];
        if (name.isEmpty())
            name = addResource(fontResources, "Font", "F", font(index));
        return name;
    }
    const QByteArray &xobjectName(void *xobject)
    {
        auto it = xobjectNames.find(xobject);
        if (it == xobjectNames.end())
            it = xobjectNames.insert(xobject, addResource(xobjectResources, "XObject", "X", xobject));
        return *it;
    }

    void setFill(const QColor &colour)
    {
        const QRgb rgb = colour.rgb();
        if (fill == rgb)
            return;
        pdfCanvasColour(content, colour, "rg\n");
        fill = rgb;
    }

    // Closes the open text object, or strokes the open path, before other content.
    void endText()
    {
        if (inText) {
            content += "ET\n";
            inText = false;
        }
    }
    void endPath()
    {
        if (inPath) {
            content += "S\n";
            inPath = false;
        }
    }
    void endPieces()
    {
        endText();
        endPath();
    }

    // Selects a font and size inside a text object, when the text state holds another.
    void selectFont(int index, double size)
    {
        if (index == textFont && size == textSize)
            return;
        content += fontName(index);
        pdfCanvasNumber(content, size);
        content += "Tf ";
        textFont = index;
        textSize = size;
    }

    // The 16-bit code of the embedded monospace font that carries a character into the text:
    // its own code when it has one outside the private use area, else a private code of this
    // document (the ToUnicode map gives the character back).
    char16_t privateCode(char32_t c)
    {
        if (c <= 0xFFFF && !(c >= 0xD800 && c <= 0xF8FF))
            return char16_t(c);
        auto it = privateCodes.constFind(c);
        if (it != privateCodes.cend())
            return *it;
        const char16_t code = nextPrivate < 0xF8FF ? nextPrivate++ : char16_t(0xF8FF);
        privateCodes.insert(c, code);
        return code;
    }

    // Marks a glyph of the embedded monospace font as used, so that the font written holds it.
    void useMonospace(int index, char16_t code)
    {
        HPDF_Font f = font(index);
        if (!f)
            return;
        auto *attr = static_cast<HPDF_FontAttr>(f->attr);
        HPDF_FontDef def = attr ? attr->fontdef : nullptr;
        if (!def || !def->attr)
            return;
        auto *tt = static_cast<HPDF_TTFontDefAttr>(def->attr);
        const HPDF_UINT16 gid = HPDF_TTFontDef_GetGlyphid(def, code);
        if (gid < tt->num_glyphs && tt->glyph_tbl.flgs)
            tt->glyph_tbl.flgs[gid] = 1;
    }

    // A form XObject with the bounding box given, its content to be written.
    HPDF_Dict newForm(double left, double bottom, double right, double top)
    {
        HPDF_Dict form = HPDF_DictStream_New(doc->mmgr, doc->xref);
        if (!form)
            return nullptr;
        HPDF_Dict_AddName(form, "Type", "XObject");
        HPDF_Dict_AddName(form, "Subtype", "Form");
        HPDF_Array box = HPDF_Array_New(doc->mmgr);
        HPDF_Dict_Add(form, "BBox", box);
        for (const double value : {left, bottom, right, top})
            HPDF_Array_AddReal(box, HPDF_REAL(value));
        return form;
    }

    // A form that draws a fallback glyph in its font units, filled with the current colour.
    HPDF_Dict glyphForm(const PdfFontFallback::Glyph &glyph)
    {
        const QString key = glyph.key();
        auto it = glyphForms.constFind(key);
        if (it != glyphForms.cend())
            return *it;
        HPDF_Dict form = newForm(glyph.xMin - 1, glyph.yMin - 1, glyph.xMax + 1, glyph.yMax + 1);
        if (!form)
            return nullptr;
        form->filter = HPDF_STREAM_FILTER_FLATE_DECODE;
        const QByteArray path = glyph.path + "f\n";
        HPDF_Stream_Write(form->stream, reinterpret_cast<const HPDF_BYTE *>(path.constData()), HPDF_UINT(path.size()));
        glyphForms.insert(key, form);
        return form;
    }

    // The form that shows the page count in a style: Courier (the count is digits), its
    // colour and size inside, its origin on the baseline at the left of the text.
    HPDF_Dict pageCountForm(const PdfTextStyle &style)
    {
        for (const PageCountForm &known : std::as_const(pageCountForms)) {
            if (known.style.size == style.size && known.style.bold == style.bold && known.style.colour == style.colour)
                return known.form;
        }
        HPDF_Font courier = font(style.bold ? 1 : 0);
        // Room for twenty digits and the font's ascent and descent.
        HPDF_Dict form = courier ? newForm(-1, -style.size, 20 * pdfCanvasGlyphWidth * style.size + 1, 2 * style.size)
                                 : nullptr;
        if (!form)
            return nullptr;
        HPDF_Dict resources = HPDF_Dict_New(doc->mmgr);
        HPDF_Dict fontsOfForm = HPDF_Dict_New(doc->mmgr);
        HPDF_Dict_Add(form, "Resources", resources);
        HPDF_Dict_Add(resources, "Font", fontsOfForm);
        HPDF_Dict_Add(fontsOfForm, "F1", courier);
        pageCountForms.append({.form = form, .style = style});
        return form;
    }
    // Writes the page count into every page count form.
    void finishPageCounts(int pages)
    {
        for (const PageCountForm &known : std::as_const(pageCountForms)) {
            QByteArray text = "q ";
            pdfCanvasColour(text, known.style.colour, "rg BT /F1 ");
            pdfCanvasNumber(text, known.style.size);
            text += "Tf 0 0 Td (" + QByteArray::number(pages) + ") Tj ET Q\n";
            pdfCanvasReplaceStream(known.form->stream, text);
        }
    }

    // Appends a page's compressed content to the temporary file and lets its stream read it
    // from there when the document is written; false (nothing changed) when it cannot.
    bool spillPage(HPDF_Stream stream, const QByteArray &bytes)
    {
        qint64 offset = 0;
        if (!spill.append(bytes, &offset))
            return false;
        HPDF_MemStream_FreeData(stream);
        stream->size = HPDF_UINT(bytes.size());
        stream->read_fn = pdfCanvasSpillRead;
        stream->seek_fn = pdfCanvasSpillSeek;
        spilled.insert(stream, Spilled{.offset = offset, .size = bytes.size(), .read = 0});
        return true;
    }

    // The canvas whose document is being written on this thread, for the streams' reads.
    static Private *&saving()
    {
        thread_local Private *current = nullptr;
        return current;
    }
    static HPDF_STATUS pdfCanvasSpillSeek(HPDF_Stream stream, HPDF_INT pos, HPDF_WhenceMode mode)
    {
        Private *self = saving();
        auto it = self ? self->spilled.find(stream) : decltype(self->spilled)::iterator();
        if (!self || it == self->spilled.end())
            return HPDF_SetError(stream->error, HPDF_INVALID_OBJECT, 0);
        qint64 at = pos;
        if (mode == HPDF_SEEK_CUR)
            at += it->read;
        else if (mode == HPDF_SEEK_END)
            at = it->size - pos;
        if (at < 0 || at > it->size)
            return HPDF_SetError(stream->error, HPDF_STREAM_EOF, 0);
        it->read = at;
        return HPDF_OK;
    }
    static HPDF_STATUS pdfCanvasSpillRead(HPDF_Stream stream, HPDF_BYTE *buffer, HPDF_UINT *size)
    {
        Private *self = saving();
        auto it = self ? self->spilled.find(stream) : decltype(self->spilled)::iterator();
        if (!self || it == self->spilled.end()) {
            *size = 0;
            return HPDF_SetError(stream->error, HPDF_INVALID_OBJECT, 0);
        }
        const qint64 wanted = std::min<qint64>(*size, it->size - it->read);
        if (!self->spill.read(it->offset + it->read, reinterpret_cast<char *>(buffer), wanted)) {
            *size = 0;
            return HPDF_SetError(stream->error, HPDF_FILE_IO_ERROR, errno);
        }
        it->read += wanted;
        *size = HPDF_UINT(wanted);
        return it->read >= it->size ? HPDF_STREAM_EOF : HPDF_OK;
    }
    // Sets the canvas being written on this thread.
    class Saving
    {
    public:
        explicit Saving(Private *self) : m_previous(saving())
        {
            saving() = self;
        }
        ~Saving() { saving() = m_previous; }
        Saving(const Saving &) = delete;
        Saving &operator=(const Saving &) = delete;

    private:
        Private *m_previous;
    };

    // Hands the page's content to the document, compressed.
    void finishPage()
    {
        if (!page || !ok())
            return;
        endPieces();
        auto *attr = static_cast<HPDF_PageAttr>(page->attr);
        if (!content.isEmpty() && attr && attr->contents && attr->stream) {
            if (pdfCanvasDeflate(compressor, content, &packed)) {
                if (!spillPage(attr->stream, packed))
                    pdfCanvasReplaceStream(attr->stream, packed);
                attr->contents->filter = HPDF_STREAM_FILTER_NONE;
                attr->contents->write_fn = pdfCanvasWriteFlateFilter;
            } else {
                pdfCanvasReplaceStream(attr->stream, content);
                attr->contents->filter = HPDF_STREAM_FILTER_NONE;
            }
        }
        content.resize(0);
        pdfCanvasTrimPage(page);
        page = nullptr;
    }

    // Before the document is written: the embedded fonts get a valid ToUnicode map and the
    // parts of every composite glyph drawn.
    void finishFonts()
    {
        for (int index = 2; index < 4; ++index) {
            HPDF_Font f = fonts[index];
            if (!f)
                continue;
            auto *toUnicode = static_cast<HPDF_Dict>(HPDF_Dict_GetItem(f, "ToUnicode", HPDF_OCLASS_DICT));
            if (toUnicode && toUnicode->stream) {
                pdfCanvasReplaceStream(toUnicode->stream, pdfCanvasToUnicode(privateCodes));
            }
            auto *attr = static_cast<HPDF_FontAttr>(f->attr);
            HPDF_FontDef def = attr ? attr->fontdef : nullptr;
            if (!def || !def->attr)
                continue;
            auto *tt = static_cast<HPDF_TTFontDefAttr>(def->attr);
            if (!tt->glyph_tbl.flgs)
                continue;
            QList<unsigned> used;
            for (unsigned gid = 0; gid < tt->num_glyphs; ++gid) {
                if (tt->glyph_tbl.flgs[gid])
                    used.append(gid);
            }
            for (unsigned gid : PdfFontFallback::monospaceGlyphClosure(index == 3, used)) {
                if (gid < tt->num_glyphs)
                    tt->glyph_tbl.flgs[gid] = 1;
            }
        }
    }

    // One line of text at x, baseline. In Courier when WinAnsi has every character of it,
    // inside the text object open on the page when `keepOpen` (opened when none is, and left
    // open for the next line of the row), else in a text object of its own; a line with a
    // character outside WinAnsi in the Unicode fonts, after the open text object is closed.
    void drawLine(const QString &line, const PdfTextStyle &style, double x, double baseline, bool keepOpen)
    {
        // The bytes the line takes in WinAnsi (tabs as blanks, control characters dropped).
        qsizetype shown = 0;
        for (QChar c : line) {
            const char16_t u = c.unicode();
            if ((u >= 0x20 && u < 0x7F) || u == u'\t') {
                ++shown;
            } else if (pdfCanvasShows(u)) {
                if (!pdfCanvasWinAnsiByte(u)) {
                    endPieces();
                    setFill(style.colour);
                    drawUnicode(line, style, x, baseline);
                    return;
                }
                ++shown;
            }
        }
        if (shown == 0)
            return;
        const int index = style.bold ? 1 : 0;
        if (!font(index))
            return;
        endPath();
        setFill(style.colour);
        // The text state outlives the text object, so the font is set again only when it
        // changes.
        const QByteArray *name = index == textFont && style.size == textSize ? nullptr : &fontName(index);
        PdfCanvasPiece piece(content, (name ? name->size() + pdfCanvasNumberRoom + 3 : 0) + 2 * pdfCanvasNumberRoom
                                          + 2 * shown + 16);
        const long long x100 = std::llround(x * 100);
        const long long y100 = std::llround(baseline * 100);
        if (!inText)
            piece << "BT ";
        if (name) {
            piece << *name;
            piece.number(style.size) << "Tf ";
            textFont = index;
            textSize = style.size;
        }
        if (inText)
            piece.hundredths(x100 - textX).hundredths(y100 - textY);
        else
            piece.hundredths(x100).hundredths(y100);
        piece << "Td (";
        for (QChar c : line) {
            const char16_t u = c.unicode();
            char b;
            if (u >= 0x20 && u < 0x7F)
                b = char(u);
            else if (u == u'\t')
                b = ' ';
            else if (!pdfCanvasShows(u))
                continue;
            else
                b = *pdfCanvasWinAnsiByte(u);
            if (b == '(' || b == ')' || b == '\\')
                piece.put('\\');
            piece.put(b);
        }
        if (keepOpen) {
            piece << ") Tj\n";
            inText = true;
            textX = x100;
            textY = y100;
        } else {
            piece << ") Tj ET\n";
        }
    }

    // A line in the monospace fonts and, for characters they lack, the fallback fonts.
    void drawUnicode(QStringView line, const PdfTextStyle &style, double x, double baseline)
    {
        const int mono = style.bold ? 3 : 2;
        if (!font(mono))
            return;
        const double cell = pdfCanvasGlyphWidth * style.size;
        const QList<char32_t> chars = pdfCanvasDrawable(line);
        qsizetype i = 0;
        double left = x;
        while (i < chars.size()) {
            // A run of characters the monospace font has, as one piece of text.
            if (PdfFontFallback::monospaceHas(chars.at(i))) {
                scratch.resize(0);
                const double runLeft = left;
                while (i < chars.size() && PdfFontFallback::monospaceHas(chars.at(i))) {
                    const char16_t code = char16_t(chars.at(i));
                    useMonospace(mono, code);
                    pdfCanvasHex16(scratch, code);
                    left += cell * pdfCanvasCells(chars.at(i));
                    ++i;
                }
                content += "BT ";
                selectFont(mono, style.size);
                pdfCanvasNumber(content, runLeft);
                pdfCanvasNumber(content, baseline);
                content += "Td <" + scratch + "> Tj ET\n";
                continue;
            }
            const char32_t c = chars.at(i);
            const int cells = pdfCanvasCells(c);
            const double slot = cell * cells;
            const std::optional<PdfFontFallback::Glyph> glyph = PdfFontFallback::glyphFor(c);
            HPDF_Dict form = glyph ? glyphForm(*glyph) : nullptr;
            if (form) {
                // The glyph at the size of the text, narrowed when wider than its cells, centred.
                const double scale = style.size / glyph->unitsPerEm;
                const double advance = std::max(glyph->advance, glyph->xMax) * scale;
                const double squeeze = advance > slot && advance > 0 ? slot / advance : 1.0;
                content += "q ";
                pdfCanvasScale(content, scale * squeeze);
                content += "0 0 ";
                pdfCanvasScale(content, scale);
                pdfCanvasNumber(content, left + (slot - advance * squeeze) / 2);
                pdfCanvasNumber(content, baseline);
                content += "cm " + xobjectName(form) + "Do Q\n";
            } else {
                // No installed font has it: a box in its place.
                content += "q ";
                pdfCanvasColour(content, style.colour, "RG ");
                content += "0.5 w ";
                pdfCanvasNumber(content, left + slot * 0.15);
                pdfCanvasNumber(content, baseline - style.size * 0.1);
                pdfCanvasNumber(content, slot * 0.7);
                pdfCanvasNumber(content, style.size * 0.8);
                content += "re S Q\n";
            }
            // The character itself in the text, invisible, over its cells.
            content += "q BT ";
            content += fontName(mono);
            pdfCanvasNumber(content, style.size);
            content += "Tf 3 Tr ";
            pdfCanvasNumber(content, 100.0 * cells);
            content += "Tz ";
            pdfCanvasNumber(content, left);
            pdfCanvasNumber(content, baseline);
            content += "Td <";
            pdfCanvasHex16(content, privateCode(c));
            content += "> Tj ET Q\n";
            left += slot;
            ++i;
        }
    }
};

QString PdfCanvas::unicodeFontPath()
{
    return PdfFontFallback::monospacePath(false);
}

PdfCanvas::PdfCanvas(const QSizeF &pageSize)
    : d(std::make_unique<Private>()), m_pageSize(pageSize)
{
    d->pageSize = pageSize;
    d->doc = HPDF_New(&Private::onError, d.get());
    if (!d->doc)
        return;
    HPDF_SetCompressionMode(d->doc, HPDF_COMP_ALL);
    HPDF_UseUTFEncodings(d->doc);
    // The document information is written from UTF-8, so that any statement keeps its text.
    HPDF_SetCurrentEncoder(d->doc, "UTF-8");
    d->content.reserve(256 * 1024);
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
    d->finishPage();
    d->page = HPDF_AddPage(d->doc);
    if (!d->page || !d->shareResources())
        return;
    // The page inherits the shared resources and size; the drawing state the library keeps
    // for its own drawing calls (which are not used) goes too.
    HPDF_Dict_RemoveElement(d->page, "Resources");
    HPDF_Dict_RemoveElement(d->page, "MediaBox");
    if (auto *attr = static_cast<HPDF_PageAttr>(d->page->attr); attr && attr->gstate) {
        HPDF_GState_Free(d->doc->mmgr, attr->gstate);
        attr->gstate = nullptr;
    }
    d->fill.reset();
    d->stroke.reset();
    d->lineWidth.reset();
    d->textFont = -1;
    d->textSize = 0;
    ++m_pageNumber;
}

int PdfCanvas::cellsOf(QStringView line)
{
    int cells = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char16_t u = line.at(i).unicode();
        if (u < 0x1100) {
            if (pdfCanvasShows(u))
                ++cells;
            continue;
        }
        char32_t c = u;
        if (QChar::isHighSurrogate(u) && i + 1 < line.size() && line.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(u, line.at(i + 1).unicode());
            ++i;
        }
        cells += pdfCanvasCells(c);
    }
    return cells;
}

double PdfCanvas::textWidth(const QString &line, const PdfTextStyle &style)
{
    return cellsOf(line) * pdfCanvasGlyphWidth * style.size;
}

bool PdfCanvas::fitsWinAnsi(const QString &line)
{
    QByteArray unused;
    return pdfCanvasWinAnsiBytes(line, &unused);
}

namespace {

// The cells of one line that fit: perLine cells, as characters of `rest` from `from`.
// Returns the number of characters; *cut is set to the position of the last blank among them
// (or right after them) that lets the line break there, -1 when none.
qsizetype pdfCanvasFitting(const QList<char32_t> &rest, qsizetype from, int perLine, qsizetype *cut)
{
    int cells = 0;
    qsizetype n = 0;
    *cut = -1;
    while (from + n < rest.size()) {
        const int w = pdfCanvasCells(rest.at(from + n));
        if (cells + w > perLine)
            break;
        if (rest.at(from + n) == U' ' && n > 0)
            *cut = n;
        cells += w;
        ++n;
    }
    if (from + n < rest.size() && rest.at(from + n) == U' ')
        *cut = n;
    return std::max<qsizetype>(1, n);
}

} // namespace

int PdfCanvas::perLine(const PdfTextStyle &style, double width)
{
    return std::max(1, int(std::floor(width / (pdfCanvasGlyphWidth * style.size) + 1e-9)));
}

// Whether every character is printable ASCII: one cell each, drawn as it is.
static bool pdfCanvasPlainAscii(QStringView text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
}

template<typename Emit>
static void pdfCanvasWrapParagraph(QStringView paragraph, int perLine, Emit &&take)
{
    if (!paragraph.isEmpty() && pdfCanvasPlainAscii(paragraph)) {
        // Plain printable ASCII: the same breaks as below (pdfCanvasFitting with one cell per
        // character), taken from the text itself.
        const qsizetype size = paragraph.size();
        qsizetype from = 0;
        while (from < size) {
            const qsizetype fits = std::min<qsizetype>(perLine, size - from);
            if (from + fits >= size) {
                take(paragraph.mid(from), nullptr, 0, 0);
                break;
            }
            qsizetype cut = paragraph.at(from + fits) == QLatin1Char(' ') ? fits : -1;
            for (qsizetype k = fits - 1; cut < 0 && k > 0; --k) {
                if (paragraph.at(from + k) == QLatin1Char(' '))
                    cut = k;
            }
            if (cut > 0) {
                take(paragraph.mid(from, cut), nullptr, 0, 0);
                from += cut + 1;
            } else {
                take(paragraph.mid(from, fits), nullptr, 0, 0);
                from += fits;
            }
        }
        return;
    }
    const QList<char32_t> rest = pdfCanvasDrawable(paragraph);
    if (rest.isEmpty()) {
        take(QStringView(), nullptr, 0, 0);
        return;
    }
    qsizetype from = 0;
    while (from < rest.size()) {
        qsizetype cut = -1;
        const qsizetype fits = pdfCanvasFitting(rest, from, perLine, &cut);
        if (from + fits >= rest.size()) {
            take(QStringView(), &rest, from, rest.size() - from);
            break;
        }
        if (cut > 0) {
            take(QStringView(), &rest, from, cut);
            from += cut + 1;
        } else {
            take(QStringView(), &rest, from, fits);
            from += fits;
        }
    }
}

template<typename Emit>
static void pdfCanvasWrap(const QString &text, int perLine, Emit &&take)
{
    QStringView all(text);
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = all.indexOf(QLatin1Char('\n'), start);
        QStringView paragraph = all.mid(start, end < 0 ? all.size() - start : end - start);
        if (paragraph.endsWith(QLatin1Char('\r')))
            paragraph.chop(1);
        pdfCanvasWrapParagraph(paragraph, perLine, take);
        if (end < 0)
            break;
        start = end + 1;
    }
}

QStringList PdfCanvas::wrap(const QString &text, const PdfTextStyle &style, double width)
{
    QStringList lines;
    wrapInto(lines, text, style, width);
    return lines;
}

void PdfCanvas::wrapInto(QStringList &lines, const QString &text, const PdfTextStyle &style, double width)
{
    lines.clear();
    const int per = perLine(style, width);
    // Most cells: one short line of ASCII, the text itself (shared, not copied).
    if (text.size() <= per && pdfCanvasPlainAscii(text)) {
        lines.append(text);
        return;
    }
    pdfCanvasWrap(text, per, [&](QStringView plain, const QList<char32_t> *chars, qsizetype from, qsizetype n) {
        if (chars)
            lines.append(QString::fromUcs4(chars->constData() + from, n));
        else if (plain.size() == text.size())
            lines.append(text);  // the whole text is one line: shared, not copied
        else
            lines.append(plain.toString());
    });
}

int PdfCanvas::lineCount(const QString &text, const PdfTextStyle &style, double width)
{
    const int per = perLine(style, width);
    // Most cells: one short line of ASCII.
    if (text.size() <= per && pdfCanvasPlainAscii(text))
        return 1;
    int count = 0;
    pdfCanvasWrap(text, per, [&](QStringView, const QList<char32_t> *, qsizetype, qsizetype) { ++count; });
    return std::max(1, count);
}

void PdfCanvas::drawText(const QString &line, const PdfTextStyle &style, double x, double baseline)
{
    if (!d->ok() || !d->page)
        return;
    d->endPieces();
    d->drawLine(line, style, x, baseline, false);
}

void PdfCanvas::fillRect(double x, double y, double width, double height, const QColor &colour)
{
    if (!d->ok() || !d->page)
        return;
    d->endPieces();
    d->setFill(colour);
    PdfCanvasPiece piece(d->content, 4 * pdfCanvasNumberRoom + 5);
    piece.number(x).number(y).number(width).number(height) << "re f\n";
}

void PdfCanvas::strokeRect(double x, double y, double width, double height, const QColor &colour, double lineWidth)
{
    if (!d->ok() || !d->page)
        return;
    d->endPieces();
    if (d->stroke != colour.rgb()) {
        pdfCanvasColour(d->content, colour, "RG ");
        d->stroke = colour.rgb();
    }
    if (d->lineWidth != lineWidth) {
        pdfCanvasNumber(d->content, lineWidth);
        d->content += "w ";
        d->lineWidth = lineWidth;
    }
    PdfCanvasPiece piece(d->content, 4 * pdfCanvasNumberRoom + 5);
    piece.number(x).number(y).number(width).number(height) << "re S\n";
}

void PdfCanvas::drawImage(const QImage &image, double x, double y, double width, double height)
{
    if (!d->ok() || !d->page || image.isNull())
        return;
    d->endPieces();
    // One image object per picture, drawn on every page that shows it.
    HPDF_Image pdfImage = d->images.value(image.cacheKey());
    if (!pdfImage) {
        const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
        QByteArray pixels;
        pixels.reserve(rgb.width() * rgb.height() * 3);
        for (int row = 0; row < rgb.height(); ++row)
            pixels.append(reinterpret_cast<const char *>(rgb.constScanLine(row)), rgb.width() * 3);
        pdfImage = HPDF_LoadRawImageFromMem(d->doc, reinterpret_cast<const HPDF_BYTE *>(pixels.constData()),
                                            HPDF_UINT(rgb.width()), HPDF_UINT(rgb.height()), HPDF_CS_DEVICE_RGB, 8);
        if (!pdfImage)
            return;
        d->images.insert(image.cacheKey(), pdfImage);
    }
    d->content += "q ";
    pdfCanvasNumber(d->content, width);
    d->content += "0 0 ";
    pdfCanvasNumber(d->content, height);
    pdfCanvasNumber(d->content, x);
    pdfCanvasNumber(d->content, y);
    d->content += "cm " + d->xobjectName(pdfImage) + "Do Q\n";
}

void PdfCanvas::drawPageCount(const PdfTextStyle &style, double x, double baseline)
{
    if (!d->ok() || !d->page)
        return;
    d->endPieces();
    HPDF_Dict form = d->pageCountForm(style);
    if (!form)
        return;
    d->content += "q 1 0 0 1 ";
    pdfCanvasNumber(d->content, x);
    pdfCanvasNumber(d->content, baseline);
    d->content += "cm " + d->xobjectName(form) + "Do Q\n";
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
    layoutRow(row, cells, widths);
    return row;
}

void PdfCanvas::layoutRow(Row &row, const QList<PdfCell> &cells, const QList<double> &widths)
{
    row.cells = cells;
    row.widths = widths;
    row.lineHeight = 0;
    row.padding = 0;
    row.minimumLines = 1;
    row.lines.resize(cells.size());
    for (int i = 0; i < cells.size(); ++i) {
        const PdfCell &cell = cells.at(i);
        const double width = i < widths.size() ? widths.at(i) : 0;
        wrapInto(row.lines[i], cell.text, cell.style, width - 2 * cell.padding);
        row.lineHeight = std::max(row.lineHeight, leading(cell.style));
        row.padding = std::max(row.padding, cell.padding);
    }
}

void PdfCanvas::drawRow(const Row &row, double x, double top, int fromLine, int toLine)
{
    if (!d->ok() || !d->page)
        return;
    // The fills first, then the borders as one path, then the texts in one text object, each
    // placed from the one before: a text object and a stroke for every cell made most of the
    // bytes of a page (and of the time spent compressing them).
    const double height = row.heightOf(toLine - fromLine);
    const qsizetype cellCount = std::min(row.cells.size(), row.widths.size());
    double left = x;
    for (qsizetype i = 0; i < cellCount; ++i) {
        const PdfCell &cell = row.cells.at(i);
        if (cell.fill)
            fillRect(left, top - height, row.widths.at(i), height, *cell.fill);
        left += row.widths.at(i);
    }
    left = x;
    d->endText();
    for (qsizetype i = 0; i < cellCount; ++i) {
        const PdfCell &cell = row.cells.at(i);
        const double width = row.widths.at(i);
        if (cell.border) {
            const QRgb colour = cell.border->rgb();
            if (!d->inPath || d->stroke != colour || d->lineWidth != cell.borderWidth) {
                d->endPath();
                if (d->stroke != colour) {
                    pdfCanvasColour(d->content, *cell.border, "RG ");
                    d->stroke = colour;
                }
                if (d->lineWidth != cell.borderWidth) {
                    pdfCanvasNumber(d->content, cell.borderWidth);
                    d->content += "w ";
                    d->lineWidth = cell.borderWidth;
                }
                d->inPath = true;
            }
            PdfCanvasPiece piece(d->content, 4 * pdfCanvasNumberRoom + 4);
            piece.number(left).number(top - height).number(width).number(height) << "re\n";
        }
        left += width;
    }
    left = x;
    for (qsizetype i = 0; i < cellCount; ++i) {
        const PdfCell &cell = row.cells.at(i);
        const double width = row.widths.at(i);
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
            if (cell.pageCount) {
                if (line == 0)
                    drawPageCount(cell.style, left + cell.padding, baseline);
            } else {
                d->drawLine(text, cell.style, textX, baseline, true);
            }
            lineTop -= row.lineHeight;
        }
        left += width;
    }
    d->endPieces();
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

void PdfCanvas::finish()
{
    if (!d->doc)
        throw util::OmbrelException(QStringLiteral("The PDF document could not be created"));
    if (!d->missingFont.isEmpty())
        throw util::OmbrelException(
            QStringLiteral("The font %1 for characters outside Courier is not installed").arg(d->missingFont));
    if (d->error != HPDF_OK)
        throw util::OmbrelException(pdfCanvasErrorText(d->error, d->detail));
    d->finishPage();
    d->finishFonts();
    d->finishPageCounts(m_pageNumber);
    if (d->error != HPDF_OK)
        throw util::OmbrelException(pdfCanvasErrorText(d->error, d->detail));
}

QByteArray PdfCanvas::toPdf()
{
    finish();
    const Private::Saving saving(d.get());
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

bool PdfCanvas::writeTo(QIODevice *device)
{
    finish();
    const Private::Saving saving(d.get());
    // A file is written by the library itself through the open file's own name in /proc, so
    // that the document is never held twice in memory.
    auto *file = qobject_cast<QFileDevice *>(device);
    if (file && file->handle() >= 0 && device->pos() == 0) {
        const QString path = QStringLiteral("/proc/self/fd/%1").arg(file->handle());
        if (QFileInfo::exists(path)) {
            if (HPDF_SaveToFile(d->doc, QFile::encodeName(path).constData()) != HPDF_OK)
                return false;
            // The library does not report a failure of its last flush: a document that does
            // not end with its end marker was not written whole (a full disk).
            QFile written(path);
            if (!written.open(QIODevice::ReadOnly) || written.size() < 6 || !written.seek(written.size() - 6))
                return false;
            return written.read(6).contains("%%EOF");
        }
    }
    if (HPDF_SaveToStream(d->doc) != HPDF_OK)
        throw util::OmbrelException(pdfCanvasErrorText(d->error, d->detail));
    HPDF_ResetStream(d->doc);
    for (;;) {
        HPDF_BYTE buffer[65536];
        HPDF_UINT32 size = sizeof buffer;
        const HPDF_STATUS status = HPDF_ReadFromStream(d->doc, buffer, &size);
        if (size > 0 && device->write(reinterpret_cast<const char *>(buffer), qint64(size)) != qint64(size))
            return false;
        if (status == HPDF_STREAM_EOF)
            break;
        if (status != HPDF_OK)
            throw util::OmbrelException(pdfCanvasErrorText(status, 0));
    }
    return true;
}

} // namespace ombrel::export_
