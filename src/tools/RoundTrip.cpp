/*
 * Plays one seeded game to its end while saving the level as text at its rests, then resumes from
 * those texts and checks that each game ends as the first did. One runner plays the whole game and
 * supplies the expected stats; a second is reused for the resumed games. Both get their scenario
 * from GameOf, so a resumed game's scenario differs only in its restore.
 */
#include "tools/RoundTrip.h"

#include "rules/LevelState.h"
#include "tools/ScenarioRunner.h"

namespace tenfold {

namespace {

Scenario GameOf(int level, unsigned long long seed, Scenario::Policy policy)
{
    Scenario s;
    s.shippedLevel = level;
    s.tutorialDone = true;
    s.seed = seed;
    s.policy = policy;
    s.runSeconds = 3;
    return s;
}

// The first member of the two final records that differs, as "key: A / B".
std::string FirstDifference(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b)
{
    // Walks the keys of a alone, so a key that only b has is not named and leads to the general
    // answer below.
    for (auto it = a.begin(); it != a.end(); ++it)
        if (!b.contains(it.key()) || b.at(it.key()) != it.value())
            return it.key() + ": " + it.value().dump() + " / " +
                   (b.contains(it.key()) ? b.at(it.key()).dump() : "none");
    return "the records differ";
}

} // namespace

RoundTripResult RoundTrip::Run(int level, unsigned long long seed, Scenario::Policy policy, int everyNth) const
{
    RoundTripResult result;
    struct Rest {
        std::string text;
        int moves;
    };
    std::vector<Rest> rests;
    ScenarioRunner whole(content_);
    // The text is made inside the callback, so each entry keeps the level as it stood at that
    // rest, whatever the game does next.
    whole.onRest = [&rests](const LevelState& state, int moves) { rests.push_back({state.ToJson().dump(), moves}); };
    whole.Run(GameOf(level, seed, policy));
    if (!whole.error().empty()) {
        result.error = whole.error();
        return result;
    }
    const ScenarioRunner::Stats expected = whole.last();

    ScenarioRunner resumed(content_);
    for (size_t k = 0; k < rests.size(); ++k) {
        // With everyNth 3 the indices 0, 3 and 6 are restored, reported as rests 1, 4 and 7.
        if (everyNth > 1 && k % static_cast<size_t>(everyNth) != 0) continue;
        ++result.rests;
        const std::string where =
            "rest " + std::to_string(k + 1) + " (after " + std::to_string(rests[k].moves) + " moves)";
        std::string problem;
        std::optional<LevelState> state = LevelState::Parse(rests[k].text, problem);
        if (!state) {
            result.mismatches.push_back(where + ": the capture does not read back: " + problem);
            continue;
        }
        Scenario game = GameOf(level, seed, policy);
        game.restore = std::move(state);
        resumed.Run(game);
        const ScenarioRunner::Stats& got = resumed.last();
        // The first test that fails names the mismatch, so a rest adds at most one line. Moves are
        // summed: a capture after 12 moves whose resumed game plays 8 matches a whole game of 20.
        if (!resumed.error().empty())
            result.mismatches.push_back(where + ": " + resumed.error());
        else if (got.outcome != expected.outcome)
            result.mismatches.push_back(where + ": " + got.outcome + " where the whole game was " + expected.outcome);
        else if (got.movesPlayed + rests[k].moves != expected.movesPlayed)
            result.mismatches.push_back(where + ": " + std::to_string(got.movesPlayed + rests[k].moves) +
                                        " moves where the whole game played " + std::to_string(expected.movesPlayed));
        else if (got.finalState != expected.finalState)
            result.mismatches.push_back(where + ": the end differs, " +
                                        FirstDifference(got.finalState, expected.finalState));
        else if (!got.invariantViolation.empty())
            result.mismatches.push_back(where + ": " + got.invariantViolation);
    }
    return result;
}

} // namespace tenfold
