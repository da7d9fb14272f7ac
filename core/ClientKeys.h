// ClientKeys: the user-defaults keys the client writes for itself.
//
// The server's configuration and its function codes also land in the user-defaults store, under
// names the server chooses. A name that is one of the client's own keys (the server host, the
// session token, the user keys, the start-up and poll marks, the sign-in flags "<code>login"
// and the others below) is never written from there: a configuration pair "Server" would
// otherwise send every later request, the sign-in included, to another host.
#pragma once

#include <string>

namespace core {

class ClientKeys {
public:
    // True for a key the client writes for itself.
    static bool isClientKey(const std::string& key);
    // True for a configuration key the client reads (`Vesion`, `IsMustUpgrade`, `Remark`,
    // `FunVesion`, `SchCode`, `SchName`, `FirstPage`): taken from the configuration, never from
    // a function code.
    static bool isConfigurationKey(const std::string& key);
};

}  // namespace core
