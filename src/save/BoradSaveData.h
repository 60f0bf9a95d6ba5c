// The board record as stored: the cells holding a stack and the stacks waiting outside the board.
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "save/CellSaveData.h"

namespace tenfold {

struct BoradSaveData {
    std::vector<CellSaveData> CellSaveDatas;
    std::vector<CellSaveData> ContainersinHold;
};

inline void to_json(nlohmann::json& j, const BoradSaveData& b)
{
    j = {{"CellSaveDatas", b.CellSaveDatas}, {"ContainersinHold", b.ContainersinHold}};
}
inline void from_json(const nlohmann::json& j, BoradSaveData& b)
{
    j.at("CellSaveDatas").get_to(b.CellSaveDatas);
    j.at("ContainersinHold").get_to(b.ContainersinHold);
}

} // namespace tenfold
