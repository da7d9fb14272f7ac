#include "sampleserver/InfoRoutes.h"

#include <httplib.h>

#include "sampleserver/RouteKit.h"

namespace sampleserver {

void installInfoRoutes(httplib::Server& server, const SampleData& data, SchoolState& state) {
    (void)server;
    (void)data;
    (void)state;
}

}  // namespace sampleserver
