// A fresh folder under the test temp directory, removed with everything in it at the end.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tf::test {

// The constructor makes the folder and the destructor deletes its whole tree, so the object must
// outlive every use of a path taken from it. The two free functions write and read a file's bytes
// in binary mode.
class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp fills in the six X's in place, so the string must be writable.
        std::string tmpl = (std::filesystem::path(testing::TempDir()) / "tenfold-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) ADD_FAILURE() << "cannot make a temporary folder";
        path_ = tmpl;
    }
    ~TempFolder()
    {
        // With an error code, remove_all reports failure without throwing a filesystem error out
        // of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace tf::test
