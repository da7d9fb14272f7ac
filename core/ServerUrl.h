// The application server's address: "http://%@:8070" with the user default `Server`, formed
// anew for every request so that a changed host takes effect at once.
#pragma once

#include <string>
#include <string_view>

namespace core {

// "http://<Server>:8070".
std::string baseUrl();

// A request URL from a path format such as "%@/Api/Card/GetCardEaccInfo": the first "%@" is
// the base URL.
std::string serverUrl(std::string_view pathFormat);

// True for a path on the server, one that starts with a single "/": appended to the base URL it
// stays on the server. "@host/x", "//host/x" or a full address would lead elsewhere.
bool isServerPath(std::string_view path);

}  // namespace core
