// Fuzz target for addresses: an input is a base address and a reference on separate lines
// (the first newline splits them). Both are parsed, written out and parsed again, the reference
// is resolved against the base, and both go through the URL, form and query escapes.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "kit/net/HttpClient.h"
#include "kit/net/Url.h"

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

bool isUnreserved(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Every byte of `escaped` is unreserved or part of a "%XX" escape.
bool onlyEscapes(const std::string& escaped) {
    for (size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] == '%') {
            if (i + 2 >= escaped.size() ||
                !std::isxdigit(static_cast<unsigned char>(escaped[i + 1])) ||
                !std::isxdigit(static_cast<unsigned char>(escaped[i + 2])))
                return false;
            i += 2;
        } else if (!isUnreserved(escaped[i])) {
            return false;
        }
    }
    return true;
}

void takeApart(const std::string& text) {
    std::optional<kit::Url> url = kit::Url::parse(text);
    if (!url)
        return;
    check(!url->path.empty() && url->path.front() == '/');
    std::string written = url->text();
    std::optional<kit::Url> again = kit::Url::parse(written);
    check(again.has_value());
    check(again->sameHostAs(*url));
    (void)url->effectivePort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\n');
    const std::string base = input.substr(0, split);
    const std::string reference = split == std::string::npos ? "" : input.substr(split + 1);

    takeApart(base);
    takeApart(reference);
    const std::string resolved = kit::Url::resolve(base, reference);
    if (!resolved.empty() && kit::Url::schemeOf(reference).empty() && kit::Url::parse(base))
        check(kit::Url::parse(resolved).has_value());
    takeApart(resolved);

    check(onlyEscapes(kit::escapeQueryValue(input)));
    (void)kit::escapeUrl(input);
    (void)kit::formEscape(input);
    return 0;
}
