/*
 * Keeps one map of texts, filled from the built-in table and then overlaid with the strings of
 * settings.json when the shared instance is first asked for. Later set() calls change that map
 * only, never the file. Numeric getters parse the text at each call, so a change shows at once,
 * and an unusable text falls back to the built-in table.
 */
#include "kit/base/Settings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "kit/base/AppPaths.h"
#include "kit/base/Json.h"

namespace kit {

namespace {
std::unique_ptr<Settings>& slot() {
    static std::unique_ptr<Settings> s;
    return s;
}

const std::map<std::string, std::string>& builtIn() {
    static const std::map<std::string, std::string> values = {
        {"serverHost", "127.0.0.1"},
        {"passwordKey", "pradowek"},
        {"storeLink", "https://apps.apple.com/cn/app/id000000000"},
        {"httpMaxAnswerBytes", "16777216"},
        {"httpDeadlineSeconds", "60"},
        {"httpInactivitySeconds", "15"},
        {"imageMaxPixels", "4096"},
        {"webPageMaxBytes", "2097152"},
        {"webPageMaxElements", "20000"},
        {"webPagePicturePixels", "33554432"},
        {"webPageTileBytes", "8388608"},
    };
    return values;
}
}  // namespace

Settings& Settings::shared() {
    if (!slot())
        slot().reset(new Settings());
    return *slot();
}

// Destroys the instance, so a reference taken from shared() earlier must not be used after this.
void Settings::resetShared() {
    slot().reset();
}

Settings::Settings() : values_(builtIn()) {
    std::string text;
    if (!readFile(AppPaths::library() / "settings.json", text))
        return;
    OptJson file = parseJson(text);
    if (!file || !file->is_object())
        return;
    // Values that are not JSON strings are skipped: 30 without quotes leaves the built-in text,
    // "30" replaces it. Names outside the built-in table are stored too.
    for (auto& [name, value] : file->items())
        if (value.is_string())
            values_[name] = value.get<std::string>();
}

std::string Settings::get(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? std::string() : it->second;
}

double Settings::number(const std::string& name) const {
    // The whole text must parse: "60s" stops at the s and gives 0.0, as zero, negative and
    // infinite values do, so 0.0 means unusable.
    auto parse = [](const std::string& text) {
        char* end = nullptr;
        double value = std::strtod(text.c_str(), &end);
        bool whole = !text.empty() && end && *end == '\0';
        return whole && std::isfinite(value) && value > 0 ? value : 0.0;
    };
    if (double value = parse(get(name)); value > 0)
        return value;
    auto it = builtIn().find(name);
    return it == builtIn().end() ? 0.0 : parse(it->second);
}

size_t Settings::httpMaxAnswerBytes() const {
    // Capped before the cast, because converting a double beyond the integer type's range is
    // undefined.
    return static_cast<size_t>(std::min(number("httpMaxAnswerBytes"), 1e15));
}

double Settings::httpDeadlineSeconds() const {
    return number("httpDeadlineSeconds");
}

double Settings::httpInactivitySeconds() const {
    return number("httpInactivitySeconds");
}

int Settings::imageMaxPixels() const {
    return static_cast<int>(std::min(number("imageMaxPixels"), 1e9));
}

void Settings::set(const std::string& name, const std::string& value) {
    values_[name] = value;
}

}  // namespace kit
