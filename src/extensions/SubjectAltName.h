#pragma once

#include "extensions/IssuerAltName.h"

namespace ombrel::extensions {

// Subject alternative name (2.5.29.17): read exactly like the issuer alternative name.
class SubjectAltName : public IssuerAltName
{
};

} // namespace ombrel::extensions
