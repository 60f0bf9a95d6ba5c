// Checks the bookkeeping of a board that play must never break: stacks and their coin counts,
// colours, cells and their stacks, and the conservation of coins. As a scene component it checks
// every frame in debug and sanitizer builds and logs the first violation once.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tenfold {

class GridManager;

#if defined(__SANITIZE_ADDRESS__)
#define TENFOLD_SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TENFOLD_SANITIZED_BUILD 1
#endif
#endif

#if !defined(NDEBUG) || defined(TENFOLD_SANITIZED_BUILD)
inline constexpr bool kCheckInvariantsEveryFrame = true;
#else
inline constexpr bool kCheckInvariantsEveryFrame = false;
#endif

class InvariantChecker : public tf::Component {
public:
    // The first violation on this board, in words; empty when the board is sound. Callable in
    // every build, at any point between two operations of play.
    static std::string Check(const GridManager& gm);
    // How many times Check has looked through a whole board on this thread: it does only when the
    // board's make-up changed since it last found it sound.
    static std::uint64_t WholeChecks();

    // The rules that take time to break, checked once a frame by Check: no stack holds ten coins
    // or more for longer than a completion takes, no started group runs with nothing in flight,
    // and no stack outside every running merge keeps a sorting mark. One watch remembers since
    // when each condition has held, for the board last checked: checking another board starts
    // its clocks over. The first call of a frame advances the clock.
    static constexpr double kTenHeldLimit = 5;
    static constexpr double kIdleGroupLimit = 2;
    static constexpr double kIdleMarkLimit = 1;
    static std::string CheckOverTime(const GridManager& gm);

    tf::Ref<GridManager> _gridManager;
    bool checkEveryFrame = kCheckInvariantsEveryFrame;

    // The first violation seen by this component, with the frame and time it was seen at.
    std::string violation;
    std::uint64_t violationFrame = 0;
    double violationTime = 0;

    void OnUpdate() override;
    // Checks now; true while no violation has been seen.
    bool CheckNow();
};

} // namespace tenfold

namespace tenfold {

// Every game scene built from now on ends with an InvariantChecker on its board.
void InstallInvariantChecks();

} // namespace tenfold
