/*
 * Keeps one table per asset type, from name to owned asset. The typed getters go through Obtain,
 * which makes an asset on first request and afterwards returns the same one. The queries and the
 * reset work on the same tables but create no assets, and no entry is ever removed, which keeps
 * handed-out references valid.
 */
#include "platform/assets/AssetRegistry.h"

#include <map>
#include <memory>

namespace tf {

namespace {

// Function-local so that a static object of another file can use the registry while it is
// being constructed. The map's nodes never move, and the assets are held by pointer besides.
template <class T>
std::map<std::string, std::unique_ptr<T>>& Table()
{
    static std::map<std::string, std::unique_ptr<T>> table;
    return table;
}

template <class T, class... Init>
T& Obtain(const std::string& name, Init... init)
{
    auto& table = Table<T>();
    auto it = table.find(name);
    // After Int("LevelNo", 1), a call of Int("LevelNo") finds the same asset, and its default of 0
    // is ignored.
    if (it == table.end()) it = table.emplace(name, std::make_unique<T>(name, init...)).first;
    return *it->second;
}

template <class T>
std::vector<std::string> Names()
{
    std::vector<std::string> out;
    // The map iterates in key order, which is what sorts the names.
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

// Counts instead of calling Obtain, so asking about an asset doesn't create it. Each type is
// looked up separately: an int and a bool may share a name.
bool AssetRegistry::HasInt(const std::string& name) { return Table<SharedInt>().count(name) != 0; }
bool AssetRegistry::HasBool(const std::string& name) { return Table<SharedBool>().count(name) != 0; }
bool AssetRegistry::HasSignal(const std::string& name) { return Table<GameSignal>().count(name) != 0; }

std::vector<std::string> AssetRegistry::IntNames() { return Names<SharedInt>(); }
std::vector<std::string> AssetRegistry::BoolNames() { return Names<SharedBool>(); }
std::vector<std::string> AssetRegistry::SignalNames() { return Names<GameSignal>(); }

void AssetRegistry::ResetAll()
{
    for (auto& [name, asset] : Table<SharedInt>()) asset->Reset();
    for (auto& [name, asset] : Table<SharedBool>()) asset->Reset();
    for (auto& [name, asset] : Table<GameSignal>()) asset->Reset();
}

} // namespace tf
