// The sample application server: a small, consistent sample school for running and testing
// the campus card client on one machine.
//
//   sampleserver [--host 127.x.y.z] [--data DIR] [--config KEY=VALUE]...
//
// It listens on port 8070 of a loopback address (127.0.0.1 unless --host names another, so
// that several can run side by side), reads the school from DIR (the data folder of the source
// tree by default), and lets --config replace or add configuration items (for example
// --config FirstPage=0 for the single-page look). Once it listens it prints one line,
// "sampleserver: listening on http://HOST:8070", and serves until SIGINT or SIGTERM.
#include <arpa/inet.h>
#include <signal.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "sampleserver/HttpServer.h"
#include "sampleserver/RouteKit.h"
#include "sampleserver/SampleData.h"
#include "sampleserver/SampleRoutes.h"
#include "sampleserver/SchoolState.h"

namespace {

constexpr int kPort = 8070;

struct Options {
    std::string host = "127.0.0.1";
    std::string data = SAMPLESERVER_DATA_DIR;
    std::vector<std::pair<std::string, std::string>> config;
};

constexpr const char* kUsage =
    "usage: sampleserver [--host 127.x.y.z] [--data DIR] [--config KEY=VALUE]...\n";

int usage(const std::string& message) {
    std::cerr << "sampleserver: " << message << "\n" << kUsage;
    return 2;
}

// Only loopback addresses: the sample school is for this machine alone.
bool isLoopback(const std::string& host) {
    in_addr address{};
    if (::inet_pton(AF_INET, host.c_str(), &address) != 1)
        return false;
    return (ntohl(address.s_addr) >> 24) == 127;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (i + 1 >= argc)
            return usage("missing value after " + arg);
        std::string value = argv[++i];
        if (arg == "--host") {
            options.host = value;
        } else if (arg == "--data") {
            options.data = value;
        } else if (arg == "--config") {
            auto equals = value.find('=');
            if (equals == 0 || equals == std::string::npos)
                return usage("--config takes KEY=VALUE");
            options.config.emplace_back(value.substr(0, equals), value.substr(equals + 1));
        } else {
            return usage("unknown option " + arg);
        }
    }
    if (!isLoopback(options.host))
        return usage("--host must be a loopback address 127.x.y.z");

    // Before any thread: the local times of the answers are worked out without the C library
    // reading the time zone again.
    sampleserver::route::readTimeZone();
    std::string error;
    auto data = sampleserver::SampleData::load(options.data, options.config, error);
    if (!data) {
        std::cerr << "sampleserver: " << error << "\n";
        return 1;
    }
    sampleserver::SchoolState state(*data);
    sampleserver::SampleRoutes routes(*data, state);
    sampleserver::HttpServer server;
    try {
        routes.install(server);
    } catch (const std::exception& e) {
        std::cerr << "sampleserver: " << e.what() << "\n";
        return 1;
    }
    // Address reuse only: the library's default would also let a second server bind the same
    // address and port, and share its requests with the first.
    // The library listens with a backlog of 5, too few for a burst of connections; keep the
    // socket to widen it once bound (Linux takes a second listen()).
    socket_t listening = -1;
    server.set_socket_options([&listening](socket_t fd) {
        int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listening = fd;
    });

    // The signals that end the server are taken by this thread alone, with sigwait below; the
    // worker threads made from here on inherit the mask. A client that goes away mid-answer
    // must not end the process.
    ::signal(SIGPIPE, SIG_IGN);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    if (!server.bind_to_port(options.host.c_str(), kPort)) {
        std::cerr << "sampleserver: cannot listen on " << options.host << ":" << kPort << "\n";
        return 3;
    }
    if (listening >= 0)
        ::listen(listening, 1024);
    std::thread listener([&server] {
        server.listen_after_bind();
        ::kill(::getpid(), SIGTERM);  // the listener ended on its own: end the process too
    });
    // A stop() before the listening loop runs would be missed; say "listening" only once it runs.
    for (int i = 0; i < 5000 && !server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::printf("sampleserver: listening on http://%s:%d\n", options.host.c_str(), kPort);
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.stop();
    listener.join();
    return 0;
}
