/*
 * Splits an address into its parts by cutting from the ends inward, joins them again, and resolves
 * page references on top of that. Parsing hands back either a complete value or nothing, so
 * resolving works on parts that have already passed the host and port checks. Resolving picks the
 * parts to keep from the base and those to take from the reference, cleans the path of dot
 * segments, then writes the text out. No state is shared between calls.
 */
#include "kit/net/Url.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "kit/base/Text.h"

namespace kit {

namespace {

// Drops blanks and control characters at both ends. The cast matters: where char is signed, UTF-8
// bytes would compare as negative and be trimmed too.
std::string trimmed(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= ' ')
        ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ')
        --b;
    return s.substr(a, b - a);
}

// The path with its "." and ".." segments taken out; ".." never climbs above the root.
std::string removeDotSegments(const std::string& path) {
    // Used as a stack: a name is pushed and ".." pops one, so "/a/b/../c" leaves a, c and gives
    // "/a/c". An empty segment is pushed like a name, which keeps a trailing slash.
    std::vector<std::string> out;
    size_t i = 1;  // past the leading '/'
    bool endsInFolder = false;
    while (i <= path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string::npos)
            j = path.size();
        std::string segment = path.substr(i, j - i);
        bool last = j >= path.size();
        if (segment == ".") {
            // A final "." or ".." names a folder, so the result must end in a slash: "/a/b/.."
            // becomes "/a/", not "/a".
            endsInFolder = last;
        } else if (segment == "..") {
            if (!out.empty())
                out.pop_back();
            endsInFolder = last;
        } else {
            out.push_back(segment);
            endsInFolder = false;
        }
        i = j + 1;
    }
    std::string result;
    for (const auto& s : out)
        result += "/" + s;
    if (endsInFolder || result.empty())
        result += "/";
    return result;
}

}  // namespace

std::string Url::schemeOf(const std::string& reference) {
    std::string r = trimmed(reference);
    size_t colon = r.find(':');
    if (colon == std::string::npos || colon == 0)
        return "";
    for (size_t i = 0; i < colon; ++i) {
        char c = r[i];
        bool ok = std::isalpha(static_cast<unsigned char>(c)) ||
                  (i > 0 && (std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' ||
                             c == '.'));
        if (!ok)
            return "";
    }
    return lower(r.substr(0, colon));
}

std::optional<Url> Url::parse(const std::string& input) {
    std::string text = trimmed(input);
    std::string scheme = schemeOf(text);
    if (scheme.empty() || text.compare(scheme.size(), 3, "://") != 0)
        return std::nullopt;
    Url u;
    u.scheme = scheme;
    std::string rest = text.substr(scheme.size() + 3);
    // The fragment is cut before the query, since a '?' after the '#' belongs to the fragment.
    if (size_t hash = rest.find('#'); hash != std::string::npos) {
        u.fragment = rest.substr(hash + 1);
        rest.resize(hash);
    }
    if (size_t q = rest.find('?'); q != std::string::npos) {
        u.query = rest.substr(q + 1);
        rest.resize(q);
    }
    size_t slash = rest.find('/');
    std::string authority = rest.substr(0, slash);
    // An address without a path gets "/", so resolve() can count on a leading slash in the base.
    u.path = slash == std::string::npos ? "/" : rest.substr(slash);
    if (size_t at = authority.rfind('@'); at != std::string::npos)
        authority = authority.substr(at + 1);  // user information is not part of the host
    size_t colon = authority.rfind(':');
    size_t bracket = authority.rfind(']');
    // Only a colon after the closing bracket starts a port: "[::1]:8080" gives port 8080, while
    // "[::1]" has none.
    if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
        u.port = authority.substr(colon + 1);
        authority.resize(colon);
    }
    u.host = lower(authority);
    // A port is digits; a host is a name or an address in brackets, without blanks, controls or
    // a second colon. Anything else is no address: written out again it would read as another
    // host, and no server could be reached by it.
    if (u.host.empty() || !std::all_of(u.port.begin(), u.port.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        }))
        return std::nullopt;
    const bool bracketed = u.host.front() == '[' && u.host.back() == ']';
    for (char c : bracketed ? u.host.substr(1, u.host.size() - 2) : u.host)
        if (static_cast<unsigned char>(c) <= ' ' || c == '\\' || c == '[' || c == ']' ||
            (c == ':' && !bracketed))
            return std::nullopt;
    return u;
}

std::string Url::text() const {
    std::string out = scheme + "://" + host;
    if (!port.empty())
        out += ":" + port;
    out += path.empty() ? "/" : path;
    if (!query.empty())
        out += "?" + query;
    if (!fragment.empty())
        out += "#" + fragment;
    return out;
}

std::string Url::effectivePort() const {
    if (!port.empty())
        return port;
    if (scheme == "https")
        return "443";
    if (scheme == "http")
        return "80";
    return "";
}

bool Url::sameHostAs(const Url& other) const {
    return host == other.host && effectivePort() == other.effectivePort();
}

std::string Url::resolve(const std::string& baseText, const std::string& referenceText) {
    std::string ref = trimmed(referenceText);
    if (!schemeOf(ref).empty()) {
        if (auto absolute = parse(ref)) {
            absolute->path = removeDotSegments(absolute->path);
            return absolute->text();
        }
        return ref;  // "javascript:...", "mailto:..." and the like
    }
    auto base = parse(baseText);
    if (!base)
        return "";
    Url u = *base;
    u.fragment.clear();
    if (ref.empty())
        return u.text();
    if (ref.compare(0, 2, "//") == 0) {
        // The reference brings its own host and borrows only the base's scheme.
        auto other = parse(u.scheme + ":" + ref);
        if (!other)
            return "";
        other->path = removeDotSegments(other->path);
        return other->text();
    }
    std::string fragment;
    if (size_t hash = ref.find('#'); hash != std::string::npos) {
        fragment = ref.substr(hash + 1);
        ref.resize(hash);
    }
    // Optional, to tell a bare "?", which clears the base's query, from no '?' at all, which keeps
    // it when the path is empty too.
    std::optional<std::string> query;
    if (size_t q = ref.find('?'); q != std::string::npos) {
        query = ref.substr(q + 1);
        ref.resize(q);
    }
    if (!ref.empty()) {
        if (ref[0] == '/') {
            u.path = ref;
        } else {
            // Everything up to the last slash stays: base path "/a/b.html" with "../c" gives
            // "/a/../c", then "/c".
            std::string folder = u.path.substr(0, u.path.rfind('/') + 1);
            u.path = folder + ref;
        }
        u.path = removeDotSegments(u.path);
        // A new path never inherits the base's query.
        u.query = query.value_or("");
    } else if (query) {
        u.query = *query;
    }
    u.fragment = fragment;
    return u.text();
}

}  // namespace kit
