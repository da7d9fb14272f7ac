// Fuzz target for the script language: an input is parsed as a script. A script that parses
// gives commands in the order of their lines, each naming the line it came from; one that does
// not says why.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kit/render/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto commands = kit::Script::parse(input, error);
    if (!commands) {
        if (error.empty())
            std::abort();
        return 0;
    }
    int line = 0;
    for (const kit::ScriptCommand& command : *commands) {
        if (command.line <= line)
            std::abort();
        line = command.line;
    }
    return 0;
}
