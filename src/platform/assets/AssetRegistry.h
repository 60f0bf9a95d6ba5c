// The process-wide home of the shared assets: one asset per name and type, made on first use, so
// that every component and scene naming "LevelNo" holds the same SharedInt. Assets outlive every
// engine and scene; references to them stay valid until the process ends.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/GameSignal.h"
#include "platform/assets/SharedBool.h"
#include "platform/assets/SharedInt.h"

namespace tf {

class AssetRegistry {
public:
    // The initial value counts only when the call creates the asset.
    static SharedInt& Int(const std::string& name, int initialValue = 0);
    static SharedBool& Bool(const std::string& name, bool initialValue = false);
    static GameSignal& Signal(const std::string& name);

    static bool HasInt(const std::string& name);
    static bool HasBool(const std::string& name);
    static bool HasSignal(const std::string& name);

    // Names of the assets made so far, sorted, for tools.
    static std::vector<std::string> IntNames();
    static std::vector<std::string> BoolNames();
    static std::vector<std::string> SignalNames();

    // Puts every asset back to its initial value and drops listeners and raise counts. The assets
    // themselves stay, so references held anywhere remain valid.
    static void ResetAll();

    AssetRegistry() = delete;
};

// A private set of assets for a world that runs beside the game's own (the hint search plays
// shots in an engine of its own): while a Scope is open on this thread, every lookup by name
// reaches the realm's assets instead of the process-wide ones.
class AssetRealm {
public:
    AssetRealm();
    ~AssetRealm();
    AssetRealm(const AssetRealm&) = delete;
    AssetRealm& operator=(const AssetRealm&) = delete;

    struct Tables;

    class Scope {
    public:
        explicit Scope(AssetRealm& realm);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Tables* before_;
    };

private:
    friend class AssetRegistry;
    std::unique_ptr<Tables> tables_;
};

} // namespace tf
