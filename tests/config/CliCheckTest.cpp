/*
 * Runs the built command-line tool and the game as child processes and checks what a shell user
 * would see: exit code, standard output and standard error. RunCli hands its arguments to RunTool,
 * which goes through the shell, reads output from a pipe and errors from a temporary file. The
 * tests expect 0 for success, 1 for refused content and 2 for a command line that makes no sense.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "ContentFolder.h"

namespace tenfold {
namespace {

struct CliRun {
    // Stays -1 when the command could not be started or did not exit normally, so it matches none
    // of the codes the tests expect.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The tool is built into the same folder as this test program.
std::string CliPath()
{
    // /proc/self/exe is the Linux link to the running program, so the result does not depend on
    // the working directory.
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tenfold-cli").string();
}

// Declared ahead because RunCli calls it before its definition; the default for the environment is
// given here and may not be repeated there.
CliRun RunTool(const std::string& tool, const std::string& arguments, const std::string& environment = "");

CliRun RunCli(const std::string& arguments, const std::string& environment = "")
{
    return RunTool(CliPath(), arguments, environment);
}

CliRun RunTool(const std::string& tool, const std::string& arguments, const std::string& environment)
{
    // The process id keeps test programs running side by side from writing to the same file.
    const std::string errFile =
        (std::filesystem::temp_directory_path() / ("tenfold_cli_err_" + std::to_string(static_cast<long>(getpid()))))
            .string();
    // The environment text stands before the tool, so it can be an assignment such as NAME='value'
    // or a prefix command such as env -u NAME. The arguments are not quoted here: the shell splits
    // them, and a caller quotes any path it passes.
    const std::string command = environment + " '" + tool + "' " + arguments + " 2>'" + errFile + "'";
    CliRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    // Output is drained to its end before pclose, or a child with much to print could block on a
    // full pipe. Errors go to a file and cannot stall this loop.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
    const int status = pclose(pipe);
    // pclose returns a wait status, not the exit code itself, so the code has to be unpacked.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = test::ReadText(errFile);
    std::filesystem::remove(errFile);
    return run;
}

class CliCheckTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, so a missing tool gives this one message.
        ASSERT_TRUE(std::filesystem::exists(CliPath())) << "build the tenfold-cli target first: " << CliPath();
    }
};

TEST_F(CliCheckTest, ShippedContentIsOk)
{
    GameContent content;
    std::vector<ContentError> errors;
    ASSERT_TRUE(ContentLoader::Load(test::ShippedContentDir(), content, errors));
    // Built from the loaded counts, so adding a level or a colour does not break the test.
    const std::string expected = "content ok: " + std::to_string(content.Game.All_Level_Targets.size()) + " levels, " +
                                 std::to_string(content.Game.AllColorData.size()) + " colours, " +
                                 std::to_string(content.Game.AllShapesUsed.size()) + " piece templates\n";

    // Without a folder the tool checks the content it was built with.
    const CliRun plain = RunCli("check", "env -u TENFOLD_CONTENT");
    EXPECT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_EQ(plain.out, expected);
    EXPECT_EQ(plain.err, "");

    const CliRun named = RunCli("check '" + test::ShippedContentDir() + "'");
    EXPECT_EQ(named.exitCode, 0) << named.err;
    EXPECT_EQ(named.out, expected);
}

TEST_F(CliCheckTest, BrokenContentPrintsEveryFaultAndFails)
{
    test::ContentFolder folder("CliBroken");
    // Columns run from 0 to 5, so 6 is the first one off the board; the second fault is in another
    // file, to show that both get printed.
    folder.Doc("levels.json")["levels"][3]["board"][1]["x"] = 6;
    folder.Doc("game.json")["Loop_Level_From"] = 0;
    const std::string dir = folder.Write();

    for (const std::string& how : {"check '" + dir + "'", std::string("check")}) {
        SCOPED_TRACE(how);
        // The second way finds the folder through the environment.
        const CliRun run = RunCli(how, "TENFOLD_CONTENT='" + dir + "'");
        EXPECT_EQ(run.exitCode, 1);
        // Faults belong on standard error, so standard output must stay empty.
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("levels.json: levels[3].board[1]: coordinate (6, 5) is off the 6 x 6 board"),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("game.json: Loop_Level_From: 0 is not a level number"), std::string::npos) << run.err;
    }
}

TEST_F(CliCheckTest, MissingFolderFails)
{
    const CliRun run = RunCli("check /nonexistent/tenfold/content");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("/nonexistent/tenfold/content: no such content folder"), std::string::npos) << run.err;
}

TEST_F(CliCheckTest, WarningsDoNotFailTheCheck)
{
    test::ContentFolder folder("CliWarn");
    folder.Doc("pieces.json")["pieces"][0]["NextOfset"] = {0, 0, 0};
    const CliRun run = RunCli("check '" + folder.Write() + "'");
    EXPECT_EQ(run.exitCode, 0);
    // The whole error text is compared, so a second warning would fail the test too.
    EXPECT_EQ(run.err, "warning: pieces.json: pieces[0].NextOfset: unknown key, ignored (misspelt?)\n");
}

TEST_F(CliCheckTest, ABrokenSoundBankFailsTheCheck)
{
    test::ContentFolder folder("CliSounds");
    const std::string dir = folder.Write();
    // Written straight to disk after Write, which handles just the files in the shipped document
    // map. The temporary stream closes at the end of this statement, so the text is on disk before
    // the tool runs.
    std::ofstream(std::filesystem::path(dir) / "sounds.json")
        << R"({ "sounds": { "clack": { "freq": 5, "length": 0.1 } } })";
    const CliRun run = RunCli("check '" + dir + "'");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("sounds.json: /sounds/clack/freq: expected a number from 20 to 22050, found 5"),
              std::string::npos)
        << run.err;
}

TEST_F(CliCheckTest, HelpAndUnknownCommandsPrintUsage)
{
    for (const char* arguments : {"--help", "", "frobnicate", "check one two"}) {
        SCOPED_TRACE(arguments);
        const CliRun run = RunCli(arguments);
        // Asked for, the usage is an answer, not a fault.
        EXPECT_EQ(run.exitCode, std::string(arguments) == "--help" ? 0 : 2);
        // Both streams are joined because the usage may go to either one.
        EXPECT_NE((run.out + run.err).find("usage: tenfold-cli COMMAND"), std::string::npos);
        EXPECT_NE((run.out + run.err).find("check [DIR]"), std::string::npos);
    }
    EXPECT_NE(RunCli("frobnicate").err.find("unknown command \"frobnicate\""), std::string::npos);
}

// Flags that would hang the game (a moment it never reaches) or silently mean something else.
TEST_F(CliCheckTest, BadFlagsAreRefusedWithAClearLine)
{
    const std::string game = (std::filesystem::path(CliPath()).parent_path() / "tenfold").string();
    ASSERT_TRUE(std::filesystem::exists(game)) << "build the tenfold target first: " << game;
    struct Case {
        const char* at;
    } const cases[] = {{"inf"}, {"1e9"}, {"nan"}, {"abc"}, {"-1"}, {"3s"}, {"''"}};
    // The values fail in different ways: 1e9 is a number past the limit, nan makes every ordered
    // comparison false, 3s starts like a number, and the quoted empty pair reaches the game as an
    // empty argument.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        const CliRun run = RunTool(game, std::string("--scenario none.json --at ") + c.at + " --screenshot none.png");
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find("tenfold: --at takes a number of seconds from 0 to 3600, found"), std::string::npos)
            << run.err;
    }
    // 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits, so a careless parser would quietly
    // play a single game.
    const struct {
        const char* arguments;
        const char* says;
    } cli[] = {{"sim --level 1e9 --games 1", "bad value for --level: 1e9"},
               {"sim --level 1 --games 4294967297", "bad value for --games"},
               {"scenario", "usage: tenfold-cli COMMAND"}};
    for (const auto& c : cli) {
        SCOPED_TRACE(c.arguments);
        const CliRun run = RunCli(c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

} // namespace
} // namespace tenfold
