// The client installed as a desktop program: `cmake --install` of this build into a prefix of
// the test's own puts the program, its resources, the desktop entry and the icons in place, and
// the installed program starts headless against the real sample server, drawing with the
// resources beside it, and writes its shot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kit/render/PngEncoder.h"
#include "kit/testing/ProgramRun.h"
#include "kit/testing/SampleServerProcess.h"
#include "kit/testing/TempHome.h"
#include "kit/ui/Image.h"

namespace fs = std::filesystem;
using kit::testing::ProgramRun;
using kit::testing::runProgram;

namespace {

// This build's folder (the build puts its path here), which `cmake --install` installs from.
std::string buildFolder() {
    return CAMPUSCARD_BUILD_FOLDER;
}

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(InstalledProgramTest, InstallsTheProgramItsResourcesEntryAndIconsAndRunsFromThere) {
    kit::testing::TempHome home;
    fs::path prefix = home.path() / "prefix";
    ProgramRun install =
        runProgram({.program = "/usr/bin/env",
                    .arguments = {"cmake", "--install", buildFolder(), "--prefix", prefix.string()},
                    .seconds = 120});
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;

    fs::path program = prefix / "bin" / "campuscard";
    fs::path resources = prefix / "share" / "campuscard" / "resources";
    EXPECT_TRUE(fs::is_regular_file(program));
    EXPECT_TRUE(fs::is_regular_file(resources / "icon-school@2x.png"));
    std::string entry = readText(prefix / "share" / "applications" / "campuscard.desktop");
    for (const char* line :
         {"[Desktop Entry]", "\nType=Application\n", "\nName=校园卡\n", "\nExec=campuscard\n",
          "\nIcon=campuscard\n", "\nCategories=Office;Finance;\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << line << " in:\n" << entry;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        std::string name = std::to_string(size) + "x" + std::to_string(size);
        auto icon = kit::Image::fromFile(prefix / "share" / "icons" / "hicolor" / name / "apps" /
                                         "campuscard.png");
        ASSERT_TRUE(icon) << name;
        EXPECT_EQ(icon->pixelWidth(), size);
        EXPECT_EQ(icon->pixelHeight(), size);
    }

    // The installed program draws with the installed resources, not the source tree's: the
    // first guide page, made one flat colour there, shows so in its shot.
    std::vector<uint8_t> flat(640 * 1136 * 4);
    for (size_t i = 0; i < flat.size(); i += 4) {
        flat[i] = 0x12;
        flat[i + 1] = 0xab;
        flat[i + 2] = 0x34;
        flat[i + 3] = 0xff;
    }
    std::ofstream(resources / "0@2x.png", std::ios::binary | std::ios::trunc)
        << kit::PngEncoder::encode(flat.data(), 640, 1136, 640 * 4);

    kit::testing::SampleServerProcess server;
    ASSERT_TRUE(server.running()) << server.startError();
    fs::path script = home.path() / "guide.txt";
    std::ofstream(script) << "wait 1\nshot guide\n";
    fs::path out = home.path() / "shots";
    ProgramRun run =
        runProgram({.program = program.string(),
                    .arguments = {"--headless", "--server", server.host(), "--script",
                                  script.string(), "--out", out.string()},
                    .environment = {"CAMPUSCARD_HOME=" + (home.path() / "app").string(),
                                    "CAMPUSCARD_RESOURCES", "DISPLAY", "WAYLAND_DISPLAY"},
                    .seconds = 120});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    auto shot = kit::Image::fromFile(out / "guide.png");
    ASSERT_TRUE(shot) << run.out << run.err;
    EXPECT_EQ(shot->pixelAt(320, 700), 0x12ab34ffu) << "the installed guide page";
}
