#include "FontPreferenceStore.h"

#include "shell/StaticVersion.h"
#include "util/AtomicFileWriter.h"
#include "util/LogCategories.h"

#include <QFile>
#include <QRegularExpression>

namespace ombrel::preferences {

namespace {

// Java's properties escapes: \t \n \r \f, \uXXXX, and a backslash before any other
// character stands for that character.
QString fontStoreUnescape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\\') || i + 1 >= text.size()) {
            out.append(c);
            continue;
        }
        const QChar n = text.at(++i);
        switch (n.unicode()) {
        case 't': out.append(QLatin1Char('\t')); break;
        case 'n': out.append(QLatin1Char('\n')); break;
        case 'r': out.append(QLatin1Char('\r')); break;
        case 'f': out.append(QLatin1Char('\f')); break;
        case 'u': {
            bool ok = false;
            const QString hex = text.mid(i + 1, 4);
            const uint code = hex.toUInt(&ok, 16);
            if (ok && hex.size() == 4) {
                out.append(QChar(char16_t(code)));
                i += 4;
            } else {
                out.append(n);
            }
            break;
        }
        default: out.append(n);
        }
    }
    return out;
}

bool fontStoreContinues(const QString &line)
{
    int count = 0;
    for (qsizetype i = line.size() - 1; i >= 0 && line.at(i) == QLatin1Char('\\'); --i)
        ++count;
    return count % 2 == 1;
}

} // namespace

FontPreferenceStore &FontPreferenceStore::instance()
{
    static FontPreferenceStore store(fileName());
    return store;
}

QString FontPreferenceStore::fileName()
{
    return shell::StaticVersion::settingsFolder() + QStringLiteral("/ombrelfont.properties");
}

FontPreferenceStore::FontPreferenceStore(const QString &file, QObject *parent) : QObject(parent), m_file(file)
{
    load();
}

void FontPreferenceStore::load()
{
    m_values.clear();
    m_changed = false;
    QFile in(m_file);
    if (!in.exists())
        return;
    if (!in.open(QIODevice::ReadOnly)) {
        qCWarning(util::lcSettings).noquote() << "The font settings" << m_file << "could not be read:" << in.errorString();
        return;
    }
    m_values = parseProperties(QString::fromUtf8(in.readAll()));
}

QHash<QString, QString> FontPreferenceStore::parseProperties(const QString &text)
{
    QHash<QString, QString> values;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    QString logical;
    bool continued = false;
    for (const QString &raw : lines) {
        QString line = raw;
        // Leading blanks go, on continuation lines too.
        qsizetype start = 0;
        while (start < line.size() && (line.at(start) == QLatin1Char(' ') || line.at(start) == QLatin1Char('\t')
                                       || line.at(start) == QLatin1Char('\f')))
            ++start;
        line = line.mid(start);
        if (!continued && (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char('!'))))
            continue;
        if (fontStoreContinues(line)) {
            logical += line.chopped(1);
            continued = true;
            continue;
        }
        logical += line;
        continued = false;
        // The key ends at the first unescaped '=', ':' or blank.
        qsizetype keyEnd = 0;
        while (keyEnd < logical.size()) {
            const QChar c = logical.at(keyEnd);
            if (c == QLatin1Char('\\')) {
                keyEnd += 2;
                continue;
            }
            if (c == QLatin1Char('=') || c == QLatin1Char(':') || c == QLatin1Char(' ') || c == QLatin1Char('\t')
                || c == QLatin1Char('\f'))
                break;
            ++keyEnd;
        }
        keyEnd = qMin(keyEnd, logical.size());
        qsizetype valueStart = keyEnd;
        while (valueStart < logical.size()
               && (logical.at(valueStart) == QLatin1Char(' ') || logical.at(valueStart) == QLatin1Char('\t')))
            ++valueStart;
        if (valueStart < logical.size()
            && (logical.at(valueStart) == QLatin1Char('=') || logical.at(valueStart) == QLatin1Char(':'))) {
            ++valueStart;
            while (valueStart < logical.size()
                   && (logical.at(valueStart) == QLatin1Char(' ') || logical.at(valueStart) == QLatin1Char('\t')))
                ++valueStart;
        }
        values.insert(fontStoreUnescape(logical.left(keyEnd)), fontStoreUnescape(logical.mid(valueStart)));
        logical.clear();
    }
    if (continued && !logical.isEmpty())
        values.insert(fontStoreUnescape(logical), QString());
    return values;
}

bool FontPreferenceStore::getBoolean(const QString &key) const
{
    return getString(key).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

void FontPreferenceStore::setValue(const QString &key, const QString &text)
{
    if (m_values.contains(key) && m_values.value(key) == text)
        return;
    m_values.insert(key, text);
    m_changed = true;
    if (key == FONT)
        Q_EMIT fontChanged(fromStoredForm(text));
}

void FontPreferenceStore::setToDefault(const QString &key)
{
    if (!m_values.remove(key))
        return;
    m_changed = true;
    if (key == FONT)
        Q_EMIT fontChanged(std::nullopt);
}

bool FontPreferenceStore::saveFontFile(QString *error)
{
    const QByteArray bytes = QByteArrayLiteral("font=") + getString(FONT).toUtf8();
    return util::AtomicFileWriter::write(m_file, bytes, error);
}

std::optional<QFont> FontPreferenceStore::font() const
{
    return contains(FONT) ? fromStoredForm(getString(FONT)) : std::nullopt;
}

QString FontPreferenceStore::toStoredForm(const QFont &font)
{
    return font.toString() + QLatin1Char(';');
}

std::optional<QFont> FontPreferenceStore::fromStoredForm(const QString &text)
{
    const QStringList entries = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (entries.isEmpty())
        return std::nullopt;
    const QString entry = entries.first().trimmed();
    // The form of earlier versions: version|face|height|style|... (style 1 bold, 2 italic).
    static const QRegularExpression legacy(QStringLiteral("^\\d+\\|([^|]+)\\|(\\d+(?:\\.\\d+)?)\\|(\\d+)(?:\\|.*)?$"));
    if (const auto m = legacy.match(entry); m.hasMatch()) {
        const double height = m.captured(2).toDouble();
        if (height <= 0)
            return std::nullopt;
        QFont font(m.captured(1).trimmed());
        font.setPointSizeF(height);
        const int style = m.captured(3).toInt();
        font.setBold(style & 1);
        font.setItalic(style & 2);
        return font;
    }
    // Qt's own description has at least ten comma-separated fields; anything shorter would
    // be taken for a bare face name.
    if (entry.count(QLatin1Char(',')) < 9)
        return std::nullopt;
    QFont font;
    if (!font.fromString(entry) || font.family().isEmpty())
        return std::nullopt;
    return font;
}

} // namespace ombrel::preferences
