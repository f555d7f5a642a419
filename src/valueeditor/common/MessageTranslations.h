#pragma once

#include "valueeditor/common/MessageCatalogue.h"

namespace ombrel::valueeditor::common {

// The German and French variants of the value-editor catalogue. The German variant leaves
// out the browse button, the byte-count texts and the hash-method label, which show in
// English; the French variant holds every key of the English base.
MessageCatalogue::Texts germanMessageTexts();
MessageCatalogue::Texts frenchMessageTexts();

} // namespace ombrel::valueeditor::common
