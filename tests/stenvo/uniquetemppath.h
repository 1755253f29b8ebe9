#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace stenvo::testing {

// A temporary path of the running test alone: test cases run as parallel processes, so a fixed
// name would be shared between them.
inline std::filesystem::path uniqueTempPath(const std::string &name)
{
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string unique = std::to_string(getpid());
    if (info)
        unique += std::string("_") + info->test_suite_name() + "_" + info->name();
    for (char &c : unique) {
        if (c == '/')
            c = '_';
    }
    return std::filesystem::temp_directory_path() / (unique + "_" + name);
}

} // namespace stenvo::testing
