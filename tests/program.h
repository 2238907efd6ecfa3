// The built retinue-host, run as a program: what only a process shows, such as its exit status,
// its help on standard output, a signal that ends it, or a standard output that is full.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace program {

// Starts retinue-host, or a copy of it at `executable`, with `args`, its standard input, output
// and error the files given (input must exist; output and error are made). Returns its process
// id.
inline pid_t start(const std::vector<std::string>& args, const std::string& in,
                   const std::string& out, const std::string& err,
                   const std::string& executable = RETINUE_HOST) {
    std::vector<std::string> all{executable};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // the signals a test sends act as they do by default, whatever the test runner ignores
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        sigaddset(&defaults, s);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &files, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    return failed == 0 ? pid : -1;
}

// Waits for the process: its exit status, or 128 plus the signal that ended it, as a shell says.
inline int wait(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

// The same, but a process still running after `seconds` is killed, and -1 returned.
inline int waitAtMost(pid_t pid, int seconds) {
    for (int i = 0; i < seconds * 100; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
        usleep(10'000);
    }
    kill(pid, SIGKILL);
    wait(pid);
    return -1;
}

inline std::string read(const std::filesystem::path& p) {
    std::ifstream file(p, std::ios::binary);
    std::stringstream s;
    s << file.rdbuf();
    return s.str();
}

struct Ran {
    int status;
    std::string out, err;
};

// Runs retinue-host to its end; its standard streams are files in `scratch`, a folder of its own,
// standard input holding `input`. `out` names another standard output, such as a device;
// `executable`, a copy of retinue-host to run instead.
inline Ran run(const std::vector<std::string>& args, const std::filesystem::path& scratch,
               const std::string& out = "", const std::string& input = "",
               const std::string& executable = RETINUE_HOST) {
    std::filesystem::create_directories(scratch);
    const std::string in = (scratch / "stdin").string();
    std::ofstream(in, std::ios::binary) << input;
    const std::string stdoutPath = out.empty() ? (scratch / "stdout").string() : out;
    const pid_t pid = start(args, in, stdoutPath, (scratch / "stderr").string(), executable);
    if (pid < 0) return {-1, "", "retinue-host could not be started"};
    const int status = wait(pid);
    return {status, out.empty() ? read(stdoutPath) : "", read(scratch / "stderr")};
}

}  // namespace program
