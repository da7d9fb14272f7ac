/*
 * Reads the session values from the shared user defaults at each call and wraps two of them as
 * form fields, keeping no copy here.
 */
#include "core/Session.h"

#include "core/UserDefaultKeys.h"
#include "kit/base/UserDefaults.h"

namespace core {

kit::OptJson Session::token() {
    return kit::UserDefaults::standard().object(keys::SessionToken);
}

bool Session::hasToken() {
    return kit::UserDefaults::standard().contains(keys::SessionToken);
}

kit::OptJson Session::account() {
    return kit::UserDefaults::standard().object(keys::Account);
}

kit::OptJson Session::sno() {
    return kit::UserDefaults::standard().object(keys::Sno);
}

kit::OptJson Session::userId() {
    return kit::UserDefaults::standard().object(keys::UserId);
}

Form::value_type Session::tokenField() {
    return {kTokenField, token()};
}

Form::value_type Session::accountField() {
    return {"account", account()};
}

void Session::addSessionFields(Form& form) {
    // An absent token still replaces a field already in the form, so an older token does not stay
    // behind.
    form.insert_or_assign(kTokenField, token());
}

}  // namespace core
