#include "cli/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <random>
#include <vector>

#ifdef _WIN32
#include <io.h>

#include <cwctype>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace emu {

namespace {

// ---- the system calls, POSIX or their Windows counterparts

#ifdef _WIN32
constexpr int createFlags = _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT;
constexpr int openFlags = _O_WRONLY | _O_BINARY | _O_NOINHERIT;
int openFile(const char* path, int flags) {
    return ::_open(path, flags, _S_IREAD | _S_IWRITE);
}
long long writeSome(int fd, const char* data, std::size_t size) {
    return ::_write(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}
int closeFile(int fd) {
    return ::_close(fd);
}
int removeFile(const char* path) {
    return ::_unlink(path);
}
bool writable(const fs::path& path) {
    return ::_waccess(path.c_str(), 2) == 0;
}
int standardOutputFd() {
    ::_setmode(1, _O_BINARY);  // the bytes as they are, no carriage returns added
    return 1;
}
// Windows names files without regard to case.
bool sameName(const fs::path& a, const fs::path& b) {
    std::wstring x = a.native(), y = b.native();
    for (std::wstring* s : {&x, &y})
        for (wchar_t& c : *s)
            c = static_cast<wchar_t>(std::towlower(c));
    return x == y;
}
#else
constexpr int createFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
constexpr int openFlags = O_WRONLY | O_CLOEXEC | O_NOCTTY;
int openFile(const char* path, int flags) {
    return ::open(path, flags, 0666);  // the umask applies, as to any new file
}
long long writeSome(int fd, const char* data, std::size_t size) {
    return ::write(fd, data, std::min<std::size_t>(size, 1u << 30));
}
int closeFile(int fd) {
    return ::close(fd);
}
int removeFile(const char* path) {
    return ::unlink(path);  // never a folder, unlike remove()
}
bool writable(const fs::path& path) {
    return ::access(path.c_str(), W_OK) == 0;
}
int standardOutputFd() {
    return 1;
}
bool sameName(const fs::path& a, const fs::path& b) {
    return a == b;
}
#endif

// ---- the temporary files that exist, for the signal handler to remove

// Changed only with the signals held back, so the handler never sees it half changed.
std::vector<std::string> temporaries;

constexpr int cleanedSignals[] = {SIGINT, SIGTERM,
#ifndef _WIN32
                                  SIGHUP, SIGPIPE
#endif
};

extern "C" void removeTemporaries(int signal) {
    for (const std::string& path : temporaries)
        removeFile(path.c_str());
    // the handler was reset to the default as it ran: the signal now ends the process
    std::raise(signal);
}

#ifdef _WIN32
// a console's Ctrl-C handler runs on a thread of its own: there is no mask to set
struct SignalsHeld {
    SignalsHeld() {}
};
void install() {
    for (const int s : cleanedSignals)
        std::signal(s, removeTemporaries);
}
void uninstall() {
    for (const int s : cleanedSignals)
        std::signal(s, SIG_DFL);
}
#else
class SignalsHeld {
  public:
    SignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (const int s : cleanedSignals)
            sigaddset(&held, s);
        sigprocmask(SIG_BLOCK, &held, &previous_);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    sigset_t previous_{};
};

struct sigaction previousActions[std::size(cleanedSignals)];

void install() {
    struct sigaction action {};
    action.sa_handler = removeTemporaries;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(cleanedSignals); ++i) {
        sigaction(cleanedSignals[i], nullptr, &previousActions[i]);
        // a signal the program was started to ignore stays ignored
        if (previousActions[i].sa_handler != SIG_IGN)  // NOLINT(performance-no-int-to-ptr)
            sigaction(cleanedSignals[i], &action, nullptr);
    }
}
void uninstall() {
    for (std::size_t i = 0; i < std::size(cleanedSignals); ++i)
        sigaction(cleanedSignals[i], &previousActions[i], nullptr);
}
#endif

void addTemporary(const std::string& path) {
    const SignalsHeld held;
    if (temporaries.empty()) install();
    temporaries.push_back(path);
}

void dropTemporary(const std::string& path) {
    const SignalsHeld held;
    const auto at = std::find(temporaries.begin(), temporaries.end(), path);
    if (at == temporaries.end()) return;
    temporaries.erase(at);
    if (temporaries.empty()) uninstall();
}

// A name no other file beside the target has, as mkstemp makes: TARGET.XXXXXX.partial.
std::string temporaryName(const fs::path& target, std::minstd_rand& random) {
    constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string name = target.string() + ".";
    for (int i = 0; i < 6; ++i)
        name += letters[random() % (std::size(letters) - 1)];
    return name + ".partial";
}

std::string reasonOf(const std::error_code& error) {
    std::string text = error.message();
    while (!text.empty() &&
           (text.back() == '\n' || text.back() == '\r' || text.back() == '.' || text.back() == ' '))
        text.pop_back();  // the Windows messages end a sentence and a line
    return text.empty() ? "error " + std::to_string(error.value()) : text;
}

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {}

OutputFile::~OutputFile() {
    discard();
}

bool OutputFile::fail(std::error_code error) {
    if (reason_.empty()) reason_ = reasonOf(error);
    return false;
}

bool OutputFile::resolve() {
    if (path_ == "-") {
        kind_ = Kind::standardOutput;
        return true;
    }
    const fs::path given(path_);
    std::error_code error;
    const fs::file_status status = fs::status(given, error);  // through any links
    if (fs::exists(status)) {
        exists_ = true;
        if (fs::is_directory(status)) return fail(std::make_error_code(std::errc::is_a_directory));
        if (!fs::is_regular_file(status)) {
            kind_ = Kind::direct;
            target_ = given;
            return true;
        }
        kind_ = Kind::staged;
        target_ = fs::canonical(given, error);
        if (error) return fail(error);
        // a file its owner made read-only is not one to replace
        if (!writable(target_)) return fail(std::make_error_code(std::errc::permission_denied));
        return true;
    }
    if (status.type() != fs::file_type::not_found) return fail(error);

    // a new file; a link that points nowhere yet is followed to where it points
    kind_ = Kind::staged;
    target_ = given;
    for (int links = 0; fs::is_symlink(fs::symlink_status(target_, error)); ++links) {
        if (links == 40)
            return fail(std::make_error_code(std::errc::too_many_symbolic_link_levels));
        const fs::path to = fs::read_symlink(target_, error);
        if (error) return fail(error);
        target_ = to.is_absolute() ? to : target_.parent_path() / to;
    }
    return true;
}

bool OutputFile::sameTarget(const OutputFile& other) const {
    if (kind_ == Kind::standardOutput || other.kind_ == Kind::standardOutput)
        return kind_ == other.kind_;
    std::error_code error;
    if (exists_ && other.exists_) return fs::equivalent(target_, other.target_, error);
    if (exists_ || other.exists_) return false;
    return sameName(fs::weakly_canonical(target_, error),
                    fs::weakly_canonical(other.target_, error));
}

bool OutputFile::isFile(const fs::path& path) const {
    std::error_code error;
    return exists_ && fs::equivalent(target_, path, error);
}

bool OutputFile::open() {
    if (kind_ != Kind::staged || fd_ >= 0 || failed()) return !failed();
    std::minstd_rand random(std::random_device{}());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = temporaryName(target_, random);
        fd_ = openFile(name.c_str(), createFlags);
        if (fd_ >= 0) {
            temporary_ = std::move(name);
            addTemporary(temporary_);
            return true;
        }
        if (errno != EEXIST) return failErrno(errno);
    }
    return failErrno(EEXIST);
}

