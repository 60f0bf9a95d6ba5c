/*
 * Ties shared values to the save store in both directions. On creation LoadAll copies stored
 * values into the shared ones, mending integers out of range, and the first manager then listens
 * for changes and writes each one back. ResetForNewLevel changes values too, but raises a flag
 * that keeps those listeners from writing.
 */
#include "save/SaveManager.h"

#include "platform/assets/SharedBool.h"
#include "platform/assets/SharedInt.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "platform/services/SaveStore.h"

namespace tenfold {

tf::SaveStore& SaveManager::store() const { return engine().saveStore(); }

void SaveManager::OnCreate()
{
    // Read before Replace below, after which the locator would hold a manager in either case.
    const bool first = !tf::Locator<SaveManager>::Has();
    if (first) {
        tf::Locator<SaveManager>::Replace(this);
        engine().DontDestroyOnLoad(&gameObject());
    } else {
        tf::Destroy(&gameObject());
    }
    // A second manager still reloads: the scene that brought it expects the stored values.
    LoadAll();
    // Listeners come after the load, so loading does not write every value straight back.
    if (first) ListenForChanges();
}

void SaveManager::OnDestroyed()
{
    // The listeners capture this manager, so they have to go before it does, or a later change
    // would call into a destroyed object. Each record has just one of the two pointers set. A
    // manager that was not the first has no records here.
    for (const Listening& l : listening_) {
        if (l.intValue) l.intValue->RemoveListener(l.id);
        if (l.boolValue) l.boolValue->RemoveListener(l.id);
    }
    listening_.clear();
}

void SaveManager::LoadAll()
{
    tf::SaveStore& s = store();
    for (const IntVariableData& entry : datas) {
        tf::SharedInt* v = entry.Variable();
        if (!v) continue;
        // The rule is set before any value of this key is written, including the mended one below.
        s.SetMergeRule(KeyFor(v->name()), entry.Merge());
        const int stored = s.GetInt(KeyFor(v->name()), entry.DefaultValue());
        const int sane = Sane(entry, stored);
        // Mended in the store too, so the fault is reported once, not on every launch.
        if (sane != stored) store().SetInt(KeyFor(v->name()), sane);
        v->Set(sane);
    }
    for (const BoolVariableData& entry : Booldatas) {
        tf::SharedBool* v = entry.Variable();
        if (!v) continue;
        v->Set(s.GetBool(KeyFor(v->name()), entry.DefaultValue()));
    }
}

int SaveManager::Sane(const IntVariableData& entry, int stored)
{
    // Both bounds are part of the range. With a range of 1 to 50, default 1 and `aboveMax` 10, a
    // stored 60 becomes 10 and a stored 0 becomes 1. The replacement is not itself checked against
    // the range.
    if (stored >= entry.Min() && stored <= entry.Max()) return stored;
    const int replacement = stored > entry.Max() ? entry.AboveMax() : entry.DefaultValue();
    // Uses the entry's variable without a null check; LoadAll has already skipped entries that
    // have none.
    tf::GameLog().Error("SaveManager: saved " + entry.Variable()->name() + " " + std::to_string(stored) +
                        " lies outside " + std::to_string(entry.Min()) + " to " + std::to_string(entry.Max()) +
                        "; using " + std::to_string(replacement));
    return replacement;
}

void SaveManager::ListenForChanges()
{
    // One listener per shared value, also when two entries name the same asset: SaveData writes
    // every matching entry itself.
    for (const IntVariableData& entry : datas) {
        tf::SharedInt* v = entry.Variable();
        if (!v) continue;
        bool known = false;
        for (const Listening& l : listening_) known = known || l.intValue == v;
        if (known) continue;
        // The new value passed in is ignored, since SaveData reads the current one from the shared
        // value itself.
        const tf::ListenerId id = v->AddListener([this, v](int) {
            if (!resetting_) SaveData(*v);
        });
        listening_.push_back({v, nullptr, id});
    }
    for (const BoolVariableData& entry : Booldatas) {
        tf::SharedBool* v = entry.Variable();
        if (!v) continue;
        bool known = false;
        for (const Listening& l : listening_) known = known || l.boolValue == v;
        if (known) continue;
        const tf::ListenerId id = v->AddListener([this, v](bool) {
            if (!resetting_) SaveBoolData(*v);
        });
        listening_.push_back({nullptr, v, id});
    }
}

void SaveManager::SaveData(const tf::SharedInt& value)
{
    for (const IntVariableData& entry : datas) {
        const tf::SharedInt* v = entry.Variable();
        // Entries match by asset name, the same name the store key is built from, and the number
        // written is the one held by the entry's own variable.
        if (v && v->name() == value.name()) store().SetInt(KeyFor(v->name()), v->Get());
    }
}

void SaveManager::SaveBoolData(const tf::SharedBool& value)
{
    for (const BoolVariableData& entry : Booldatas) {
        const tf::SharedBool* v = entry.Variable();
        if (v && v->name() == value.name()) store().SetBool(KeyFor(v->name()), v->Get());
    }
}

void SaveManager::ResetForNewLevel()
{
    // Only this manager's writing is held back; other listeners of these values still hear of the
    // change. The store keeps the old number, so a value that is also in `datas` returns to it on
    // the next load.
    resetting_ = true;
    for (const IntVariableData& entry : ResettebaleValues)
        if (tf::SharedInt* v = entry.Variable()) v->Set(entry.DefaultValue());
    resetting_ = false;
}

} // namespace tenfold
