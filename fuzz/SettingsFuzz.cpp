// Fuzz target for the files the client reads back at start: an input is written as the
// settings file and as a user-defaults file of a private app home. The settings read as their
// kinds (every number positive and finite), and a defaults store loaded from the input (a
// damaged file is set aside) takes a value, writes it and finds it again when loaded anew.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/FuzzHome.h"
#include "kit/base/AppPaths.h"
#include "kit/base/Settings.h"
#include "kit/base/UserDefaults.h"

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzhome::make();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path library = kit::AppPaths::library();

    writeFile(library / "settings.json", input);
    kit::Settings::resetShared();
    kit::Settings& settings = kit::Settings::shared();
    check(settings.httpMaxAnswerBytes() > 0);
    check(settings.httpDeadlineSeconds() > 0 && std::isfinite(settings.httpDeadlineSeconds()));
    check(settings.imageMaxPixels() > 0);
    (void)settings.serverHost();
    (void)settings.passwordKey();

    const std::filesystem::path defaultsFile = library / "fuzz-defaults.json";
    writeFile(defaultsFile, input);
    {
        kit::UserDefaults defaults(defaultsFile);
        for (const char* key :
             {"Server", "iPlanetDirectoryPro", "flag", "MyNewsRead", "FirstPage"}) {
            (void)defaults.object(key);
            (void)defaults.text(key);
            (void)defaults.integer(key);
            (void)defaults.boolValue(key);
        }
        defaults.set("fuzz", kit::Json("value"));
        check(defaults.synchronize());
    }
    kit::UserDefaults again(defaultsFile);
    check(again.text("fuzz") == "value");

    std::error_code ec;
    std::filesystem::remove_all(library, ec);
    kit::Settings::resetShared();
    return 0;
}
