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
#include <windows.h>

#include <cstdint>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace emu {

namespace {

std::string reasonOf(const std::error_code& error) {
    std::string text = error.message();
    while (!text.empty() &&
           (text.back() == '\n' || text.back() == '\r' || text.back() == '.' || text.back() == ' '))
        text.pop_back();  // the Windows messages end a sentence and a line
    return text.empty() ? "error " + std::to_string(error.value()) : text;
}

std::string readOnly() {
    return reasonOf(std::make_error_code(std::errc::permission_denied));
}

// A file with other names would keep the old contents under them: it is refused rather than
// written in place, which a full disk or a signal could leave half done.
std::string linked(std::uintmax_t links) {
    if (links <= 1) return "";
    return "it has " + std::to_string(links) +
           " hard links, and a new file in its place would part it from the others";
}

// ---- the system calls, POSIX or their Windows counterparts

#ifdef _WIN32
// Windows' errors that POSIX has words for, in those words, as the Linux host says them: a full
// disk is "No space left on device" on both; any other in Windows' own words.
std::error_code lastError() {
    struct Named {
        DWORD windows;
        std::errc posix;
    };
    static constexpr Named named[] = {
        {ERROR_FILE_EXISTS, std::errc::file_exists},
        {ERROR_ALREADY_EXISTS, std::errc::file_exists},
        {ERROR_FILE_NOT_FOUND, std::errc::no_such_file_or_directory},
        {ERROR_PATH_NOT_FOUND, std::errc::no_such_file_or_directory},
        {ERROR_ACCESS_DENIED, std::errc::permission_denied},
        {ERROR_DISK_FULL, std::errc::no_space_on_device},
        {ERROR_HANDLE_DISK_FULL, std::errc::no_space_on_device},
        {ERROR_BROKEN_PIPE, std::errc::broken_pipe},
        {ERROR_NO_DATA, std::errc::broken_pipe},  // the pipe is being closed
    };
    const DWORD error = ::GetLastError();
    for (const Named& n : named)
        if (n.windows == error) return std::make_error_code(n.posix);
    return {static_cast<int>(error), std::system_category()};
}

// The descriptor of `file`, just opened; -1 when it could not be, or has none to take it.
int descriptorOf(HANDLE file) {
    if (file == INVALID_HANDLE_VALUE) return -1;
    const int fd = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(file), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(file);
        ::SetLastError(ERROR_TOO_MANY_OPEN_FILES);
    }
    return fd;
}

