// Opening an address in the desktop's web browser.
//
// Only http and https addresses are opened; anything else does nothing. The browser is started
// without a shell, with the address as one argument (xdg-open, or the command in the setting
// "browserCommand"), so no character of the address can change what runs. The browser's output
// is thrown away, never mixed into the client's: an address may carry the session token. While
// a recorder is installed (tests, headless runs), addresses are recorded instead of opened.
#pragma once

#include <functional>
#include <string>

namespace kit {

// Returns true when the address was handed to the browser (or to the recorder).
bool openInBrowser(const std::string& url);

// Installs a recorder that receives every address instead of the browser; an empty function
// removes it.
void setBrowserRecorder(std::function<void(const std::string&)> recorder);

}  // namespace kit
