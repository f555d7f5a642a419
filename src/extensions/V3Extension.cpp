/*
 * Supplies the line-joining that decoders share.
 */
#include "extensions/V3Extension.h"

namespace ombrel::extensions {

V3Extension::~V3Extension() = default;

void V3Extension::addLine(const QString &line)
{
    // Presence is tested, not emptiness, so an empty first line still counts.
    value = value ? *value + QLatin1Char('\n') + line : line;
}

} // namespace ombrel::extensions
