// plumgrove-sandbox: serves the three services on loopback until stopped.
// Prints the settings that point the application at it (PLUMGROVE_*=...)
// and can merge them into a JSON settings file.

#include "sandbox/Sandbox.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Writes to stderr, since stdout carries only the settings lines. It does not end the process: the
// caller picks the status, 0 for --help and 2 for a command line that cannot be used.
void usage()
{
    std::fprintf(stderr,
                 "usage: plumgrove-sandbox [--host ADDR] [--port N] [--public-port N] [--data DIR]\n"
                 "                         [--settings-file PATH] [--rsa-bits N] [--verbose]\n"
                 "                         [--fault SERVICE:METHOD:PATH=FAULT[*TIMES]]...\n"
                 "Serves the account, content and community services on ADDR:N (default 127.0.0.1, a free\n"
                 "port), prints PLUMGROVE_*=value settings lines, and stops on SIGINT or SIGTERM. Its\n"
                 "addresses name --public-port when given (a relay in front of it).\n"
                 "--fault makes a route misbehave (every time, or TIMES times): close, reset, close-unhandled,\n"
                 "server-error, garbage, truncated, wrong-type, stall, slow:N (its answers at N kB/s per\n"
                 "connection), cut[:N] (its answers close half-way, at N kB/s if given), header-cut (the\n"
                 "status line and half a field, then the connection closes), gzip (the whole answer\n"
                 "gzip-encoded, whatever was asked), coding[:NAME] (the whole answer unchanged, named\n"
                 "encoded by NAME, binary if not given) or coded[:LIST] (the whole answer coded by each\n"
                 "coding of LIST in turn, comma-separated: gzip, deflate, br, zstd, identity; gzip if not\n"
                 "given; named so); e.g. community:POST:post/reply=close, community:GET:images/*=slow:500,\n"
                 "community:GET:images/*=coded:gzip,gzip.\n");
}

} // namespace

int main(int argc, char** argv)
{
    sandbox::Sandbox::Options options;
    std::string settingsFile;
    std::vector<std::string> faults;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the argument after the option and moves i past it, so the loop does not read the
        // value as an option of its own. Whatever follows is taken: in "--host --verbose" the host
        // becomes "--verbose". With nothing left, the process exits here.
        auto next = [&]() -> const char* {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        // The numeric options go through atoi, which gives 0 for text without a leading number;
        // for --port that means any free port.
        if (arg == "--host") options.host = next();
        else if (arg == "--port") options.port = std::atoi(next());
        else if (arg == "--public-port") options.publicPort = std::atoi(next());
        else if (arg == "--data") options.dataDir = next();
        else if (arg == "--settings-file") settingsFile = next();
        else if (arg == "--rsa-bits") options.rsaBits = std::atoi(next());
        else if (arg == "--verbose") options.verbose = true;
        else if (arg == "--fault") faults.emplace_back(next());
        else if (arg == "--help" || arg == "-h") { usage(); return 0; }
        else { usage(); return 2; }
    }

    // Block the stop signals before any thread starts, so they all inherit
    // the mask and only sigwait() below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    sandbox::Sandbox server(options);
    // Faults go in once the server exists but before start(), so the very first request can meet
    // them. One that does not parse ends the run before a port is bound.
    for (const auto& fault : faults) {
        if (!server.injectFault(fault)) {
            std::fprintf(stderr, "plumgrove-sandbox: not a fault: %s\n", fault.c_str());
            usage();
            return 2;
        }
    }
    if (!server.start()) {
        std::fprintf(stderr, "plumgrove-sandbox: cannot listen on %s:%d\n", options.host.c_str(), options.port);
        return 1;
    }
    // Written only after start(): with port 0 the addresses are not known until a port is bound.
    if (!settingsFile.empty() && !server.writeSettingsFile(settingsFile)) {
        std::fprintf(stderr, "plumgrove-sandbox: cannot write %s\n", settingsFile.c_str());
        server.stop();
        return 1;
    }
    std::fputs(server.settingsLines().c_str(), stdout);
    // Into a pipe or file stdout is fully buffered and sigwait() below blocks, so without the
    // flush a script reading the settings would wait until the server ends.
    std::fflush(stdout);
    std::fprintf(stderr, "plumgrove-sandbox: serving on port %d (data %s)\n", server.port(),
                 server.dataDir().c_str());

    int sig = 0;
    // A stop signal that came after the mask was set is still pending and is taken here at once.
    // stop() then runs as ordinary code in the main thread, not inside a signal handler.
    sigwait(&stopSignals, &sig);
    server.stop();
    return 0;
}
