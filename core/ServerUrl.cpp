/*
 * Turns path formats into request addresses on the host held in the user defaults.
 */
#include "core/ServerUrl.h"

#include "core/UserDefaultKeys.h"
#include "kit/base/UserDefaults.h"

namespace core {

std::string baseUrl() {
    return "http://" + kit::UserDefaults::standard().text(keys::Server) + ":8070";
}

std::string serverUrl(std::string_view pathFormat) {
    std::string format(pathFormat);
    auto at = format.find("%@");
    if (at == std::string::npos)
        return format;
    return format.replace(at, 2, baseUrl());
}

bool isServerPath(std::string_view path) {
    // The size tests guard the indexing: an empty path fails, "/" alone passes, and "//x" fails on
    // its second character.
    return path.size() >= 1 && path[0] == '/' &&
           (path.size() == 1 || (path[1] != '/' && path[1] != '\\'));
}

}  // namespace core
