#include "kit/base/Settings.h"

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
    };
    return values;
}
}  // namespace

Settings& Settings::shared() {
    if (!slot())
        slot().reset(new Settings());
    return *slot();
}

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
    for (auto& [name, value] : file->items())
        if (value.is_string())
            values_[name] = value.get<std::string>();
}

std::string Settings::get(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? std::string() : it->second;
}

void Settings::set(const std::string& name, const std::string& value) {
    values_[name] = value;
}

}  // namespace kit
