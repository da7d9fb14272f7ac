#include "kit/testing/Quiet.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "kit/base/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "kit/ui/WebPageView.h"

namespace kit::testing {

bool waitForQuiet(std::initializer_list<const FakeServer*> servers, double timeoutSeconds) {
    std::vector<const FakeServer*> watched(servers);
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    auto& loop = RunLoop::main();
    for (;;) {
        loop.drain();
        bool idle = HttpClient::shared().pendingCount() == 0 &&
                    WebPageView::layoutsUnderWay() == 0 &&
                    std::all_of(watched.begin(), watched.end(),
                                [](const FakeServer* s) { return !s || s->busyCount() == 0; });
        // Nothing ran in the last turn and nothing is on its way: quiet. The check runs after
        // the drain, so an answer delivered meanwhile is seen as work, not as quiet.
        if (idle && !loop.runOnce(0))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        loop.runOnce(0.01);
    }
}

}  // namespace kit::testing
