// tintshow-serve: the server of tintshow --serve, run by tintshow with the
// same arguments. It reads them by the same option table.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "app/GalleryCommand.h"
#include "app/Options.h"
#include "serve/SiteServer.h"

namespace {

// Turns the command line into a ServeRequest and hands it to runServer, whose result becomes the
// exit status. The first check that fails prints one line through refuse and ends the program with
// status 2, before the server is run. A root, port or bind address that is not given keeps the
// request's default.
int refuse(const std::string& message) {
    std::fprintf(stderr, "tintshow: %s (tintshow --help lists the options)\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    std::optional<ParsedOptions> options = parseOptions(arguments, error);
    if (!options) return refuse(error);
    // The option table is shared with tintshow, so an option that parses may still have no meaning
    // here; it is refused by name, not ignored.
    for (const auto& [name, value] : options->given) {
        static constexpr std::string_view known[] = {"serve", "port", "bind", "follow", "dialect", "no-status", "max-pages"};
        if (std::find(std::begin(known), std::end(known), name) == std::end(known))
            return refuse("--" + std::string(name) + " does not go with --serve");
    }
    if (options->operands.size() > 1) return refuse("--serve serves one directory, not " + options->operands[1] + " too");
    serve::ServeRequest request;
    if (!options->operands.empty()) request.root = options->operands[0];
    if (std::optional<std::string> port = options->value("port")) {
        int n = -1;
        auto [end, failed] = std::from_chars(port->data(), port->data() + port->size(), n);
        // from_chars stops at the first character that is no digit, so the test of end refuses
        // 80x. An empty value fails too, 0 passes and 65536 does not.
        if (failed != std::errc{} || end != port->data() + port->size() || n < 0 || n > 65535)
            return refuse("--port takes a number from 0 to 65535, not " + *port);
        request.port = n;
    }
    if (std::optional<std::string> bind = options->value("bind")) request.bind = *bind;
    request.follow = options->has("follow");
    request.settings.maxPages = maxPagesOption(*options, request.settings.maxPages);
    if (request.settings.maxPages < 0) return refuse("--max-pages takes a number of screens of at least 1");
    request.settings.statusRow = !options->has("no-status");
    if (std::optional<std::string> name = options->value("dialect")) {
        request.settings.dialect = codes::dialectNamed(*name);
        if (!request.settings.dialect) return refuse("--dialect=" + *name + " is no dialect");
    }
    return serve::runServer(request, stderr);
}