// A new file, never one that exists. It may be removed while it is open, as on Linux, so that
// the console's handler can remove it while this thread writes it.
int createFile(const std::string& path) {
    const fs::path name(path);
    const int fd = descriptorOf(::CreateFileW(
        name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (fd < 0 && ::GetLastError() == ERROR_TOO_MANY_OPEN_FILES) ::DeleteFileW(name.c_str());
    return fd;
}
int openFile(const fs::path& path) {
    return descriptorOf(::CreateFileW(path.c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
}
// WriteFile itself: the C library's write takes a short write on a full disk for a failure and
// gives it no reason that fits ("Invalid argument"), where WriteFile tells what was written, and
// the next write why no more can be.
long long writeSome(int fd, const char* data, std::size_t size) {
    DWORD written = 0;
    if (!::WriteFile(reinterpret_cast<HANDLE>(::_get_osfhandle(fd)), data,
                     static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30)), &written, nullptr))
        return -1;
    return written;
}
int closeFile(int fd) {
    return ::_close(fd);  // and its handle
}
void removeFile(const std::string& path) {
    ::DeleteFileW(fs::path(path).c_str());
}
int standardOutputFd() {
    ::_setmode(1, _O_BINARY);  // the bytes as they are, no carriage returns added
    return 1;
}

// The path Windows opens for `path`: made whole from the current folder, with `.` and `..` taken
// away, and the dots and spaces that end its last name dropped ("y.gz. " is "y.gz").
fs::path windowsPath(const fs::path& path) {
    std::wstring full(MAX_PATH, L'\0');
    while (true) {
        const DWORD size =
            ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (size == 0) return path;
        if (size < full.size()) return full.substr(0, size);
        full.resize(size);  // the size it needs, its terminating null counted
    }
}
// Two paths alike as Windows compares file names: letter case folded.
bool sameText(const fs::path& a, const fs::path& b) {
    return ::CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}
// Whether two new files have one name as Windows names files: their names as it opens them,
// compared without regard to case.
bool sameName(const fs::path& a, const fs::path& b) {
    return sameText(windowsPath(a).filename(), windowsPath(b).filename());
}
bool sameSpelling(const fs::path& a, const fs::path& b) {
    return sameText(windowsPath(a), windowsPath(b));
}
std::size_t longestName(const fs::path& /*folder*/) {
    return 255;
}

// Why the existing regular file at `path` can't be replaced, or "": its read-only attribute, or
// its other links. The new file takes its folder's access list, as any new file does.
std::string unreplaceable(const fs::path& path) {
    std::error_code error;
    if ((fs::status(path, error).permissions() & fs::perms::owner_write) == fs::perms::none)
        return readOnly();
    return linked(fs::hard_link_count(path, error));
}
// Makes the file that will replace `replaced`.
int createReplacement(const std::string& path, const fs::path& /*replaced*/,
                      std::string& /*reason*/) {
    return createFile(path);
}
#else
std::error_code lastError() {
    return {errno, std::generic_category()};
}

constexpr int createFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
int createFile(const std::string& path) {
    return ::open(path.c_str(), createFlags, 0666);  // the umask applies, as to any new file
}
int openFile(const fs::path& path) {
    return ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
}
long long writeSome(int fd, const char* data, std::size_t size) {
    return ::write(fd, data, std::min<std::size_t>(size, 1u << 30));
}
int closeFile(int fd) {
    return ::close(fd);
}
void removeFile(const std::string& path) {
    ::unlink(path.c_str());  // never a folder, unlike remove()
}
int standardOutputFd() {
    return 1;
}
bool sameName(const fs::path& a, const fs::path& b) {
    return a.filename() == b.filename();
}
bool sameSpelling(const fs::path& a, const fs::path& b) {
    std::error_code error;
    return fs::absolute(a, error).lexically_normal() == fs::absolute(b, error).lexically_normal();
}
std::size_t longestName(const fs::path& folder) {
    const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return longest > 0 ? static_cast<std::size_t>(longest) : 255;
}

bool inGroup(gid_t group) {
    if (::getegid() == group) return true;
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    const int count = ::getgroups(static_cast<int>(groups.size()), groups.data());
    return std::find(groups.begin(), groups.begin() + std::max(count, 0), group) !=
           groups.begin() + std::max(count, 0);
}

// Whether the user may write the file by its mode bits: the owner's, the group's or the
// others', whichever class the user is in. Root, whom access() lets write anything, is held to
// the owner's, so that a file made read-only stays so for root too.
bool writableByMode(const struct stat& file) {
    const uid_t user = ::geteuid();
    if (user == 0 || user == file.st_uid) return (file.st_mode & S_IWUSR) != 0;
    if (inGroup(file.st_gid)) return (file.st_mode & S_IWGRP) != 0;
    return (file.st_mode & S_IWOTH) != 0;
}

std::string unreplaceable(const fs::path& path) {
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0) return reasonOf(lastError());
    if (!writableByMode(file)) return readOnly();
    return linked(file.st_nlink);
}

// Makes the file that will replace `replaced`, with the replaced file's owner, group and mode
// where the system lets this user give them: root keeps them all, another user the group when
// they are in it. It is made private and only then opened up, so that nobody can open it in
// between; a mode bit that would give its new owner or group what the old ones had is dropped:
// the set-user bit with the owner, the set-group and group bits with the group.
int createReplacement(const std::string& path, const fs::path& replaced, std::string& reason) {
    struct stat was {};
    if (::stat(replaced.c_str(), &was) != 0) return -1;
    const int fd = ::open(path.c_str(), createFlags, 0600);
    if (fd < 0) return -1;
    const bool owner = ::fchown(fd, was.st_uid, static_cast<gid_t>(-1)) == 0;
    const bool group = ::fchown(fd, static_cast<uid_t>(-1), was.st_gid) == 0;
    mode_t mode = was.st_mode & 07777;
    if (!owner) mode &= ~mode_t{S_ISUID};
    if (!group) mode &= ~mode_t{S_ISGID | S_IRWXG};
    if (::fchmod(fd, mode) != 0) {
        // a file system without modes: fine, unless the file would be more open than before
        const int error = errno;
        struct stat now {};
        if (::fstat(fd, &now) != 0 || (now.st_mode & ~mode & 07777) != 0) {
            reason = reasonOf(std::error_code(error, std::generic_category()));
            ::close(fd);
            ::unlink(path.c_str());
            errno = error;
            return -1;
        }
    }
    return fd;
}
#endif

// ---- the temporary files that exist, for the signal handler to remove

// Changed only with the signals held back, so the handler never sees it half changed.
std::vector<std::string> temporaries;

#ifdef _WIN32
// Held while a staged file is made and listed, or taken off the list, and by the console's
// handler, which runs on a thread of its own, while it removes them: it never sees the list half
// changed, nor a file made that is not yet listed. Its holder may take it again.
struct ListLock {
    ListLock() { ::InitializeCriticalSection(&section); }
    CRITICAL_SECTION section;
} listLock;

class SignalsHeld {
  public:
    SignalsHeld() { ::EnterCriticalSection(&listLock.section); }
    ~SignalsHeld() { ::LeaveCriticalSection(&listLock.section); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;
};

// Ctrl-C, Ctrl-Break, the console closed, the user logging off or the system shutting down,
// which Windows tells alike and, unhandled, ends the program for alike: the staged files are
// removed, and the program ends as SIGINT ends the Linux host, with the status a shell gives it,
// 128 plus the signal's number. It ends with the lock held, so that no file is made after.
BOOL WINAPI onConsoleEvent(DWORD /*event*/) {
    ::EnterCriticalSection(&listLock.section);
    for (const std::string& path : temporaries)
        removeFile(path);
    ::TerminateProcess(::GetCurrentProcess(), 128 + SIGINT);
    return TRUE;
}

// the handler is the program's for its whole run (handleConsoleEvents)
void install() {}
void uninstall() {}
#else
constexpr int cleanedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// Runs with every cleaned signal held, so a second one, of any kind, waits; it is never reset
// to the default on entry, so one that comes before the kernel has held the others only runs
// it again, which removes nothing twice. Then the first signal ends the process, as it would
// have without the handler.
extern "C" void removeTemporaries(int signal) {
    for (const std::string& path : temporaries)
        removeFile(path);
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    std::raise(signal);  // held until the mask below lets it through
    sigset_t self;
    sigemptyset(&self);
    sigaddset(&self, signal);
    sigprocmask(SIG_UNBLOCK, &self, nullptr);
}

class SignalsHeld {
  public:
    SignalsHeld() { sigprocmask(SIG_BLOCK, &cleaned(), &previous_); }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

    static const sigset_t& cleaned() {
        static const sigset_t set = [] {
            sigset_t s;
            sigemptyset(&s);
            for (const int signal : cleanedSignals)
                sigaddset(&s, signal);
            return s;
        }();
        return set;
    }

  private:
    sigset_t previous_{};
};

struct sigaction previousActions[std::size(cleanedSignals)];

void install() {
    struct sigaction action {};
    action.sa_handler = removeTemporaries;
    action.sa_mask = SignalsHeld::cleaned();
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

// A name no other file beside the target has, as mkstemp makes: TARGET.XXXXXX.partial, with
// TARGET cut short where the whole would be longer than the folder takes a name.
std::string temporaryName(const fs::path& target, std::minstd_rand& random) {
    constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    constexpr std::size_t added = std::size(".XXXXXX.partial") - 1;
    const fs::path folder = target.parent_path();
    std::string name = target.filename().string();
    const std::size_t longest = longestName(folder.empty() ? fs::path(".") : folder);
    if (name.size() + added > longest && longest > added) {
        std::size_t cut = longest - added;
        while (cut > 1 && (static_cast<unsigned char>(name[cut]) & 0xc0) == 0x80)
            --cut;  // not inside a character
        name.resize(cut);
    }
    name += '.';
    for (int i = 0; i < 6; ++i)
        name += letters[random() % (std::size(letters) - 1)];
    return (folder / (name + ".partial")).string();
}

fs::path folderOf(const fs::path& path) {
    const fs::path folder = path.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

}  // namespace

void startApartFromSignals(const std::function<void()>& start) {
#ifndef _WIN32
    // SIGPIPE, which a failed write sends to the thread that wrote, stays the new thread's own
    sigset_t held = SignalsHeld::cleaned();
    sigdelset(&held, SIGPIPE);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &held, &previous);
    start();
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
#else
    start();  // a console's Ctrl-C runs on a thread of its own anyway
#endif
}

void handleConsoleEvents() {
#ifdef _WIN32
    ::SetConsoleCtrlHandler(onConsoleEvent, TRUE);
#endif
}

bool keepStandardStreamsOpen() {
#ifndef _WIN32
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        // the null device the wrong way round: a write to a closed standard output still fails
        const int opened = ::open("/dev/null", (fd == 0 ? O_WRONLY : O_RDONLY) | O_NOCTTY);
        if (opened != fd) return false;  // the lowest free descriptor, unless none opened
    }
#endif
    return true;
}

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {}

OutputFile::~OutputFile() {
    discard();
}

bool OutputFile::fail(std::error_code error) {
    if (reason_.empty()) reason_ = reasonOf(error);
    return false;
}

bool OutputFile::fail(std::string reason) {
    if (reason_.empty()) reason_ = std::move(reason);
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
        // a socket is connected to, not opened; an output is a stream of bytes to a file
        if (fs::is_socket(status))
            return fail("it is a socket; an output goes to a file, a device, a named pipe or -");
        if (!fs::is_regular_file(status)) {
            kind_ = Kind::direct;
            target_ = given;
            return true;
        }
        kind_ = Kind::staged;
        target_ = fs::canonical(given, error);
        return !error || fail(error);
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
    // two new files: one name in one folder, the folder known by its device and inode
    if (!sameName(target_, other.target_)) return false;
    const fs::path a = folderOf(target_), b = folderOf(other.target_);
    if (fs::equivalent(a, b, error)) return true;
    // a folder that doesn't exist fails the run anyway; it is the same when spelt the same
    return error && sameSpelling(a, b);
}

bool OutputFile::isFile(const fs::path& path) const {
    std::error_code error;
    return exists_ && fs::equivalent(target_, path, error);
}

bool OutputFile::open() {
    if (kind_ != Kind::staged || fd_ >= 0 || failed()) return !failed();
    if (exists_) {
        std::string why = unreplaceable(target_);
        if (!why.empty()) return fail(std::move(why));
    }
    std::minstd_rand random(std::random_device{}());
    // held from the file's making until it is known to the handler, so none is left behind
    const SignalsHeld held;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = temporaryName(target_, random);
        std::string why;
        fd_ = exists_ ? createReplacement(name, target_, why) : createFile(name);
        if (fd_ >= 0) {
            temporary_ = std::move(name);
            addTemporary(temporary_);
            return true;
        }
        if (!why.empty()) return fail(std::move(why));
        if (const std::error_code error = lastError(); error != std::errc::file_exists)
            return fail(error);
    }
    return fail(std::make_error_code(std::errc::file_exists));
}

bool OutputFile::openDirect() {
    if (kind_ == Kind::standardOutput) {
        fd_ = standardOutputFd();
        return true;
    }
    do {
        fd_ = openFile(target_);
    } while (fd_ < 0 && lastError() == std::errc::interrupted);
    return fd_ >= 0 || fail(lastError());
}

void OutputFile::write(const char* data, std::size_t size) {
    if (failed() || closed_) return;
    if (fd_ < 0 && (kind_ == Kind::staged || !openDirect())) return;
    while (size > 0) {
        const long long written = writeSome(fd_, data, size);
        if (written < 0) {
            if (lastError() == std::errc::interrupted) continue;
            fail(lastError());
            return;
        }
        if (written == 0) {
            fail(std::make_error_code(std::errc::io_error));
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
    if (closeFile(fd) != 0) fail(lastError());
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
        removeFile(temporary_);
        dropTemporary(temporary_);
        temporary_.clear();
    }
}

}  // namespace emu
