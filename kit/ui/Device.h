// Device: what the client can read about the phone it runs on.
//
// Headless the model is "iPhone" and the system version "7.0" (a system whose table cells have
// a tint colour); tests may set either. reset() brings the defaults back.
#pragma once

#include <string>

namespace kit {

class Device {
public:
    static std::string model();
    static void setModel(const std::string& model);
    static std::string systemVersion();
    static void setSystemVersion(const std::string& version);
    // The major number of the system version (7 for "7.0").
    static int systemMajorVersion();
    static void reset();
};

}  // namespace kit
