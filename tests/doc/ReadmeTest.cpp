// The README as a new user pastes it: every line of its shell blocks run
// from a scratch copy of examples/, the viewer's commands in a
// pseudo-terminal answered like a user who has seen enough, and the
// commit-hook line in a scratch git repository. A command must end with
// the status its comment gives ("# status 1: ..."; 0 otherwise) and write
// nothing on standard error.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/files/TempDir.h"
#include "tests/terminal/PtySession.h"

namespace {
namespace fs = std::filesystem;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Command {
    std::string line;     // as written, without its comment
    int status = 0;       // from "# status N" in the comment
};

// The text of a line before its comment: a '#' after a blank, outside quotes.
std::size_t commentStart(const std::string& line) {
    char quote = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '#' && (i == 0 || line[i - 1] == ' ')) {
            return i;
        }
    }
    return std::string::npos;
}

// Every command line of the README's ```sh blocks, in order.
std::vector<Command> readmeCommands() {
    std::istringstream in(readFile(std::string(TINTSHOW_SOURCE_DIR) + "/README.md"));
    std::vector<Command> commands;
    bool inBlock = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("```")) {
            inBlock = !inBlock && line == "```sh";
            continue;
        }
        if (!inBlock) continue;
        Command command;
        std::size_t comment = commentStart(line);
        if (comment != std::string::npos) {
            std::string note = line.substr(comment);
            if (std::size_t at = note.find("status "); at != std::string::npos) command.status = std::stoi(note.substr(at + 7));
            line.erase(comment);
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (line.empty()) continue;
        command.line = line;
        commands.push_back(command);
    }
    return commands;
}

std::string searchPath() { return fs::path(TINTSHOW_BINARY).parent_path().string() + ":" + std::getenv("PATH"); }

bool onScreen(const PtySession& s, const std::string& text) {
    for (int row = 1; row <= 25; ++row)
        if (s.rowText(row).find(text) != std::string::npos) return true;
    return false;
}

struct Ran {
    int status = -1;        // -1 when it did not end
    bool answered = false;  // a start prompt, a watched file or less was shown
};

