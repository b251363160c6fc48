// The host side of the DOS directory search: the entries of one host
// directory with their DOS attributes, sizes and local modification times.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/Host.h"

// DOS attribute bits as the host entries get them.
constexpr int readOnlyAttribute = 1;   // the user cannot write the entry
constexpr int hiddenAttribute = 2;     // a name beginning with "." (not "." or "..")
constexpr int systemAttribute = 4;     // never set on this host
constexpr int volumeAttribute = 8;     // never set on this host
constexpr int directoryAttribute = 16;
constexpr int archiveAttribute = 32;   // every regular file

struct HostEntry {
    std::string name;          // exactly as the host stores it
    int attribute = 0;         // DOS attribute bits, above; read-only by the permission bits
    std::uint32_t size = 0;    // bytes, 0 for directories, at most 2^32 - 1
    LocalDateTime modified;    // local time, seconds even, within 1980..2107
};

// DOS error codes that readHostDirectory gives back.
constexpr int dosPathNotFound = 3;
constexpr int dosTooManyFiles = 4;
constexpr int dosAccessDenied = 5;
constexpr int dosNoMemory = 8;
constexpr int dosGeneralFailure = 31;
constexpr int dosCriticalFail = 83;  // a device failure, answered "fail"

// Reads the host directory named by a DOS-style path ("" is the current
// directory; see hostPathFor) in one pass, one fstatat for each entry
// whose host name `wanted` accepts (the others are not looked at). Regular
// files and directories are kept, symbolic links by what they point to;
// FIFOs, sockets, devices, dangling links and names with a control
// character (which would act on the screen) are left out. "." and ".."
// come first, as DOS gives them in a subdirectory (not in the root); the
// rest follow in the host's directory order.
// Returns 0, or the DOS error code of the failure (3 when the directory
// does not exist, 5 when it cannot be read, ...) with `entries` cleared.
int readHostDirectory(std::string_view dosDirectory, const std::function<bool(std::string_view)>& wanted,
                      std::vector<HostEntry>& entries);

// The DOS error code for a host errno value met while reading a directory.
int dosErrorForErrno(int error);
