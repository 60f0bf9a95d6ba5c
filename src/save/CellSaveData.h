// One saved cell or held stack of the board record: where it was and the amounts it held.
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "save/PdataSave.h"

namespace tenfold {

struct CellSaveData {
    int cellIndex = 0;
    std::vector<PdataSave> PassengerDatas;
};

inline void to_json(nlohmann::json& j, const CellSaveData& c)
{
    j = {{"cellIndex", c.cellIndex}, {"PassengerDatas", c.PassengerDatas}};
}
inline void from_json(const nlohmann::json& j, CellSaveData& c)
{
    j.at("cellIndex").get_to(c.cellIndex);
    j.at("PassengerDatas").get_to(c.PassengerDatas);
}

} // namespace tenfold
