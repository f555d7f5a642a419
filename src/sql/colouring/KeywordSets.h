#pragma once

#include <QSet>
#include <QString>

namespace ombrel::sql::colouring {

// The languages of the word sets. Every colouring lookup uses C, whose KEYWORDS set holds the
// SQL vocabulary; C++ only tells the two apart.
enum class ParserLanguage { C, CPP };
bool isCPP(ParserLanguage language);
// "C" or "C++".
QString toString(ParserLanguage language);

// The word sets the text colouring highlights, built once per process and read-only after.
// Words are held in lower case (the word rules compare without regard to case), except the
// directive names, which are matched with their case.
class KeywordSets
{
public:
    enum class Key { Empty, Keywords, Types, PpDirective, Member, Error, Successful, Warning, ConsoleCommands };

    // The set for the key and language. KEYWORDS, TYPES and PP_DIRECTIVE are those of C for
    // either language here: no colouring lookup reads the C++ sets. MEMBER is empty for C.
    static const QSet<QString> &getKeywords(Key key, ParserLanguage language = ParserLanguage::C);
};

} // namespace ombrel::sql::colouring
