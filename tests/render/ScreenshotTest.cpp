// `tenfold --scenario FILE --at SECONDS --screenshot OUT.png` writes the screen of that moment.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "GlFixture.h"

namespace tf::rendertest {
namespace {

// Runs the built game binary as a separate process and judges it by its exit status and the file
// it leaves behind. One test decodes the start of the written image, using this helper to read
// four bytes, highest first, as PNG stores its numbers; the other asks for a missing scenario and
// expects a failure with no file. The process id in each path keeps parallel runs apart.
std::uint32_t BigEndian(const std::vector<unsigned char>& b, size_t at)
{
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           std::uint32_t{b[at + 3]};
}

class ScreenshotTest : public RenderTest {};

TEST_F(ScreenshotTest, TheGameWritesAPngOfTheScreenAtTheMomentAsked)
{
    const std::string out = ::testing::TempDir() + "tenfold_shot_" + std::to_string(::getpid()) + ".png";
    // A file left by an earlier process with the same id would otherwise satisfy the checks below.
    std::remove(out.c_str());
    const std::string command = std::string(TENFOLD_BIN_DIR) + "/tenfold --scenario " + TENFOLD_TEST_DIR +
                                "/scenarios/eight_colours_at_rest.json --at 0.5 --screenshot " + out + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream file(out, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The 8-byte signature plus the complete 25-byte header chunk make 33 bytes, so the reads up
    // to index 23 stay in bounds.
    ASSERT_GT(bytes.size(), 33u);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature, signature + 8, bytes.begin()));
    // The header's size is the game's screen: the portrait reference resolution.
    EXPECT_EQ(BigEndian(bytes, 16), 1080u);
    // Height follows width: 1920 is stored as 00 00 07 80.
    EXPECT_EQ(BigEndian(bytes, 20), 1920u);
    std::remove(out.c_str());
}

TEST_F(ScreenshotTest, AMissingScenarioFailsWithoutWritingAnything)
{
    const std::string out = ::testing::TempDir() + "tenfold_none_" + std::to_string(::getpid()) + ".png";
    const std::string command = std::string(TENFOLD_BIN_DIR) + "/tenfold --scenario /no/such/file.json --at 1 " +
                                "--screenshot " + out + " > /dev/null 2>&1";
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_FALSE(std::ifstream(out).good());
}

} // namespace
} // namespace tf::rendertest
