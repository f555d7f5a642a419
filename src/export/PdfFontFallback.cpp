/*
 * Finds an installed font that can draw a given character and turns that glyph into PDF path
 * operators, and answers questions about the glyphs of the embedded monospace font. glyphFor()
 * lets fontconfig rank the fonts, opens candidates through the shared state and has FreeType walk
 * the outline, whose callbacks append to one path. Opened faces and search results, failed ones
 * included, stay in that state until the program ends. The public methods that use it take the
 * mutex first, because the helpers do no locking of their own.
 */
#include "PdfFontFallback.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <map>

namespace ombrel::export_ {

namespace {

// Everything FreeType and fontconfig hold, behind one lock: neither a FreeType library nor its
// faces may be used from two threads at once.
struct PdfFallbackState
{
    QMutex mutex;
    FT_Library library = nullptr;
    bool libraryFailed = false;
    std::map<QString, FT_Face> faces;  // by "file#index"; nullptr: cannot be opened
    QHash<char32_t, std::optional<PdfFontFallback::Glyph>> glyphs;
    bool fontconfigReady = false;

    // Faces go first: FT_Done_FreeType also destroys the library's remaining faces, and the
    // pointers in the map would then be dangling when closed.
    ~PdfFallbackState()
    {
        for (auto &[key, face] : faces) {
            if (face)
                FT_Done_Face(face);
        }
        if (library)
            FT_Done_FreeType(library);
    }

