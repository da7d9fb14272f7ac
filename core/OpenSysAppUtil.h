// OpenSysAppUtil: opens a web address in the system browser for the screens that link out
// (the store page, the OA lists).
#pragma once

#include <string>

namespace core {

class OpenSysAppUtil {
public:
    // Hands `url` to the system browser. Only http and https addresses are opened; any other
    // text (another scheme, no host, blanks) does nothing.
    static void openBrowser(const std::string& url);
};

}  // namespace core
