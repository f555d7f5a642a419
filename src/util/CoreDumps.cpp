#include "CoreDumps.h"

#include "util/LogCategories.h"

#include <cerrno>
#include <cstring>

#include <sys/prctl.h>
#include <sys/resource.h>

namespace ombrel::util {

bool CoreDumps::disable()
{
    bool ok = true;
    const struct rlimit none = {0, 0};
    if (::setrlimit(RLIMIT_CORE, &none) != 0) {
        qCWarning(lcUtil, "Core dumps could not be limited: %s", std::strerror(errno));
        ok = false;
    }
    if (::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0) {
        qCWarning(lcUtil, "The process could not be made non-dumpable: %s", std::strerror(errno));
        ok = false;
    }
    return ok;
}

bool CoreDumps::areDisabled()
{
    struct rlimit limit = {};
    if (::getrlimit(RLIMIT_CORE, &limit) != 0)
        return false;
    return limit.rlim_cur == 0 && limit.rlim_max == 0 && ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 0;
}

} // namespace ombrel::util
