/*
 * Names a folder under the system's temporary directory after the process id and the running test,
 * empties it on construction and deletes it with its contents on destruction.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

// A fresh, empty folder for the running test, removed when it ends.
class TempDir {
public:
    TempDir() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "pizzacab";
        path_ = std::filesystem::temp_directory_path() / ("pizzacab-" + std::to_string(::getpid()) + "-" + name);
        // Clears what an earlier process with the same id left behind. A second TempDir in one
        // test gets the same path, so making it would empty the first.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};