    // The caller must hold the mutex. The returned face stays owned by the map, so callers must
    // not close it; null means it cannot be used.
    FT_Face face(const QString &file, int index)
    {
        if (!library && !libraryFailed)
            libraryFailed = FT_Init_FreeType(&library) != 0;
        if (!library)
            return nullptr;
        const QString key = file + QLatin1Char('#') + QString::number(index);
        auto it = faces.find(key);
        if (it != faces.end())
            return it->second;
        FT_Face face = nullptr;
        if (FT_New_Face(library, QFile::encodeName(file).constData(), index, &face) != 0)
            face = nullptr;
        // A null face is stored as well, so a file that cannot be opened is tried just once.
        faces.emplace(key, face);
        return face;
    }
};

PdfFallbackState &pdfFallbackState()
{
    static PdfFallbackState state;
    return state;
}

// PDF numbers of a path, in font units: whole numbers are enough at that scale.
void pdfFallbackPoint(QByteArray &out, const FT_Vector *point)
{
    out += QByteArray::number(qlonglong(point->x));
    out += ' ';
    out += QByteArray::number(qlonglong(point->y));
    out += ' ';
}

// What the outline callbacks share through their user pointer. The quadratic callback is not told
// where its segment starts, so the last point is kept here; `open` says that a contour still needs
// its closing operator.
struct PdfFallbackOutline
{
    QByteArray path;
    FT_Vector last{0, 0};
    bool open = false;
};

// FreeType reports where a contour starts but not where it ends, so each start closes the contour
// before it; the last one is closed after the walk. A non-zero return from a callback would abort
// the walk.
int pdfFallbackMoveTo(const FT_Vector *to, void *user)
{
    auto *o = static_cast<PdfFallbackOutline *>(user);
    if (o->open)
        o->path += "h\n";
    pdfFallbackPoint(o->path, to);
    o->path += "m\n";
    o->last = *to;
    o->open = true;
    return 0;
}

int pdfFallbackLineTo(const FT_Vector *to, void *user)
{
    auto *o = static_cast<PdfFallbackOutline *>(user);
    pdfFallbackPoint(o->path, to);
    o->path += "l\n";
    o->last = *to;
    return 0;
}

int pdfFallbackCubicTo(const FT_Vector *c1, const FT_Vector *c2, const FT_Vector *to, void *user)
{
    auto *o = static_cast<PdfFallbackOutline *>(user);
    pdfFallbackPoint(o->path, c1);
    pdfFallbackPoint(o->path, c2);
    pdfFallbackPoint(o->path, to);
    o->path += "c\n";
    o->last = *to;
    return 0;
}

// A quadratic segment as the cubic that draws the same curve.
int pdfFallbackConicTo(const FT_Vector *control, const FT_Vector *to, void *user)
{
    auto *o = static_cast<PdfFallbackOutline *>(user);
    // Each inner control point lies two thirds of the way from an end point to the quadratic one:
    // from (0,0) to (600,0) with control (300,600) they are (200,400) and (400,400). The integer
    // division drops fractions of a font unit.
    const FT_Vector c1{o->last.x + (2 * (control->x - o->last.x)) / 3, o->last.y + (2 * (control->y - o->last.y)) / 3};
    const FT_Vector c2{to->x + (2 * (control->x - to->x)) / 3, to->y + (2 * (control->y - to->y)) / 3};
    return pdfFallbackCubicTo(&c1, &c2, to, user);
}

// The glyph of one face for the character, with its outline; nothing when the face has no
// outline glyph for it.
std::optional<PdfFontFallback::Glyph> pdfFallbackGlyphOf(FT_Face face, const QString &file, char32_t c)
{
    if (!face || !FT_IS_SCALABLE(face))
        return std::nullopt;
    const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(c));
    if (index == 0)
        return std::nullopt;
    // Without scaling, coordinates and advance come in font units, and the face needs no size set
    // beforehand.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0
        || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return std::nullopt;
    PdfFallbackOutline outline;
    FT_Outline_Funcs funcs{};
    funcs.move_to = pdfFallbackMoveTo;
    funcs.line_to = pdfFallbackLineTo;
    funcs.conic_to = pdfFallbackConicTo;
    funcs.cubic_to = pdfFallbackCubicTo;
    if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &outline) != 0)
        return std::nullopt;
    if (outline.open)
        outline.path += "h\n";
    // A glyph that draws nothing (a blank) is not a replacement for a visible character.
    if (outline.path.isEmpty() && c != U' ' && c != 0x3000)
        return std::nullopt;
    FT_BBox box;
    FT_Outline_Get_CBox(&face->glyph->outline, &box);
    PdfFontFallback::Glyph glyph;
    glyph.fontFile = file;
    glyph.glyphIndex = index;
    glyph.path = outline.path;
    glyph.unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 1000;
    glyph.advance = double(face->glyph->advance.x);
    glyph.xMin = double(box.xMin);
    glyph.yMin = double(box.yMin);
    glyph.xMax = double(box.xMax);
    glyph.yMax = double(box.yMax);
    return glyph;
}

} // namespace

QString PdfFontFallback::monospacePath(bool bold)
{
    return bold ? QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf")
                : QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
}

bool PdfFontFallback::monospaceHas(char32_t c)
{
    // The embedded font is addressed by 16-bit codes: characters past them go to the fallback.
    if (c > 0xFFFF || (c >= 0xE000 && c <= 0xF8FF) || (c >= 0xD800 && c <= 0xDFFF))
        return false;
    PdfFallbackState &state = pdfFallbackState();
    QMutexLocker lock(&state.mutex);
    // False for everything when the font cannot be opened. Only the regular face is asked, never
    // the bold one.
    FT_Face face = state.face(monospacePath(false), 0);
    return face && FT_Get_Char_Index(face, FT_ULong(c)) != 0;
}

