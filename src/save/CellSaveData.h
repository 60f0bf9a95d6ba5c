// One saved cell or held stack of the board record: where it was, the colour and the amounts it
// held. Records written before colours were kept load with the colour unknown (-1).
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "save/PdataSave.h"

namespace tenfold {

struct CellSaveData {
    // The cell's place on the board, row by row (row * columns + column); for a held stack, the
    // column it waits at.
    int cellIndex = 0;
    int Color = -1;
    std::vector<PdataSave> PassengerDatas;
};

inline void to_json(nlohmann::json& j, const CellSaveData& c)
{
    j = {{"cellIndex", c.cellIndex}, {"Color", c.Color}, {"PassengerDatas", c.PassengerDatas}};
}
inline void from_json(const nlohmann::json& j, CellSaveData& c)
{
    j.at("cellIndex").get_to(c.cellIndex);
    c.Color = j.contains("Color") ? j.at("Color").get<int>() : -1;
    j.at("PassengerDatas").get_to(c.PassengerDatas);
}

} // namespace tenfold
