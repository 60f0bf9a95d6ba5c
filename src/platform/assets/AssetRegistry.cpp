/*
 * Hands out named shared ints, bools and signals, creating each at its first request. A lookup
 * goes through Table, which picks the tables of the realm open on this thread, or the process-wide
 * ones when none is open. While an AssetRealm::Scope lives, the same names therefore reach
 * different assets, which is how a second game can run beside the first.
 */
#include "platform/assets/AssetRegistry.h"

#include <map>
#include <memory>

namespace tf {

template <class T>
using AssetTable = std::map<std::string, std::unique_ptr<T>>;

struct AssetRealm::Tables {
    AssetTable<SharedInt> ints;
    AssetTable<SharedBool> bools;
    AssetTable<GameSignal> signals;
};

namespace {

// Per thread, so opening a realm here leaves the lookups of other threads as they were.
thread_local AssetRealm::Tables* gRealm = nullptr;

// Left without a general body: a new kind of asset does not build until it has its own
// specialization.
template <class T>
AssetTable<T>& RealmTable(AssetRealm::Tables& t);
template <>
AssetTable<SharedInt>& RealmTable(AssetRealm::Tables& t)
{
    return t.ints;
}
template <>
AssetTable<SharedBool>& RealmTable(AssetRealm::Tables& t)
{
    return t.bools;
}
template <>
AssetTable<GameSignal>& RealmTable(AssetRealm::Tables& t)
{
    return t.signals;
}

// Function-local so that a static object of another file can use the registry while it is
// being constructed. The map's nodes never move, and the assets are held by pointer besides.
template <class T>
AssetTable<T>& Table()
{
    static AssetTable<T> table;
    return gRealm ? RealmTable<T>(*gRealm) : table;
}

// The initial value counts only for the request that creates the asset: after Int("a", 1), a call
// Int("a", 0) in the same realm returns the asset made with 1.
template <class T, class... Init>
T& Obtain(const std::string& name, Init... init)
{
    auto& table = Table<T>();
    auto it = table.find(name);
    if (it == table.end()) it = table.emplace(name, std::make_unique<T>(name, init...)).first;
    return *it->second;
}

template <class T>
std::vector<std::string> Names()
{
    std::vector<std::string> out;
    for (const auto& [name, asset] : Table<T>()) out.push_back(name);
    return out;
}

} // namespace

SharedInt& AssetRegistry::Int(const std::string& name, int initialValue)
{
    return Obtain<SharedInt>(name, initialValue);
}

SharedBool& AssetRegistry::Bool(const std::string& name, bool initialValue)
{
    return Obtain<SharedBool>(name, initialValue);
}

GameSignal& AssetRegistry::Signal(const std::string& name) { return Obtain<GameSignal>(name); }

// Asking this way creates nothing, unlike Int.
bool AssetRegistry::HasInt(const std::string& name) { return Table<SharedInt>().count(name) != 0; }
bool AssetRegistry::HasBool(const std::string& name) { return Table<SharedBool>().count(name) != 0; }
bool AssetRegistry::HasSignal(const std::string& name) { return Table<GameSignal>().count(name) != 0; }

std::vector<std::string> AssetRegistry::IntNames() { return Names<SharedInt>(); }
std::vector<std::string> AssetRegistry::BoolNames() { return Names<SharedBool>(); }
std::vector<std::string> AssetRegistry::SignalNames() { return Names<GameSignal>(); }

// Resets the assets in place, so references to them stay good; with a realm open, only that
// realm's are touched.
void AssetRegistry::ResetAll()
{
    for (auto& [name, asset] : Table<SharedInt>()) asset->Reset();
    for (auto& [name, asset] : Table<SharedBool>()) asset->Reset();
    for (auto& [name, asset] : Table<GameSignal>()) asset->Reset();
}

AssetRealm::AssetRealm() : tables_(std::make_unique<Tables>()) {}
// Frees the realm's assets, so no reference to one may be used afterwards.
AssetRealm::~AssetRealm() = default;

// A scope puts back the realm it found open, so scopes nest.
AssetRealm::Scope::Scope(AssetRealm& realm) : before_(gRealm) { gRealm = realm.tables_.get(); }
// Scopes must end innermost first, on the thread that opened them.
AssetRealm::Scope::~Scope() { gRealm = before_; }

} // namespace tf
