/*
 * Turns a scenario path into a parsed Scenario and reports which files a run reads from.
 * readScenario refuses device names first, then gathers the bytes from standard input or a file in
 * chunks, and parses them only once they are all in memory. Both readers pass each chunk through
 * append, so one size limit holds for either source. Failures to read or parse leave as a
 * UsageError that names the input.
 */
#include "cli/inputs.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "base/quote.h"
#include "cli/command_line.h"
#include "cli/device_names.h"
#include "record/limits.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace emu {

namespace {

constexpr const char* standardInput = "-";

std::string cannotBeRead(const std::string& path) {
    return inputName(path) + ": cannot be read: " + reasonOf(errno);
}

// A scenario of `size` bytes is refused when it is larger than a scenario may be.
void holdToLimit(std::uintmax_t size, const std::string& path) {
    if (size > limits::scenarioBytes.value)
        throw UsageError(
            scenarioErrorLine(inputName(path), ScenarioError(0, refusal(limits::scenarioBytes))));
}

// A scenario's bytes are read no further than a scenario may be.
void append(std::string& text, const char* data, std::size_t size, const std::string& path) {
    // Checked before the chunk is added, so text never grows past the limit; exactly the limit is
    // allowed.
    holdToLimit(text.size() + size, path);
    text.append(data, size);
}

std::string readFile(const std::string& path) {
    std::error_code error;
    if (fs::is_directory(path, error))
        throw UsageError(printable(path) + ": is a directory, not a scenario file");
    std::ifstream file(path, std::ios::binary);
    if (!file) throw UsageError(cannotBeRead(path));
    std::string text;
    // a file too large is refused by its size, before a byte of it is read
    const std::uintmax_t size = fs::is_regular_file(path, error) ? fs::file_size(path, error) : 0;
    // A pipe counts as size 0 and a failed file_size sets error, so in both cases the limit rests
    // on append alone.
    if (!error) {
        holdToLimit(size, path);
        text.reserve(static_cast<std::size_t>(size));
    }
    char buffer[1 << 16];
    // The last, short read sets the fail state but still has bytes to keep: 70000 bytes come as
    // 65536, then 4464, then a count of 0 ends the loop.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0)
        append(text, buffer, static_cast<std::size_t>(file.gcount()), path);
    // Reaching the end also sets the fail bit, so only bad() tells a read error from a normal end.
    if (file.bad()) throw UsageError(cannotBeRead(path));
    return text;
}

std::string readStandardInput() {
#ifdef _WIN32
    ::_setmode(::_fileno(stdin), _O_BINARY);  // the bytes as they are: a CR stays a CR
#endif
    std::string text;
    char buffer[1 << 16];
    // Cleared so that an earlier call's error isn't given as the reason.
    errno = 0;
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, stdin))
        append(text, buffer, n, standardInput);
    if (std::ferror(stdin)) throw UsageError(cannotBeRead(standardInput));
    return text;
}

}  // namespace

Scenario readScenario(const std::string& path) {
    if (const std::string why = deviceRefusal(path); !why.empty())
        throw UsageError(printable(path) + ": " + why);
    const std::string text = path == standardInput ? readStandardInput() : readFile(path);
    try {
        return parseScenario(text);
    } catch (const ScenarioError& e) {
        throw UsageError(scenarioErrorLine(inputName(path), e));
    }
}

std::string inputName(const std::string& path) {
    return path == standardInput ? "standard input" : printable(path);
}

fs::path scenarioFile(const std::string& path) {
    if (path != standardInput) return path;
#ifdef _WIN32
    return {};
#else
    std::error_code error;
    const fs::path input = "/proc/self/fd/0";
    // The link leads to whatever descriptor 0 has open, so a redirected file is found and a pipe
    // gives an empty path.
    return fs::is_regular_file(input, error) ? input : fs::path();
#endif
}

fs::path runningProgram() {
#ifdef _WIN32
    std::wstring name(MAX_PATH, L'\0');
    while (true) {
        const DWORD size =
            ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (size == 0) return {};
        // A name cut short returns the full buffer size, so only a smaller value is whole; the
        // buffer goes from 260 to 520 and on.
        if (size < name.size()) return name.substr(0, size);
        name.resize(name.size() * 2);  // cut short: try again with room
    }
#else
    return "/proc/self/exe";
#endif
}

}  // namespace emu
