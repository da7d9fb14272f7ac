// Session: the signed-in session as the screens send it: the session token kept under
// keys::SessionToken and the account fields stored at sign-in (see core/UserDefaultKeys.h).
//
// Each value is read from the shared user-defaults store when asked, so a sign-in or a sign-out
// is seen by the next request; an absent value stays absent, and an absent form value is left
// out of the form (core/FormData.h). Main thread only.
#pragma once

#include "core/FormData.h"
#include "kit/base/Json.h"

namespace core {

class Session {
public:
    // The form field that carries the session token.
    static constexpr const char* kTokenField = "iPlanetDirectoryPro";

    static kit::OptJson token();
    // Whether a session token is stored.
    static bool hasToken();
    // The card account `accountKey`, the holder's number `snoKey`, the system user id
    // `UserIdKey`.
    static kit::OptJson account();
    static kit::OptJson sno();
    static kit::OptJson userId();

    // The token field {iPlanetDirectoryPro: token}, for a form written out in place.
    static Form::value_type tokenField();
    // The account field {account: accountKey}.
    static Form::value_type accountField();
    // Adds the token field to `form` (a field of that name already there is replaced).
    static void addSessionFields(Form& form);
};

}  // namespace core
