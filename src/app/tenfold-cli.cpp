// tenfold-cli: the game's command-line tool. Each subcommand is one entry of the command table
// and one function taking the words after its name; it returns the process exit code.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "config/ContentLoader.h"
#include "config/LevelGenerator.h"
#include "platform/assets/ContentLoader.h"
#include "platform/audio/SoundBankLoader.h"
#include "platform/audio/SoundSynth.h"
#include "tools/Balance.h"
#include "tools/Generator.h"
#include "tools/RoundTrip.h"
#include "tools/Scenario.h"
#include "tools/ScenarioRunner.h"
#include "tools/Simulator.h"
#include "tools/Solver.h"
#include "tools/SoundReport.h"
#include "tools/StarWriter.h"

namespace {

using Args = std::vector<std::string>;

// Runs one subcommand per invocation: main hands the words to Dispatch, which finds the name in
// kCommands and passes the rest to that entry's function. The function reads its options, loads
// the content it needs, then plays, searches, generates or synthesizes through the tools. Results
// go to standard output, faults and progress to standard error, so printed JSON can be piped. The
// function's return value becomes the exit code: 0 for success, 1 when content, a game or a file
// fails, 2 when the words themselves are wrong.
constexpr int kExitOk = 0;
constexpr int kExitFault = 1;
constexpr int kExitUsage = 2;

// One row of the command table. Dispatch compares name with the first word and calls run with the
// words after it; arguments and summary serve the help text alone.
struct Command {
    const char* name;
    const char* arguments;
    const char* summary;
    int (*run)(const Args& args);
};

// Declared ahead because the table below takes the functions' addresses before their bodies
// appear.
int Check(const Args& args);
int RunScenario(const Args& args);
int Simulate(const Args& args);
int CheckRoundTrips(const Args& args);
int WriteSound(const Args& args);
int BalanceLevels(const Args& args);
int SolveDeals(const Args& args);
int GenerateLevel(const Args& args);

// The order here is the order of the help text. The options and defaults described are plain text
// that nothing parses, so a change to a command's option loop has to be made here as well.
const Command kCommands[] = {
    {"check", "[DIR]", "load and check the content in DIR (default: the shipped content)", &Check},
    {"scenario", "FILE [--save PATH] [--wav OUT.wav]",
     "play the scripted level in FILE headless and print the result as JSON (and what was heard)", &RunScenario},
    {"sim", "--level N --games K --seed S [--policy random|greedy|lookahead] [--content DIR]",
     "play level N K times and print a JSON summary", &Simulate},
    {"roundtrip", "--level N --games K --seed S [--policy random|greedy] [--content DIR]",
     "play K games of level N; restore the level captured at every rest and check each ends as the whole game did",
     &CheckRoundTrips},
    {"sound", "NAME --wav OUT.wav", "synthesize the sound NAME of content/sounds.json into a WAV file", &WriteSound},
    {"balance",
     "[--games N] [--levels A-B] [--jobs J] [--lookahead-games M] [--solver-deals D] [--plot OUT.png] "
     "[--write-stars LEVELS.json] [--content DIR]",
     "play levels A to B (default all) N times (default 500) with each policy, M times (default N/10) "
     "with lookahead, and search D deals (default N/5) with the solver, on J processes (default: every "
     "core); print the win rates against each level's band and draw the curve; fails when the solver "
     "wins a level's deals less than 90% of the time; with --write-stars, store each level's star "
     "thresholds in the levels file",
     &BalanceLevels},
    {"solve", "--level N --seed S [--seeds K] [--budget SHOTS] [--first-beam W0] [--beam W] [--jobs J]",
     "search deal S of level N (with --seeds, deals S to S+K-1 on J processes, default every core) for a "
     "winning sequence of shots within SHOTS shots played (default 6000), keeping W0 lines a depth "
     "(default 4, 0: no narrow pass), then W (default 24) if that found none; print it as JSON",
     &SolveDeals},
    {"generate",
     "--difficulty BAND --seed S [--idea IDEA]... [--number N] [--reward R] [--games K] [--deals D] [--jobs J] | "
     "--daily YYYY-MM-DD [--days N] [--jobs J]",
     "make a level of BAND (easy, normal, hard, very hard) from seed S that shows every IDEA (half-built, "
     "unwanted-colours, never-dealt, any-colour, short-columns, four-counters, few-pieces) and print it as a "
     "levels file entry; it passes check, the greedy player wins K games (default 500, and the first 100 alone) as "
     "level N (default: "
     "the one after the last) within the band, and the solver at least 90% of D deals (default 10); with "
     "--daily, print the day's level, or with --days measure N days of them and fail when fewer than 90% lie "
     "in the normal band and are solver-fair",
     &GenerateLevel},
};

// Said once under the commands: where the games' content comes from.
const char* const kContentNote = "sim, roundtrip and balance play the shipped content (content/, or the folder in "
                                 "$TENFOLD_CONTENT), or the content in DIR given with --content DIR";

// Returns the usage exit code so that a command can refuse its words with a single return
// statement. The --help path in Dispatch drops this value and reports success instead.
int Usage(std::ostream& out)
{
    out << "usage: tenfold-cli COMMAND [ARGS]\n\ncommands:\n";
    for (const Command& c : kCommands) {
        // Pads name and arguments to 22 columns: "check [DIR]" has 11 characters and gets 11
        // spaces. A longer head gets a single space, so its summary starts further right.
        const std::string head = std::string(c.name) + " " + c.arguments;
        out << "  " << head << std::string(head.size() < 22 ? 22 - head.size() : 1, ' ') << c.summary << "\n";
    }
    out << "  --help                show this text\n\n" << kContentNote << "\n";
    return kExitUsage;
}

// Loads a content folder only to judge it. Warnings are printed but leave the exit code at 0;
// errors from the game content and from the sound bank gather in one list, so a single run shows
// both.
int Check(const Args& args)
{
    if (args.size() > 1) return Usage(std::cerr);
    const std::string dir = args.empty() ? tenfold::ContentLoader::DefaultDir() : args[0];

    tenfold::GameContent content;
    std::vector<tenfold::ContentError> errors;
    std::vector<tenfold::ContentError> warnings;
    bool ok = tenfold::ContentLoader::Load(dir, content, errors, warnings);
    // The sound bank is checked too where the folder has one.
    tf::ContentLoader sounds(dir);
    tf::SoundBank bank;
    // The order of the two tests matters: a folder without a bank file never reaches LoadSoundBank
    // and is not refused for it, while a bank that is present and faulty refuses content that was
    // otherwise fine.
    if (std::filesystem::exists(sounds.PathOf(tf::kSoundBankFile)) && !tf::LoadSoundBank(sounds, bank, errors))
        ok = false;
    for (const tenfold::ContentError& w : warnings) std::cerr << "warning: " << w.Format() << "\n";
    if (!ok) {
        for (const tenfold::ContentError& e : errors) std::cerr << e.Format() << "\n";
        std::cerr << "content refused: " << errors.size() << (errors.size() == 1 ? " fault" : " faults") << " in "
                  << dir << "\n";
        return kExitFault;
    }
    std::cout << "content ok: " << content.Game.All_Level_Targets.size() << " levels, "
              << content.Game.AllColorData.size() << " colours, " << content.Game.AllShapesUsed.size()
              << " piece templates\n";
    return kExitOk;
}

// The content in `dir` (empty: the shipped content), or a message on standard error and false.
bool LoadShippedContent(tenfold::GameContent& content, const std::string& dir = "")
{
    // Shared by the commands that need game content. It prints the faults itself, so a caller only
    // has to return its exit code on false.
    std::vector<tenfold::ContentError> errors;
    const std::string from = dir.empty() ? tenfold::ContentLoader::DefaultDir() : dir;
    if (tenfold::ContentLoader::Load(from, content, errors)) return true;
    for (const tenfold::ContentError& e : errors) std::cerr << e.Format() << "\n";
    // The hint repeats the folder only when one was given, since check without an argument looks
    // in the same default folder.
    if (dir.empty())
        std::cerr << "tenfold-cli: the shipped content is broken; run tenfold-cli check\n";
    else
        std::cerr << "tenfold-cli: the content in " << dir << " is refused; run tenfold-cli check " << dir << "\n";
    return false;
}

// What a run played, mixed down into a WAV file; false with a message on standard error.
bool WriteHeard(const nlohmann::ordered_json& sounds, const std::string& path)
{
    // The bank comes from the loader's default folder.
    tf::ContentLoader loader;
    tf::SoundBank bank;
    std::vector<tf::ContentError> errors;
    if (!tf::LoadSoundBank(loader, bank, errors)) {
        for (const tf::ContentError& e : errors) std::cerr << e.Format() << "\n";
        return false;
    }
    std::vector<float> samples;
    // The report is an ordered JSON value and MixReport is handed the plain kind, so it is
    // converted by writing it out and parsing it again.
    tenfold::MixReport(nlohmann::json::parse(sounds.dump()), bank, samples);
    std::string error;
    if (!tf::WriteWav(path, samples, bank.sampleRate, error)) {
        std::cerr << "tenfold-cli scenario: " << error << "\n";
        return false;
    }
    // Goes to standard error because standard output already holds the scenario's JSON report. The
    // length is samples over rate: 88200 samples at 44100 Hz read as 2 s.
    std::cerr << "wrote " << path << ": " << sounds.size() << " sounds, "
              << static_cast<double>(samples.size()) / bank.sampleRate << " s\n";
    return true;
}

// Plays one scenario file. The options may stand before or after the file name, and whatever is
// not an option with its value is taken for a file.
int RunScenario(const Args& args)
{
    std::string savePath, wavPath;
    Args files;
    for (size_t i = 0; i < args.size(); ++i) {
        // An option in last place has no value and falls through to the files: "level.json --save"
        // counts as two files and brings up the usage text.
        if (args[i] == "--save" && i + 1 < args.size())
            savePath = args[++i];
        else if (args[i] == "--wav" && i + 1 < args.size())
            wavPath = args[++i];
        else
            files.push_back(args[i]);
    }
    if (files.size() != 1) return Usage(std::cerr);
    tenfold::GameContent content;
    if (!LoadShippedContent(content)) return kExitFault;
    tenfold::Scenario scenario;
    std::vector<std::string> errors;
    if (!tenfold::Scenario::Load(files[0], content, scenario, errors)) {
        for (const std::string& e : errors) std::cerr << e << "\n";
        return kExitFault;
    }
    // Set after Load, so the command line decides the path whatever the loading left in this
    // field.
    scenario.savePath = savePath;
    tenfold::ScenarioRunner runner(content);
    const nlohmann::ordered_json report = runner.Run(scenario);
    // Whatever text the run met, the writer never throws on it.
    std::cout << report.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
    // The report has been printed by now, so a run that fails here or in the checks below still
    // leaves its JSON to look at.
    if (!wavPath.empty() && !WriteHeard(report["sounds"], wavPath)) return kExitFault;
    if (!runner.error().empty()) {
        std::cerr << files[0] << ": " << runner.error() << "\n";
        return kExitFault;
    }
    // A script that ran to its end can still fail: a broken invariant in the runner's last state
    // gives the fault exit code too.
    if (!runner.last().invariantViolation.empty()) {
        std::cerr << files[0] << ": invariant broken: " << runner.last().invariantViolation << "\n";
        return kExitFault;
    }
    return kExitOk;
}

// Reads a whole number between lo and hi, both included. On failure out keeps its old value, which
// lets callers use a starting value such as 0 or -1 to mean "not given".
bool ParseInt(const std::string& text, long long lo, long long hi, long long& out)
{
    try {
        size_t used = 0;
        // stoll stops at the first character it cannot use, so "12x" gives 12 with used at 2 of 3
        // characters and is refused. Empty text, or a number too large for the type, throws and
        // ends as false.
        const long long v = std::stoll(text, &used);
        if (used != text.size() || v < lo || v > hi) return false;
        out = v;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The options of the commands that play shipped games: --level, --games, --seed, --policy.
struct GameOptions {
    // Zero for level or games means the option was not given, as the parser takes neither below 1.
    // The seed has a real default and may be left out.
    long long level = 0, games = 0, seed = 1;
    std::string policy = "random";
    std::string content; // empty: the shipped content
};

// False after printing why; `lookahead` says whether that policy is taken.
bool ParseGameOptions(const Args& args, const char* command, bool lookahead, tenfold::GameContent& content,
                      GameOptions& o, int& exitCode)
{
    // Set first so that every refusal of the words returns 2. The caller should read exitCode only
    // when the result is false: on success it is left at the fault code.
    exitCode = kExitUsage;
    // Words are taken in pairs of option and value. An option given twice keeps the last value,
    // and an odd word at the end is reported as lacking its value.
    for (size_t i = 0; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) {
            std::cerr << "tenfold-cli " << command << ": " << args[i] << " needs a value\n";
            return false;
        }
        const std::string& key = args[i];
        const std::string& value = args[i + 1];
        bool ok = true;
        if (key == "--level")
            ok = ParseInt(value, 1, 100000, o.level);
        else if (key == "--games")
            ok = ParseInt(value, 1, 1000000, o.games);
        else if (key == "--seed")
            ok = ParseInt(value, 0, std::numeric_limits<long long>::max(), o.seed);
        else if (key == "--policy")
            ok = (o.policy = value) == "random" || value == "greedy" || (lookahead && value == "lookahead");
        else if (key == "--content")
            ok = !(o.content = value).empty();
        else {
            std::cerr << "tenfold-cli " << command << ": unknown option " << key << "\n";
            return false;
        }
        if (!ok) {
            std::cerr << "tenfold-cli " << command << ": bad value for " << key << ": " << value << "\n";
            return false;
        }
    }
    if (o.level == 0 || o.games == 0) {
        std::cerr << "tenfold-cli " << command << ": --level and --games are required\n";
        return false;
    }
    // The words are fine from here on, so a content folder that will not load counts as a fault,
    // not as bad usage.
    exitCode = kExitFault;
    if (!LoadShippedContent(content, o.content)) return false;
    // How many levels there are is known only once the content is loaded, so this limit comes
    // after the coarse one of 100000. With 20 levels, --level 21 is refused here, as bad usage
    // again.
    if (o.level > static_cast<long long>(content.Game.All_Level_Targets.size())) {
        std::cerr << "tenfold-cli " << command << ": there are " << content.Game.All_Level_Targets.size()
                  << " levels\n";
        exitCode = kExitUsage;
        return false;
    }
    return true;
}

// Every name other than the two tested becomes Random, so a name must have passed ParseGameOptions
// before it comes here.
tenfold::Scenario::Policy PolicyNamed(const std::string& policy)
{
    return policy == "greedy"      ? tenfold::Scenario::Policy::Greedy
           : policy == "lookahead" ? tenfold::Scenario::Policy::Lookahead
                                   : tenfold::Scenario::Policy::Random;
}

// Plays one level many times and prints the summary. Lost games do not fail the command; broken
// invariants, errors, stuck games and dead stacks do.
int Simulate(const Args& args)
{
    tenfold::GameContent content;
    GameOptions o;
    int exitCode = kExitOk;
    if (!ParseGameOptions(args, "sim", true, content, o, exitCode)) return exitCode;
    const long long level = o.level, games = o.games, seed = o.seed;
    const std::string policy = o.policy;
    // The casts to int lose nothing: the parser holds level to 100000 and games to 1000000.
    tenfold::SimSummary summary = tenfold::Simulator(content).Run(
        static_cast<int>(level), static_cast<int>(games), static_cast<unsigned long long>(seed), PolicyNamed(policy));
    std::cout << summary.ToJson().dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
    return summary.invariant_violations == 0 && summary.errors == 0 && summary.stuck == 0 && summary.dead_stacks == 0
               ? kExitOk
               : kExitFault;
}

// Runs the games one after another and goes on after a failure, so the output lists the mismatches
// of all the games and not just the first.
int CheckRoundTrips(const Args& args)
{
    tenfold::GameContent content;
    GameOptions o;
    int exitCode = kExitOk;
    if (!ParseGameOptions(args, "roundtrip", false, content, o, exitCode)) return exitCode;
    const tenfold::RoundTrip trip(content);
    int rests = 0, failed = 0;
    nlohmann::ordered_json mismatches = nlohmann::ordered_json::array();
    for (long long g = 0; g < o.games; ++g) {
        // Each game has its own seed: --seed 5 --games 3 plays seeds 5, 6 and 7.
        const unsigned long long seed = static_cast<unsigned long long>(o.seed + g);
        const tenfold::RoundTripResult r = trip.Run(static_cast<int>(o.level), seed, PolicyNamed(o.policy));
        rests += r.rests;
        // Every message names the level and seed, so a single failing game can be played again
        // with that seed and --games 1.
        const std::string game = "level " + std::to_string(o.level) + " seed " + std::to_string(seed) + ": ";
        if (!r.error.empty()) mismatches.push_back(game + r.error);
        for (const std::string& m : r.mismatches) mismatches.push_back(game + m);
        // Counts games, not messages: a game with three mismatches adds three lines above but only
        // 1 here.
        failed += !r.error.empty() || !r.mismatches.empty() ? 1 : 0;
    }
    nlohmann::ordered_json out;
    out["games"] = o.games;
    out["rests_restored"] = rests;
    out["games_that_differ"] = failed;
    if (!mismatches.empty()) out["mismatches"] = mismatches;
    std::cout << out.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
    return failed == 0 ? kExitOk : kExitFault;
}

// The three words have a fixed place: the name, then --wav, then the output file.
int WriteSound(const Args& args)
{
    if (args.size() != 3 || args[1] != "--wav") return Usage(std::cerr);
    tf::ContentLoader loader;
    tf::SoundBank bank;
    std::vector<tf::ContentError> errors;
    if (!tf::LoadSoundBank(loader, bank, errors)) {
        for (const tf::ContentError& e : errors) std::cerr << e.Format() << "\n";
        return kExitFault;
    }
    const tf::SoundDef* sound = bank.Find(args[0]);
    // A name the bank does not hold is wrong usage and gives 2, unlike a bank that will not load,
    // which gives 1. The names it does hold are listed to choose from.
    if (!sound) {
        std::cerr << "tenfold-cli sound: no sound named \"" << args[0] << "\"; the bank has";
        for (const tf::SoundDef& s : bank.sounds) std::cerr << " " << s.name;
        std::cerr << "\n";
        return kExitUsage;
    }
    std::vector<float> samples;
    tf::Synthesize(*sound, bank.sampleRate, samples);
    std::string error;
    if (!tf::WriteWav(args[2], samples, bank.sampleRate, error)) {
        std::cerr << "tenfold-cli sound: " << error << "\n";
        return kExitFault;
    }
    std::cout << "wrote " << args[2] << ": " << sound->name << ", " << samples.size() << " samples at "
              << bank.sampleRate << " Hz\n";
    return kExitOk;
}

// The thresholds of every measured level into the levels file at `path`; false after saying why.
bool WriteStars(const std::vector<tenfold::LevelBalance>& table, const std::string& path)
{
    // Levels whose thresholds are not set stay out of the map, so the edit below is asked only for
    // those that were measured.
    std::map<int, tenfold::StarThresholds> stars;
    for (const tenfold::LevelBalance& b : table)
        if (b.Stars().Set()) stars[b.level] = b.Stars();
    // Binary mode here and in the writing below keeps the file's line endings as they are.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string edited = text.str(), error;
    // A file that could not be opened is caught first, and the edit is then not tried. The edit
    // works on the text in memory, so when it is refused the file has not been touched.
    if (!in || !tenfold::PlaceStarThresholds(edited, stars, error)) {
        std::cerr << "tenfold-cli balance: " << path << ": " << (in ? error : "cannot be read") << "\n";
        return false;
    }
    // Opening with trunc empties the file at once, so this must stay after the edit has succeeded.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << edited;
    // Flushing here brings a failed write, such as on a full disk, to light while it can still be
    // reported; the destructor would drop it silently.
    if (!out.flush()) {
        std::cerr << "tenfold-cli balance: " << path << ": cannot be written\n";
        return false;
    }
    std::cerr << "balance: star thresholds of " << stars.size() << " levels written to " << path << "\n";
    return true;
}

// Measures a range of levels, prints the table, then goes through it for faults. The plot and the
// star thresholds are still written when a level has failed, and only the exit code tells of it at
// the end.
int BalanceLevels(const Args& args)
{
    tenfold::BalanceOptions o;
    // sysconf gives -1 when it cannot tell the number of cores; the maximum turns that into one
    // job.
    o.jobs = static_cast<int>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
    // Minus one stands for "not given", because 0 is a value the user may choose for both.
    long long lookahead = -1, solverDeals = -1;
    std::string plot, starsFile, contentDir;
    for (size_t i = 0; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) {
            std::cerr << "tenfold-cli balance: " << args[i] << " needs a value\n";
            return kExitUsage;
        }
        const std::string& key = args[i];
        const std::string& value = args[i + 1];
        long long v = 0;
        bool ok = true;
        if (key == "--games") {
            ok = ParseInt(value, 1, 1000000, v);
            o.games = static_cast<int>(v);
        } else if (key == "--jobs") {
            ok = ParseInt(value, 1, 1024, v);
            o.jobs = static_cast<int>(v);
        } else if (key == "--lookahead-games") {
            ok = ParseInt(value, 0, 1000000, lookahead);
        } else if (key == "--solver-deals") {
            ok = ParseInt(value, 0, 1000000, solverDeals);
        } else if (key == "--write-stars") {
            starsFile = value;
        } else if (key == "--plot") {
            plot = value;
        } else if (key == "--content") {
            contentDir = value;
            ok = !value.empty();
        } else if (key == "--levels") {
            const size_t dash = value.find('-');
            long long a = 0, b = 0;
            // A single number stands for a range of one: "5" gives 5 to 5, "3-7" gives 3 to 7.
            // "7-3" and "3-" are refused. The assignment b = a counts as true because a is at
            // least 1.
            ok = dash == std::string::npos ? ParseInt(value, 1, 100000, a) && (b = a)
                                           : ParseInt(value.substr(0, dash), 1, 100000, a) &&
                                                 ParseInt(value.substr(dash + 1), 1, 100000, b) && a <= b;
            o.firstLevel = static_cast<int>(a);
            o.lastLevel = static_cast<int>(b);
        } else {
            std::cerr << "tenfold-cli balance: unknown option " << key << "\n";
            return kExitUsage;
        }
        if (!ok) {
            std::cerr << "tenfold-cli balance: bad value for " << key << ": " << value << "\n";
            return kExitUsage;
        }
    }
    // Worked out after the loop, so --games may come after other options. With 500 games this
    // gives 50 lookahead games and 100 solver deals; with 5 games the first division gives 0,
    // which is raised to 1.
    o.lookaheadGames = lookahead >= 0 ? static_cast<int>(lookahead) : std::max(1, o.games / 10);
    o.solverDeals = solverDeals >= 0 ? static_cast<int>(solverDeals) : std::max(1, o.games / 5);
    tenfold::GameContent content;
    if (!LoadShippedContent(content, contentDir)) return kExitFault;
    const int levels = static_cast<int>(content.Game.All_Level_Targets.size());
    // Only the start of the range is checked here: with 20 levels, 21-25 is refused, while the end
    // of 15-30 goes to Balance::Run as given.
    if (o.firstLevel > levels) {
        std::cerr << "tenfold-cli balance: there are " << levels << " levels\n";
        return kExitUsage;
    }
    std::vector<tenfold::LevelBalance> table;
    std::string error;
    if (!tenfold::Balance::Run(content, o, table, error, &std::cerr)) {
        std::cerr << "tenfold-cli balance: " << error << "\n";
        return kExitFault;
    }
    tenfold::Balance::PrintTable(table, std::cout);
    // Means that the results hold up; it has nothing to do with audio.
    bool sound = true;
    for (const tenfold::LevelBalance& b : table)
        for (const tenfold::SimSummary* s : {&b.greedy, &b.random, &b.lookahead})
            if (s->invariant_violations > 0 || s->errors > 0) {
                // A game that could not be played is named before a broken invariant when a
                // summary has both.
                std::cerr << "level " << b.level << ": "
                          << (s->errors > 0 ? "unplayable: " + s->first_error
                                            : "invariant broken: " + s->first_violation)
                          << "\n";
                sound = false;
            }
    for (const tenfold::LevelBalance& b : table)
        if (b.solver.errors > 0) {
            std::cerr << "level " << b.level << ": unplayable: " << b.solver.firstError << "\n";
            sound = false;
        } else if (b.solver.deals > 0 && !b.solver.Fair()) {
            // An unfair level changes the exit code without a message of its own. Levels with no
            // solver deals are passed over, so --solver-deals 0 does not fail on this ground.
            sound = false;
        }
    if (!plot.empty()) {
        if (!tenfold::Balance::Plot(table, plot, error)) {
            std::cerr << "tenfold-cli balance: " << error << "\n";
            return kExitFault;
        }
        std::cerr << "balance: curve drawn in " << plot << "\n";
    }
    if (!starsFile.empty() && !WriteStars(table, starsFile)) return kExitFault;
    return sound ? kExitOk : kExitFault;
}

// Searches one deal in this process, or with --seeds a run of deals spread over several jobs. The
// two forms print different JSON: one flat answer, or totals followed by a list.
int SolveDeals(const Args& args)
{
    // Seed 0 is a valid deal, so -1 marks a missing seed; seeds at 0 selects the single-deal form.
    long long level = 0, seed = -1, seeds = 0;
    tenfold::SolverBudget budget;
    int jobs = static_cast<int>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
    for (size_t i = 0; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) {
            std::cerr << "tenfold-cli solve: " << args[i] << " needs a value\n";
            return kExitUsage;
        }
        const std::string& key = args[i];
        const std::string& value = args[i + 1];
        long long v = 0;
        bool ok = true;
        if (key == "--level") {
            ok = ParseInt(value, 1, 100000, level);
        } else if (key == "--seed") {
            // Half of the type's range leaves room for the largest --seeds count to be added to
            // the first seed without overflow.
            ok = ParseInt(value, 0, std::numeric_limits<long long>::max() / 2, seed);
        } else if (key == "--seeds") {
            ok = ParseInt(value, 1, 100000, seeds);
        } else if (key == "--budget") {
            ok = ParseInt(value, 1, 100000000, v);
            budget.shots = static_cast<int>(v);
        } else if (key == "--first-beam") {
            ok = ParseInt(value, 0, 100000, v);
            budget.firstBeam = static_cast<int>(v);
        } else if (key == "--beam") {
            ok = ParseInt(value, 1, 100000, v);
            budget.beam = static_cast<int>(v);
        } else if (key == "--jobs") {
            ok = ParseInt(value, 1, 1024, v);
            jobs = static_cast<int>(v);
        } else {
            std::cerr << "tenfold-cli solve: unknown option " << key << "\n";
            return kExitUsage;
        }
        if (!ok) {
            std::cerr << "tenfold-cli solve: bad value for " << key << ": " << value << "\n";
            return kExitUsage;
        }
    }
    if (level == 0 || seed < 0) {
        std::cerr << "tenfold-cli solve: --level and --seed are required\n";
        return kExitUsage;
    }
    tenfold::GameContent content;
    if (!LoadShippedContent(content)) return kExitFault;
    if (level > static_cast<long long>(content.Game.All_Level_Targets.size())) {
        std::cerr << "tenfold-cli solve: there are " << content.Game.All_Level_Targets.size() << " levels\n";
        return kExitUsage;
    }
    nlohmann::ordered_json out;
    out["level"] = level;
    out["budget"] = {{"first_beam_lines", budget.firstBeam}, {"beam_lines", budget.beam}, {"shots", budget.shots}};
    // Started after the content is loaded, so the times cover the solving alone. The steady clock
    // does not jump when the system time is changed.
    const auto began = std::chrono::steady_clock::now();
    auto seconds = [&began] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(); };
    auto round3 = [](double x) { return std::round(x * 1000.0) / 1000.0; };
    // Here --jobs has no effect. --seeds 1 does not come this way: it prints the list form with
    // one deal in it.
    if (seeds == 0) {
        const tenfold::SolveResult r =
            tenfold::Solver(content).Solve(static_cast<int>(level), static_cast<unsigned long long>(seed), budget);
        out["seed"] = seed;
        const nlohmann::ordered_json answer = r.ToJson();
        // Copied key by key because the ordered JSON keeps the order of insertion: level, budget
        // and seed stay ahead of the solver's answer.
        for (auto it = answer.begin(); it != answer.end(); ++it) out[it.key()] = it.value();
        out["wall_seconds"] = round3(seconds());
        std::cout << out.dump(2) << "\n";
        // A deal that was not won is still an answer; only an error gives the fault code.
        return r.error.empty() ? kExitOk : kExitFault;
    }
    std::vector<unsigned long long> deals;
    for (long long k = 0; k < seeds; ++k) deals.push_back(static_cast<unsigned long long>(seed + k));
    std::vector<tenfold::SolveResult> results;
    std::string error;
    // The tenfold:: prefix picks the tools' function; without it the name would find this file's
    // own command of the same name.
    if (!tenfold::SolveDeals(content, static_cast<int>(level), deals, budget, jobs, results, error)) {
        std::cerr << "tenfold-cli solve: " << error << "\n";
        return kExitFault;
    }
    const double wall = seconds();
    int won = 0, unwinnable = 0, errors = 0;
    long long searched = 0;
    nlohmann::ordered_json each = nlohmann::ordered_json::array();
    // Result k is reported under seed k, so this relies on the results coming back in the order of
    // the deals, whichever job finished first.
    for (size_t k = 0; k < results.size(); ++k) {
        const tenfold::SolveResult& r = results[k];
        won += r.won();
        unwinnable += r.verdict == "unwinnable";
        errors += !r.error.empty();
        searched += r.shotsSearched;
        nlohmann::ordered_json d;
        d["seed"] = deals[k];
        const nlohmann::ordered_json answer = r.ToJson();
        for (auto it = answer.begin(); it != answer.end(); ++it) d[it.key()] = it.value();
        each.push_back(d);
    }
    const double n = static_cast<double>(results.size());
    out["seeds"] = {{"first", seed}, {"count", seeds}};
    out["jobs"] = jobs;
    out["won"] = won;
    out["unwinnable"] = unwinnable;
    // What is left over once the other outcomes are taken away: of 10 deals with 6 won, 1
    // unwinnable and 1 in error, 2 were not found. The sum holds as long as no deal counts in two
    // groups.
    out["not_found"] = static_cast<int>(results.size()) - won - unwinnable - errors;
    if (errors > 0) out["errors"] = errors;
    // Rounds to one decimal: 2 won of 3 gives 666.7, rounded to 667, printed as 66.7.
    out["win_rate_percent"] = std::round(1000.0 * won / n) / 10.0;
    out["median_pieces_left"] = tenfold::MedianPiecesLeft(results);
    out["mean_shots_searched_per_deal"] = std::round(10.0 * static_cast<double>(searched) / n) / 10.0;
    out["wall_seconds"] = round3(wall);
    // Core time: each deal ran on one core, `jobs` at a time.
    out["core_seconds_per_deal"] = round3(wall * std::min<double>(jobs, n) / n);
    out["deals"] = each;
    std::cout << out.dump(2) << "\n";
    return errors == 0 ? kExitOk : kExitFault;
}

