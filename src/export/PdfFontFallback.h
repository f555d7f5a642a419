#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace ombrel::export_ {

// The installed fonts that draw the characters of a PDF report that neither Courier nor the
// embedded monospace font has: for each character the first outline font that fontconfig
// proposes for it (monospace first, then by its own order of fallback by script) and that
// truly holds a glyph for it. Colour (bitmap) fonts are passed over: their glyphs have no
// outline to draw. A glyph is handed out as its outline, a PDF path in the font's units, so
// that fonts of any format (TrueType, OpenType with CFF outlines, collections) can be used.
//
// Process-wide and thread-safe; fonts are opened and characters looked up once, on first use.
class PdfFontFallback
{
public:
    // The embedded monospace font (regular, and bold beside it).
    static QString monospacePath(bool bold);

    // Whether the monospace font has a glyph for the character.
    static bool monospaceHas(char32_t c);
    // The glyphs of the monospace font that the given ones are made of (composite glyphs refer
    // to others: an accented letter to its letter and its accent), with the given ones.
    static QList<unsigned> monospaceGlyphClosure(bool bold, const QList<unsigned> &glyphs);

    // One glyph of a fallback font.
    struct Glyph
    {
        QString fontFile;
        unsigned glyphIndex = 0;
        // Outline as PDF path operators in font units, filled with the non-zero rule.
        QByteArray path;
        double unitsPerEm = 1000;
        double advance = 0;           // font units
        double xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // font units
        // A key that names the glyph among all fonts.
        QString key() const { return fontFile + QLatin1Char('#') + QString::number(glyphIndex); }
    };
    // The glyph of the first installed font that has the character; nothing when none has.
    static std::optional<Glyph> glyphFor(char32_t c);

    // Whether a character takes two cells of the monospace grid (East Asian wide and
    // full-width characters, emoji).
    static bool isWide(char32_t c);
};

} // namespace ombrel::export_
