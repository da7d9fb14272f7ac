// LocalNotification: a message the application schedules with the system for a later time.
//
// The fire date is in epoch seconds of the Clock. userInfo is a JSON object of the
// application's own. identifier is given by Application::scheduleLocalNotification.
#pragma once

#include <cstdint>
#include <string>

#include "kit/base/Json.h"

namespace kit {

struct LocalNotification {
    static constexpr const char* kDefaultSoundName = "UILocalNotificationDefaultSoundName";

    double fireDate = 0;
    std::string timeZone;  // "" for the device's default
    std::string alertBody;
    std::string alertAction;
    std::string soundName;
    int applicationIconBadgeNumber = 0;
    Json userInfo = Json::object();
    uint64_t identifier = 0;
};

}  // namespace kit
