// Signing in through the client's own sign-in screen, for the end-to-end tests that run a
// screen family against the sample school: the screen is pushed on the driver's navigation
// controller, the number and password are typed, "登 录" is tapped, and the wait ends when the
// session token is stored. The sign-in screen stays on the stack below what is pushed next.
#pragma once

#include <memory>
#include <string>

#include "kit/base/UserDefaults.h"
#include "kit/testing/Driver.h"
#include "shell/LoginView.h"

namespace testsupport {

inline bool signIn(kit::testing::Driver& driver, const std::string& number,
                   const std::string& password) {
    auto login = std::make_shared<shell::LoginView>();
    driver.push(login);
    return driver.runUntil([&] { return login->passTextField() != nullptr; }) &&
           driver.type(*login->userTextField(), number) &&
           driver.type(*login->passTextField(), password) && driver.tap("登 录") &&
           driver.runUntil(
               [] { return kit::UserDefaults::standard().contains("iPlanetDirectoryPro"); });
}

}  // namespace testsupport
