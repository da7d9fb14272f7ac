// Url: an absolute http(s)-style address taken apart, and references resolved against it.
//
// parse() splits "scheme://host[:port]/path?query#fragment" (scheme and host lower-cased, the
// port kept as written, "" when absent); it returns nullopt for anything without a scheme and
// "//", and for an authority that is no host (blanks, controls, a colon outside brackets, a port
// that is not digits). resolve() turns a reference found in a page (an absolute address,
// "//host/...", "/path", "path", "../path", "?query", "#fragment") into an absolute address
// against a base, with the "." and ".." segments of the path removed; a reference with a
// scheme of its own ("javascript:", "mailto:", "file:") comes back as it is, for the caller to
// judge. Pure functions: any thread.
#pragma once

#include <optional>
#include <string>

namespace kit {

struct Url {
    std::string scheme;  // "http", "https", ...
    std::string host;
    std::string port;      // "" for the scheme's own
    std::string path;      // from its leading '/', "/" at least
    std::string query;     // without the '?'; "" when none
    std::string fragment;  // without the '#'

    static std::optional<Url> parse(const std::string& text);
    // The address written out again ("scheme://host[:port]path[?query][#fragment]").
    std::string text() const;
    bool isHttp() const { return scheme == "http" || scheme == "https"; }
    // The port, or the scheme's own when none is written ("80", "443").
    std::string effectivePort() const;
    // Same scheme family aside, the same host and port.
    bool sameHostAs(const Url& other) const;

    // `reference` resolved against `base`; "" when the base is not an address and the
    // reference is not absolute.
    static std::string resolve(const std::string& base, const std::string& reference);
    // The scheme of a reference, lower-cased ("" for a relative one).
    static std::string schemeOf(const std::string& reference);
};

}  // namespace kit
