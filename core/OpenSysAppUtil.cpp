/*
 * Forwards the address unchanged to the kit's browser call.
 */
#include "core/OpenSysAppUtil.h"

#include "kit/base/Browser.h"

namespace core {

void OpenSysAppUtil::openBrowser(const std::string& url) {
    kit::openInBrowser(url);
}

}  // namespace core
