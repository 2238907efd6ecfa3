// Where a run's outputs go, and how they get there without harming what stands at their paths.
//
//   -                    standard output, written directly.
//   a device, a pipe, a terminal: anything that exists and is neither a regular file, a folder
//                        nor a socket is opened and written directly; it is never replaced, and
//                        nothing is made beside it. A folder or a socket is refused.
//   a symbolic link      is followed: the file it points to is the target.
//   a new path or a regular file: written to a temporary file of a unique name beside the
//                        target, and renamed over it once every output is complete, so that a
//                        failed or interrupted run never leaves a file that looks complete. The
//                        temporary file is removed on failure and on SIGINT, SIGTERM, SIGHUP and
//                        SIGPIPE, or on Windows on the console's events (handleConsoleEvents);
//                        nothing the run did not make is ever removed. A replaced file's
//                        mode, owner and group go to the new one, as far as the system lets; a
//                        file that is read-only by its mode bits, or has other hard links, is
//                        refused.
//
// Every write and the final close are checked; the first failure is kept, with the system's
// reason, and later writes are dropped.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "record/trace.h"

namespace emu {

// Opens any of the standard descriptors 0, 1 and 2 that is closed on the null device, the wrong
// way round, so that no file the program opens takes its place: a write to a closed standard
// output still fails. Called first thing; false when the null device can't be opened.
bool keepStandardStreamsOpen();

// On Windows, makes the console's Ctrl-C and Ctrl-Break, its closing, and the user's logging off
// or the system's shutting down end the program as SIGINT ends it on Linux: the temporary files
// removed, exit status 130. Called first thing. On Linux the signals are handled while there
// are temporary files, and this does nothing.
void handleConsoleEvents();

// Calls `start`, which starts a thread, with the signals that remove the staged files held on
// this thread: the new one holds them too, from its start, so that they are handled here, never
// beside this thread's changes to the list of those files.
void startApartFromSignals(const std::function<void()>& start);

class OutputFile final : public ByteOutput {
  public:
    enum class Kind { standardOutput, direct, staged };

    // `path` as given; "-" is standard output.
    explicit OutputFile(std::string path);
    ~OutputFile();  // discards what was not committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Finds the target and how it is written, and makes nothing yet. False, with the reason
    // kept, when the path can't take an output: a directory, a socket, a loop of links.
    bool resolve();
    // Whether the two resolved outputs would write the same file, or this one the existing file
    // at `path` (an input).
    bool sameTarget(const OutputFile& other) const;
    bool isFile(const std::filesystem::path& path) const;

    // Makes the temporary file of a staged output; false for a file it may not replace (read-only,
    // or with other hard links). A direct output is opened at its first write or at close, so
    // that a pipe is opened only once there is something to send.
    bool open();
    void write(const char* data, std::size_t size) override;
    // Closes the output and checks the close; false when anything about it failed.
    bool close();
    // Renames a staged output's temporary file over its target.
    bool commit();
    // Closes the output and removes its temporary file, if it has one that isn't committed.
    void discard();

    const std::string& path() const { return path_; }
    Kind kind() const { return kind_; }
    bool failed() const { return !reason_.empty(); }
    const std::string& reason() const { return reason_; }  // the system's words for the failure

  private:
    bool fail(std::error_code error);
    bool fail(std::string reason);
    bool openDirect();

    std::string path_;
    Kind kind_ = Kind::staged;
    std::filesystem::path target_;  // the file written, or renamed over; links followed
    bool exists_ = false;           // the target existed before the run
    std::string temporary_;         // the staged output's file beside the target, once made
    int fd_ = -1;
    bool closed_ = false;
    bool committed_ = false;
    std::string reason_;
};

}  // namespace emu
