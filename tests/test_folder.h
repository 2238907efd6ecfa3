// A folder of the running test's own in the system's temporary folder, empty when made and
// removed with all it holds when the test ends. Its name carries the test's and this process's,
// so that the cases of a table, and runs side by side, never share one.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>
#include <thread>

struct TestFolder {
    explicit TestFolder(const std::string& tag) : path(pathFor(tag)) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TestFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path path;

    // The path of `name` in the folder.
    std::string file(const std::string& name) const { return (path / name).string(); }
    // Writes `text` to `name` in the folder; its path.
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(path / name, std::ios::binary) << text;
        return file(name);
    }
    // The names in the folder, so that a file left behind shows.
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(path))
            names.insert(e.path().filename().string());
        return names;
    }
    // Waits up to 20 s for a run to stage an output here: a NAME.partial file of at least
    // `bytes`. Whether one did.
    bool staging(std::uintmax_t bytes = 0) const {
        for (int i = 0; i < 4000; ++i) {
            for (const std::string& name : entries()) {
                if (!name.ends_with(".partial")) continue;
                std::error_code gone;  // the run may rename it meanwhile
                const std::uintmax_t size = std::filesystem::file_size(path / name, gone);
                if (!gone && size >= bytes) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

  private:
    static std::filesystem::path pathFor(const std::string& tag) {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '-');  // a table's case: Name/Case
        return std::filesystem::temp_directory_path() /
               ("retinue-" + tag + "-" + std::to_string(::getpid()) + "-" + test);
    }
};
