// Files of the host, opened by their DOS-style names. Every open file is
// registered in the run's table of open files so that the error handling
// and the termination can close all of them. Failures are run-time failures with the error numbers of
// errorNumberForErrno.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The files a run has open; what is still open when it is dropped is closed.
struct OpenFiles {
    std::vector<int> handles;
    OpenFiles() = default;
    OpenFiles(const OpenFiles&) = delete;
    OpenFiles& operator=(const OpenFiles&) = delete;
    ~OpenFiles();
};

// Opens a regular file for reading. Anything else (a directory, a FIFO, a
// device) is refused with failure 75 without being read, so nothing blocks.
int openForReading(OpenFiles& files, std::string_view dosPath);
// The same for a host path, taken exactly as it is.
int openHostFile(OpenFiles& files, const std::string& hostPath);
// Reads up to `size` bytes; 0 at the end of the file.
std::size_t readBytes(int handle, char* buffer, std::size_t size);
// The size the host gives an open file now (it may still change); 0 when
// it tells none.
std::size_t fileSize(int handle);
void closeFile(OpenFiles& files, int handle);
void closeAllFiles(OpenFiles& files);
int openFileCount(const OpenFiles& files);

// The run-time error number for a host errno value.
int errorNumberForErrno(int error);