bool OutputFile::openDirect() {
    if (kind_ == Kind::standardOutput) {
        fd_ = standardOutputFd();
        return true;
    }
    do {
        fd_ = openFile(target_.string().c_str(), openFlags);
    } while (fd_ < 0 && errno == EINTR);
    return fd_ >= 0 || failErrno(errno);
}

void OutputFile::write(const char* data, std::size_t size) {
    if (failed() || closed_) return;
    if (fd_ < 0 && (kind_ == Kind::staged || !openDirect())) return;
    while (size > 0) {
        const long long written = writeSome(fd_, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            failErrno(errno);
            return;
        }
        if (written == 0) {
            failErrno(EIO);
            return;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

bool OutputFile::close() {
    if (closed_) return !failed();
    // a pipe's reader waits for its writer, even one with nothing to say
    if (fd_ < 0 && kind_ != Kind::staged && !failed()) openDirect();
    closed_ = true;
    if (fd_ < 0) return kind_ != Kind::staged && !failed();
    const int fd = fd_;
    fd_ = -1;
    if (kind_ == Kind::standardOutput) return !failed();  // not the program's to close
    if (closeFile(fd) != 0) failErrno(errno);
    return !failed();
}

bool OutputFile::commit() {
    if (kind_ != Kind::staged || committed_) return !failed();
    if (!close() || temporary_.empty()) return false;
    std::error_code error;
    fs::rename(temporary_, target_, error);  // replaces the target on Windows too
    if (error) return fail(error);
    committed_ = true;
    dropTemporary(temporary_);
    return true;
}

void OutputFile::discard() {
    if (fd_ >= 0 && kind_ != Kind::standardOutput) closeFile(fd_);
    fd_ = -1;
    closed_ = true;
    if (!temporary_.empty() && !committed_) {
        removeFile(temporary_.c_str());
        dropTemporary(temporary_);
        temporary_.clear();
    }
}

}  // namespace emu