// Runs one command line on a terminal and answers it: Esc to end the wait
// after the banner, Esc at the start prompt, Ctrl-C once --watch shows
// the file, q in less.
Ran runOnTerminal(const std::string& line, const std::string& dir, const std::string& errors) {
    PtySession s;
    s.spawn({"/bin/bash", "-c", line + " 2>>" + errors}, 25, 80, {{"PATH", searchPath()}, {"NO_COLOR", ""}, {"COLORTERM", ""}}, dir);
    bool watching = line.find("--watch") != std::string::npos;
    bool waitCut = false;
    Ran ran;
    for (int answers = 0; answers < 10 && !s.exited(); ++answers) {
        enum { none, banner, start, shown, less } seen = none;
        s.waitFor([&](const PtySession& p) {
            if (p.exited()) return true;
            std::string bottom = p.rowText(25);
            if (bottom.find("(END)") != std::string::npos || bottom.starts_with(":")) seen = less;
            else if (watching && (onScreen(p, "[Q] = Quit") || onScreen(p, "END OF FILE"))) seen = shown;
            else if (onScreen(p, "Strike any key to begin")) seen = start;
            else if (!waitCut && onScreen(p, "TINTSHOW version")) seen = banner;
            return seen != none;
        });
        switch (seen) {
            case none: break;
            // Esc, not another key: if it comes too late for the wait, it
            // is the answer to the start prompt.
            case banner: s.send("\x1b"), waitCut = true; break;
            case start: s.send("\x1b"); break;
            case shown: s.send("\x03"); break;
            case less: s.send("q"); break;
        }
        if (seen == start || seen == shown || seen == less) {
            ran.answered = true;
            break;
        }
    }
    if (!s.waitForExit()) {
        std::string screen;
        for (int row = 1; row <= 25; ++row) screen += s.rowText(row) + "\n";
        ADD_FAILURE() << line << " did not end; the screen:\n" << screen;
        return ran;
    }
    ran.status = s.exitStatus() ? *s.exitStatus() : 128 + s.exitSignal();
    return ran;
}

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs a command line in dir with no terminal; gives its exit status.
int runInShell(const std::string& line, const std::string& dir) {
    std::string command = "cd " + quoted(dir) + " && PATH=" + quoted(searchPath()) + " bash -c " + quoted(line) +
                          " </dev/null >/dev/null 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(Readme, EveryCommandRunsAsPastedFromTheCheckout) {
    TempDir dir;
    fs::copy(std::string(TINTSHOW_SOURCE_DIR) + "/examples", dir.at("examples"), fs::copy_options::recursive);
    std::vector<Command> commands = readmeCommands();
    ASSERT_GT(commands.size(), 10u);
    int ran = 0;
    for (const Command& command : commands) {
        const std::string& line = command.line;
        // The lines that install or build run this test themselves: they
        // only have to name a script that is there.
        if (line.starts_with("bash scripts/")) {
            std::string script = line.substr(5, line.find(' ', 5) - 5);
            EXPECT_TRUE(fs::exists(std::string(TINTSHOW_SOURCE_DIR) + "/" + script)) << line;
            continue;
        }
        if (line.starts_with("sudo apt install ") || line.starts_with("git diff --cached")) continue;
        std::string errors = dir.at("errors");
        std::ofstream(errors, std::ios::trunc).close();
        Ran run = runOnTerminal(line, dir.path, errors);
        EXPECT_EQ(run.status, command.status) << line;
        // A command that shows files must have shown one.
        bool shows = line.find("--check") == std::string::npos && line.find("--export") == std::string::npos &&
                     line.find("--convert") == std::string::npos && line.starts_with("tintshow ");
        EXPECT_TRUE(run.answered || !shows) << line << ": no file was shown";
        // Nothing on standard error but what the README says comes there.
        std::istringstream said(readFile(errors));
        for (std::string message; std::getline(said, message);)
            if (message.find(": read as ") == std::string::npos) ADD_FAILURE() << line << ": " << message;
        ++ran;
    }
    EXPECT_GT(ran, 10);
    EXPECT_TRUE(fs::exists(dir.at("shots/WELCOME-001.png")));
}

TEST(Readme, TheCommitHookPassesCleanFilesAndDeletionsAndStopsWarnings) {
    std::string hook;
    for (const Command& command : readmeCommands())
        if (command.line.starts_with("git diff --cached")) hook = command.line;
    ASSERT_FALSE(hook.empty()) << "no commit-hook line in the README";

    TempDir dir;
    std::string examples = std::string(TINTSHOW_SOURCE_DIR) + "/examples/";
    ASSERT_EQ(runInShell("git init -q && git config user.email t@example.org && git config user.name T", dir.path), 0);
    std::ofstream(dir.at(".git/hooks/pre-commit")) << "#!/bin/sh\nset -e\n" << hook << "\n";
    fs::permissions(dir.at(".git/hooks/pre-commit"), fs::perms::owner_all);
    fs::copy(examples + "WELCOME.BBS", dir.at("WELCOME.BBS"));
    fs::create_directory(dir.at("sub"));
    fs::copy(examples + "MENU.BBS", dir.at("sub/MENU.BBS"));
    struct Step {
        std::string what;
        std::string command;
        bool commits;
    };
    const Step steps[] = {
        {"added", "git add WELCOME.BBS sub/MENU.BBS", true},
        {"changed", "printf ' one line more\\r\\n' >>WELCOME.BBS && git add WELCOME.BBS", true},
        {"a file with warnings", "cp " + examples + "MISTAKES.BBS . && git add MISTAKES.BBS", false},
        {"deleted", "git rm -q --cached MISTAKES.BBS && git rm -q WELCOME.BBS sub/MENU.BBS", true},
    };
    for (const Step& step : steps) {
        ASSERT_EQ(runInShell(step.command, dir.path), 0) << step.what;
        EXPECT_EQ(runInShell("git commit -q -m '" + step.what + "'", dir.path) == 0, step.commits) << step.what;
    }
    EXPECT_EQ(runInShell("test -z \"$(git ls-files)\"", dir.path), 0) << "the deletion was committed";
}
