// The folders of the product include one another without a cycle, and the
// display-file rules include nothing of the folders above them. A folder
// is a top-level directory, or platform/host and platform/terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// "gallery/GalleryRun.h" gives "gallery", and "platform/host/X.h" gives "platform/host". A path
// without a slash comes back whole, so a source file at the root counts as a folder of its own.
std::string folderOf(const std::string& path) {
    std::size_t slash = path.find('/');
    std::string top = path.substr(0, slash);
    if (top != "platform" || slash == std::string::npos) return top;
    return path.substr(0, path.find('/', slash + 1));
}

// Folder -> folder -> one include that makes the edge, for the message.
using Edges = std::map<std::string, std::map<std::string, std::string>>;

Edges includeEdges() {
    const fs::path root = TINTSHOW_SOURCE_DIR;
    const std::set<std::string> notProduct = {"build", "tests", "fuzz", "bench", "scripts", "examples"};
    const std::regex include("#include \"([^\"]+/[^\"]+)\"");
    Edges edges;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        std::string path = fs::relative(it->path(), root).generic_string();
        // The names are compared with the whole path from the root, so only top-level directories
        // are left out; a nested "tests" is still walked. Recursion has to be turned off before
        // the iterator advances.
        if (it->is_directory() && (notProduct.count(path) || path.starts_with("."))) {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || (it->path().extension() != ".h" && it->path().extension() != ".cpp")) continue;
        std::ifstream in(it->path());
        std::string from = folderOf(path);
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            std::string to = folderOf(m[1].str());
            // Includes within a folder are dropped, or the search below would take them for
            // cycles. emplace keeps the first include found for an edge.
            if (to != from) edges[from].emplace(to, path + " includes " + m[1].str());
        }
    }
    return edges;
}

TEST(IncludeLayers, NoCycleBetweenFolders) {
    Edges edges = includeEdges();
    // Without this, a wrong source root that yields no includes would pass as free of cycles.
    ASSERT_FALSE(edges.empty());
    std::map<std::string, int> state;  // 1 on the path, 2 done
    std::vector<std::string> path;
    std::function<void(const std::string&)> visit = [&](const std::string& folder) {
        // Depth-first search: meeting a folder still in state 1 closes a cycle, while one in state
        // 2 has been fully explored and needs no second visit.
        state[folder] = 1;
        path.push_back(folder);
        for (const auto& [to, why] : edges[folder]) {
            if (state[to] == 1) {
                std::string cycle;
                // With a, b, c on the path and c including b, this prints "b -> c -> b".
                for (auto at = std::find(path.begin(), path.end(), to); at != path.end(); ++at) cycle += *at + " -> ";
                ADD_FAILURE() << "include cycle " << cycle << to << " (" << why << ")";
            } else if (state[to] == 0) {
                visit(to);
            }
        }
        path.pop_back();
        state[folder] = 2;
    };
    // Loops over a copy because edges[folder] in visit adds an empty entry for a folder that
    // includes no other.
    for (const auto& [folder, to] : Edges(edges))
        if (state[folder] == 0) visit(folder);
}

TEST(IncludeLayers, DisplayFileRulesIncludeNothingAbove) {
    Edges edges = includeEdges();
    // Every edge left here leads out of the folder, so each one is a failure; having none passes.
    for (const auto& [to, why] : edges["displayfile"]) ADD_FAILURE() << why;
}
}  // namespace
