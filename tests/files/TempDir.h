// A scratch directory for tests of the directory search and the paths,
// removed with everything in it when the test ends.
#pragma once

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

struct TempDir {
    std::string path;

    TempDir() {
        char pattern[] = "/tmp/tintshow-files-XXXXXX";
        path = mkdtemp(pattern);
        chmod(path.c_str(), 0755);  // searchable by others, for the unprivileged tests
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::permissions(path + "/locked", std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string at(const std::string& name) const { return path + "/" + name; }

    void file(const std::string& name, const std::string& content = "x", mode_t mode = 0666) const {
        std::ofstream(at(name), std::ios::binary) << content;
        chmod(at(name).c_str(), mode);
    }
    void directory(const std::string& name, mode_t mode = 0755) const {
        mkdir(at(name).c_str(), 0755);
        chmod(at(name).c_str(), mode);
    }
    void fifo(const std::string& name) const { mkfifo(at(name).c_str(), 0666); }

    // Sets the modification time to a local date and time.
    void touch(const std::string& name, int year, int month, int day, int hour, int minute, int second) const {
        std::tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_sec = second;
        local.tm_isdst = -1;
        timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
        utimensat(AT_FDCWD, at(name).c_str(), times, 0);
    }

    // The path in DOS form: "\" between directories.
    std::string dos(const std::string& name = "") const {
        std::string text = name.empty() ? path : at(name);
        for (char& c : text)
            if (c == '/') c = '\\';
        return text;
    }
};

// File permissions checked as an ordinary user even when the tests run as
// root (whose file-system capabilities setfsuid drops for this thread).
struct AsOrdinaryUser {
    bool active = false;
    AsOrdinaryUser() {
        if (geteuid() != 0) {
            active = true;
            return;
        }
        setfsuid(65534);
        active = setfsuid(65534) == 65534;
    }
    ~AsOrdinaryUser() {
        if (geteuid() == 0) setfsuid(0);
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;
};
