// One entry of a saved cell: an amount of coins.
#pragma once

#include <nlohmann/json.hpp>

namespace tenfold {

struct PdataSave {
    int Amount = 0;
};

inline void to_json(nlohmann::json& j, const PdataSave& p) { j = {{"Amount", p.Amount}}; }
inline void from_json(const nlohmann::json& j, PdataSave& p) { j.at("Amount").get_to(p.Amount); }

} // namespace tenfold
