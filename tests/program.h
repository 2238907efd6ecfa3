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

// How a test starts retinue-host, beyond its arguments and standard streams.
struct How {
    std::string folder;      // the folder it runs in; "" for the test's own
    std::string input;       // what its standard input holds
    std::string executable;  // a copy of retinue-host to run instead; "" for the built one
    bool closedStandardOutput = false;
    // As user nobody when the test runs as root, where root's leave to write anything would hide
    // what a user meets; a test run by any other user runs it as that user.
    bool asAnotherUser = false;
};

inline How inFolder(const std::string& folder) {
    How how;
    how.folder = folder;
    return how;
}
inline How asAnotherUser(bool yes = true) {
    How how;
    how.asAnotherUser = yes;
    return how;
}
inline How withInput(const std::string& input) {
    How how;
    how.input = input;
    return how;
}
inline How asProgram(const std::string& executable) {
    How how;
    how.executable = executable;
    return how;
}
inline How withStandardOutputClosed() {
    How how;
    how.closedStandardOutput = true;
    return how;
}

inline bool root() {
    return ::geteuid() == 0;
}

// retinue-host as nobody may run it: a copy outside the build tree, which may be private.
inline std::string hostForAnyone() {
    static const struct Copy {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("retinue-host-" + std::to_string(::getpid()));
        Copy() {
            std::filesystem::copy_file(RETINUE_HOST, path,
                                       std::filesystem::copy_options::overwrite_existing);
            std::filesystem::permissions(path, std::filesystem::perms(0755));
        }
        ~Copy() {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    } copy;
    return copy.path.string();
}

// Starts retinue-host with `args`, its standard input, output and error the files given (input
// must exist; output and error are made). Returns its process id.
inline pid_t start(const std::vector<std::string>& args, const std::string& in,
                   const std::string& out, const std::string& err, const How& how = {}) {
    std::vector<std::string> all{how.executable.empty() ? RETINUE_HOST : how.executable};
    if (how.asAnotherUser && root())
        all = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
               hostForAnyone()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, in.c_str(), O_RDONLY, 0);
    if (how.closedStandardOutput)
        posix_spawn_file_actions_addclose(&files, 1);
    else
        posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!how.folder.empty()) posix_spawn_file_actions_addchdir_np(&files, how.folder.c_str());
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

// A status waitpid gave, as a shell says it: the exit status, or 128 plus the signal that ended
// the process.
inline int exitStatus(int status) {
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

// Waits for the process: its exit status, as a shell says it.
inline int wait(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return exitStatus(status);
}

// The same, but a process still running after `seconds` is killed, and -1 returned.
inline int waitAtMost(pid_t pid, int seconds) {
    for (int i = 0; i < seconds * 100; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return exitStatus(status);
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

// Runs retinue-host to its end; its standard streams are files in `scratch`, a folder of its own.
// `out` names another standard output, such as a device.
inline Ran run(const std::vector<std::string>& args, const std::filesystem::path& scratch,
               const std::string& out = "", const How& how = {}) {
    std::filesystem::create_directories(scratch);
    const std::string in = (scratch / "stdin").string();
    std::ofstream(in, std::ios::binary) << how.input;
    const std::string stdoutPath = out.empty() ? (scratch / "stdout").string() : out;
    const pid_t pid = start(args, in, stdoutPath, (scratch / "stderr").string(), how);
    if (pid < 0) return {-1, "", "retinue-host could not be started"};
    const int status = wait(pid);
    return {status, out.empty() && !how.closedStandardOutput ? read(stdoutPath) : "",
            read(scratch / "stderr")};
}

}  // namespace program
