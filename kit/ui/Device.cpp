/*
 * Reads and writes go to one process-wide state, built with its defaults on first use, so a value
 * set here holds for later callers until reset() puts a fresh state in its place.
 */
#include "kit/ui/Device.h"

#include <cstdlib>

namespace kit {

namespace {
struct DeviceState {
    std::string model = "iPhone";
    std::string version = "7.0";
};
DeviceState& state() {
    static DeviceState s;
    return s;
}
}  // namespace

std::string Device::model() {
    return state().model;
}
void Device::setModel(const std::string& model) {
    state().model = model;
}
std::string Device::systemVersion() {
    return state().version;
}
void Device::setSystemVersion(const std::string& version) {
    state().version = version;
}
int Device::systemMajorVersion() {
    // atoi stops at the first character that is not a digit, so "10.3.1" gives 10; text without a
    // leading number gives 0.
    return std::atoi(state().version.c_str());
}
void Device::reset() {
    state() = DeviceState();
}

}  // namespace kit
