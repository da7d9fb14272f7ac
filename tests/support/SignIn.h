// Signing in through the client's own sign-in screen, for the end-to-end tests that run a
// screen family against the sample school. signInOn types the number and password into a
// sign-in screen that is shown (one the dispatcher opened for a function, say), taps "登 录",
// and waits until the sign-in has stored a session token other than the one stored before.
// signIn first pushes a sign-in screen of its own on the driver's navigation controller; that
// screen stays on the stack below what is pushed next.
#pragma once

#include <memory>
#include <string>

#include "kit/base/UserDefaults.h"
#include "kit/testing/Driver.h"
#include "shell/LoginView.h"

namespace testsupport {

inline bool signInOn(kit::testing::Driver& driver, shell::LoginView& login,
                     const std::string& number, const std::string& password) {
    auto& defaults = kit::UserDefaults::standard();
    auto token = [&] { return defaults.object("iPlanetDirectoryPro"); };
    kit::OptJson before = token();
    return driver.runUntil([&] { return login.passTextField() != nullptr; }) &&
           driver.type(*login.userTextField(), number) &&
           driver.type(*login.passTextField(), password) && driver.tap("登 录") &&
           driver.runUntil([&] {
               kit::OptJson now = token();
               return now.has_value() && now != before;
           });
}

inline bool signIn(kit::testing::Driver& driver, const std::string& number,
                   const std::string& password) {
    auto login = std::make_shared<shell::LoginView>();
    driver.push(login);
    return signInOn(driver, *login, number, password);
}

}  // namespace testsupport