// "2027-01-31" as year, month and day; false for anything else.
bool ParseDate(const std::string& text, int& y, int& m, int& d)
{
    // The shape is settled before any conversion: with only digits left in the fields, stoi cannot
    // throw.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (text[i] < '0' || text[i] > '9') return false;
    y = std::stoi(text.substr(0, 4));
    m = std::stoi(text.substr(5, 2));
    d = std::stoi(text.substr(8, 2));
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested before it indexes the table. February has 29 days there, and the last
    // line allows the 29th in leap years only: 2028-02-29 and 2000-02-29 pass, 2027-02-29 and
    // 2100-02-29 do not.
    return m >= 1 && m <= 12 && d >= 1 && d <= kDays[m - 1] &&
           (m != 2 || d < 29 || (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)));
}

// Has two forms that may not be mixed: a level made from a band and a seed, or the level of a
// calendar day, which --days extends to a measurement over many days.
int GenerateLevel(const Args& args)
{
    tenfold::GeneratorOptions o;
    bool haveBand = false, haveSeed = false;
    // A reward of 0 may be asked for, so -1 means that the generated level keeps its own.
    long long reward = -1, days = 0;
    std::string daily;
    o.jobs = static_cast<int>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
    for (size_t i = 0; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) {
            std::cerr << "tenfold-cli generate: " << args[i] << " needs a value\n";
            return kExitUsage;
        }
        const std::string& key = args[i];
        const std::string& value = args[i + 1];
        long long v = 0;
        bool ok = true;
        if (key == "--difficulty") {
            // Notes that a band was given as well as whether it was understood; the form of the
            // command is chosen from these flags after the loop.
            ok = haveBand = tenfold::ParseDifficulty(value, o.band);
        } else if (key == "--seed") {
            ok = haveSeed = ParseInt(value, 0, std::numeric_limits<long long>::max() / 2, v);
            o.seed = static_cast<std::uint64_t>(v);
        } else if (key == "--idea") {
            // Unlike the other options, --idea adds to a list each time it is given instead of
            // replacing the last value.
            tenfold::LevelIdea idea{};
            ok = tenfold::ParseLevelIdea(value, idea);
            if (ok) o.ideas.push_back(idea);
        } else if (key == "--number") {
            ok = ParseInt(value, 2, 100000, v);
            o.number = static_cast<int>(v);
        } else if (key == "--reward") {
            ok = ParseInt(value, 0, 10000, reward);
        } else if (key == "--games") {
            ok = ParseInt(value, 1, 100000, v);
            o.games = static_cast<int>(v);
        } else if (key == "--deals") {
            ok = ParseInt(value, 1, 100000, v);
            o.deals = static_cast<int>(v);
        } else if (key == "--jobs") {
            ok = ParseInt(value, 1, 1024, v);
            o.jobs = static_cast<int>(v);
        } else if (key == "--daily") {
            // Only tests the date. The text is kept and parsed again once the content is loaded,
            // where it can no longer fail.
            int y = 0, m = 0, d = 0;
            ok = ParseDate(value, y, m, d);
            daily = value;
        } else if (key == "--days") {
            ok = ParseInt(value, 1, 100000, days);
        } else {
            std::cerr << "tenfold-cli generate: unknown option " << key << "\n";
            return kExitUsage;
        }
        if (!ok) {
            std::cerr << "tenfold-cli generate: bad value for " << key << ": " << value << "\n";
            return kExitUsage;
        }
    }
    // --days belongs to --daily, so together with a band it is refused, as is --daily with a band
    // or a seed.
    const bool byBand = daily.empty() && haveBand && haveSeed && days == 0;
    const bool byDate = !daily.empty() && !haveBand && !haveSeed;
    if (!byBand && !byDate) {
        std::cerr << "tenfold-cli generate: --difficulty and --seed, or --daily, are required\n";
        return kExitUsage;
    }
    tenfold::GameContent content;
    if (!LoadShippedContent(content)) return kExitFault;
    if (!daily.empty()) {
        int y = 0, m = 0, d = 0;
        ParseDate(daily, y, m, d);
        if (days == 0) {
            std::cout << tenfold::LevelToJson(tenfold::DailyLevel(content, y, m, d)).dump(2) << "\n";
            return kExitOk;
        }
        // Measures the days from the given date on, with the games, deals and jobs options
        // applied. Progress goes to standard error, away from the JSON.
        const tenfold::DailyShare s =
            tenfold::MeasureDailyLevels(content, y, m, d, static_cast<int>(days), o.games, o.deals, o.jobs, &std::cerr);
        nlohmann::ordered_json out;
        out["from"] = daily;
        out["days"] = s.days;
        out["pass_check"] = s.checked;
        out["in_normal_band"] = s.inBand;
        out["solver_fair"] = s.fair;
        out["in_band_and_fair"] = s.both;
        // The maximum keeps the division defined if no day was measured. 27 good days of 30 give
        // 90.
        out["share_percent"] = std::round(1000.0 * s.both / std::max(1, s.days)) / 10.0;
        out["missed"] = s.misses;
        std::cout << out.dump(2) << "\n";
        // Every day's level has to pass the check, without exception, while being both in band and
        // fair is asked only of a kFairShare part of the days.
        return s.checked == s.days && s.both >= tenfold::kFairShare * s.days ? kExitOk : kExitFault;
    }
    tenfold::LevelData level;
    tenfold::LevelVerdict verdict;
    int attempt = 0;
    std::string error;
    if (!tenfold::GenerateMeasured(content, o, level, verdict, attempt, error, &std::cerr)) {
        std::cerr << "tenfold-cli generate: " << error << "\n";
        return kExitFault;
    }
    // Applied after the level has been made and measured, so the reward asked for plays no part in
    // either.
    if (reward >= 0) level.Reward_Amound = static_cast<int>(reward);
    nlohmann::ordered_json entry = tenfold::LevelToJson(level);
    std::cout << entry.dump(2) << "\n";
    // The verdict goes to standard error so that standard output holds nothing but the level entry
    // and can be saved as it is.
    std::cerr << "greedy won " << verdict.won << " of " << verdict.games << ", the solver " << verdict.solved << " of "
              << verdict.deals << " deals (candidate " << attempt << ")\n";
    return kExitOk;
}

// No words at all print the help on standard output but still return the usage code; asking for
// help by name returns 0.
int Dispatch(const Args& words)
{
    if (words.empty()) return Usage(std::cout);
    if (words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
        Usage(std::cout);
        return kExitOk;
    }
    // The name must match in full; abbreviations are not taken. The command gets a copy of the
    // words without its own name, so its options start at index 0.
    for (const Command& c : kCommands)
        if (words[0] == c.name) return c.run(Args(words.begin() + 1, words.end()));
    std::cerr << "tenfold-cli: unknown command \"" << words[0] << "\"\n";
    return Usage(std::cerr);
}

} // namespace

// Skips argv[0], the program's name, so that words[0] in Dispatch is the command.
int main(int argc, char** argv) { return Dispatch(Args(argv + 1, argv + argc)); }
