// Quiet: the wait that shows nothing more happens, in place of sleeping a fixed time.
//
// The client is quiet when no HTTP request is pending (started and neither delivered nor
// cancelled), no web page is being laid out off the main thread, the fake servers given are idle
// (no request being answered; a stalled answer, which never comes, does not count), and the main
// run loop has nothing ready to run. From then on nothing can reach the client until it starts
// something itself or the clock moves, so a test can check that a callback did not come, a request
// was not sent again, a cancelled load stays silent. Timers are not waited for: under the manual
// clock they fire only when a test moves it.
#pragma once

#include <initializer_list>

#include "kit/testing/FakeServer.h"

namespace kit::testing {

// Runs the main loop until the client is quiet, or `timeoutSeconds` of real time have passed;
// returns whether it became quiet.
bool waitForQuiet(std::initializer_list<const FakeServer*> servers = {},
                  double timeoutSeconds = 10);
inline bool waitForQuiet(const FakeServer& server, double timeoutSeconds = 10) {
    return waitForQuiet({&server}, timeoutSeconds);
}

}  // namespace kit::testing
