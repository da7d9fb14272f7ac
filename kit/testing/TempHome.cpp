#include "kit/testing/TempHome.h"

#include <cstdlib>
#include <string>

#include "kit/base/AppPaths.h"
#include "kit/base/Clock.h"
#include "kit/base/Log.h"
#include "kit/base/RunLoop.h"
#include "kit/base/Settings.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/Application.h"

namespace kit::testing {

namespace fs = std::filesystem;

namespace {
void resetShared() {
    // The UI first: what it releases may post tasks, which the run loop's reset then drops.
    Application::resetShared();
    RunLoop::main().reset();
    Clock::useReal();
    UserDefaults::resetStandard();
    Settings::resetShared();
    Log::setSink({});
    Log::setEnabled(std::nullopt);
}
}  // namespace

TempHome::TempHome() {
    std::string tmpl = (fs::temp_directory_path() / "campuscard-test-XXXXXX").string();
    if (char* made = ::mkdtemp(tmpl.data()))
        path_ = made;
    AppPaths::setHome(path_);
    resetShared();
}

TempHome::~TempHome() {
    resetShared();
    std::error_code ec;
    fs::remove_all(path_, ec);
}

}  // namespace kit::testing