QList<unsigned> PdfFontFallback::monospaceGlyphClosure(bool bold, const QList<unsigned> &glyphs)
{
    PdfFallbackState &state = pdfFallbackState();
    QMutexLocker lock(&state.mutex);
    FT_Face face = state.face(monospacePath(bold), 0);
    QSet<unsigned> seen(glyphs.cbegin(), glyphs.cend());
    QList<unsigned> all = glyphs;
    if (!face)
        return all;
    // The list grows while it is walked, so parts of parts are found too, and an index is used
    // because appending can invalidate iterators. If glyph 5 is made of 7 and 9, and 9 of 7, then
    // {5} becomes {5, 7, 9}; `seen` keeps 7 from being added twice and ends reference loops.
    for (qsizetype i = 0; i < all.size(); ++i) {
        // FT_LOAD_NO_RECURSE keeps a composite as its list of parts; otherwise FreeType would
        // merge them into one outline.
        if (FT_Load_Glyph(face, all.at(i), FT_LOAD_NO_SCALE | FT_LOAD_NO_RECURSE | FT_LOAD_NO_HINTING) != 0)
            continue;
        const FT_GlyphSlot slot = face->glyph;
        if (slot->format != FT_GLYPH_FORMAT_COMPOSITE)
            continue;
        for (FT_UInt part = 0; part < slot->num_subglyphs; ++part) {
            FT_Int index = 0;
            FT_UInt flags = 0;
            FT_Int arg1 = 0, arg2 = 0;
            FT_Matrix transform;
            if (FT_Get_SubGlyph_Info(slot, part, &index, &flags, &arg1, &arg2, &transform) != 0 || index < 0)
                continue;
            if (!seen.contains(unsigned(index))) {
                seen.insert(unsigned(index));
                all.append(unsigned(index));
            }
        }
    }
    return all;
}

std::optional<PdfFontFallback::Glyph> PdfFontFallback::glyphFor(char32_t c)
{
    PdfFallbackState &state = pdfFallbackState();
    QMutexLocker lock(&state.mutex);
    const auto cached = state.glyphs.constFind(c);
    if (cached != state.glyphs.cend())
        return *cached;
    if (!state.fontconfigReady)
        state.fontconfigReady = FcInit() == FcTrue;
    std::optional<Glyph> found;
    if (state.fontconfigReady) {
        FcPattern *pattern = FcPatternCreate();
        FcCharSet *wanted = FcCharSetCreate();
        FcCharSetAddChar(wanted, FcChar32(c));
        FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>("monospace"));
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        // The third argument turns trimming off: a trimmed list could drop an outline font whose
        // characters an earlier colour font already covers, and the loop needs it once the colour
        // font is passed over.
        FcFontSet *fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
        for (int i = 0; fonts && i < fonts->nfont && !found; ++i) {
            FcPattern *font = fonts->fonts[i];
            FcCharSet *charset = nullptr;
            // The sort ranks by closeness to the whole pattern, so a font near the top may still
            // lack the character.
            if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch
                || !FcCharSetHasChar(charset, FcChar32(c)))
                continue;
            FcBool colour = FcFalse;
            if (FcPatternGetBool(font, FC_COLOR, 0, &colour) == FcResultMatch && colour)
                continue;
            FcBool outline = FcTrue;
            if (FcPatternGetBool(font, FC_OUTLINE, 0, &outline) == FcResultMatch && !outline)
                continue;
            FcChar8 *file = nullptr;
            int index = 0;
            if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
                continue;
            FcPatternGetInteger(font, FC_INDEX, 0, &index);
            const QString path = QFile::decodeName(reinterpret_cast<const char *>(file));
            found = pdfFallbackGlyphOf(state.face(path, index), path, c);
            // Faces of one collection share a file and may use equal glyph numbers; the suffix
            // keeps their key() apart, as in "x.ttc#40" and "x.ttc:2#40".
            if (found && index != 0)
                found->fontFile += QLatin1Char(':') + QString::number(index);
        }
        if (fonts)
            FcFontSetDestroy(fonts);
        FcCharSetDestroy(wanted);
        FcPatternDestroy(pattern);
    }
    state.glyphs.insert(c, found);
    return found;
}

// Both ends of each range count. The gaps matter: 0xFF21 is wide, but 0xFF71 lies between 0xFF60
// and 0xFFE0 and takes one cell.
bool PdfFontFallback::isWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF)
        || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF)
        || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F)
        || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F)
        || (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x1F680 && c <= 0x1F6FF) || (c >= 0x20000 && c <= 0x3FFFD);
}

} // namespace ombrel::export_
