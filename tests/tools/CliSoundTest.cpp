// tenfold-cli sound NAME --wav OUT.wav: one sound of the bank written for listening, and a clear
// exit code for a name, an argument or a file it cannot serve.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/assets/ContentLoader.h"
#include "platform/audio/SoundBankLoader.h"

namespace {

namespace fs = std::filesystem;

// Starts the tool through the shell with its output thrown away, so the exit code and the file it
// writes are all the test has to go by. The sound bank is loaded in the test process too, which
// gives the length each written file should have.
int RunCli(const std::string& args)
{
    // The tool is looked for beside the running test binary, so the current folder does not
    // matter.
    const fs::path cli = fs::read_symlink("/proc/self/exe").parent_path() / "tenfold-cli";
    const int status = std::system((cli.string() + " " + args + " >/dev/null 2>&1").c_str());
    // A tool ended by a signal gives -1, which matches none of the expected codes.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CliSound, WritesEachNamedSoundAndRefusesWhatItCannot)
{
    tf::ContentLoader loader(TENFOLD_CONTENT_DIR);
    tf::SoundBank bank;
    std::vector<tf::ContentError> errors;
    ASSERT_TRUE(tf::LoadSoundBank(loader, bank, errors));
    const fs::path out = fs::temp_directory_path() / ("tenfold-cli-sound-" + std::to_string(getpid()) + ".wav");
    for (const char* name : {"win", "transfer"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(RunCli(std::string("sound ") + name + " --wav " + out.string()), 0);
        const tf::SoundDef* sound = bank.Find(name);
        ASSERT_NE(sound, nullptr);
        // A 44-byte header, then two bytes a sample: half a second at 44100 samples a second would
        // be 22050 samples and 44144 bytes.
        EXPECT_EQ(fs::file_size(out),
                  44 + 2 * static_cast<std::uintmax_t>(std::lround(sound->length * bank.sampleRate)));
    }
    // Must go before the refusals below, which check that no file appears at this path.
    fs::remove(out);

    struct Case {
        std::string args;
        int exitCode;
    };
    const std::vector<Case> cases = {
        {"sound nothing-of-that-name --wav " + out.string(), 2},
        {"sound win", 2},
        {"sound win --mp3 " + out.string(), 2},
        {"sound --wav " + out.string(), 2},
        {"sound win --wav /nonexistent-tenfold-folder/out.wav", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(RunCli(c.args), c.exitCode);
        EXPECT_FALSE(fs::exists(out));
    }
}

} // namespace
