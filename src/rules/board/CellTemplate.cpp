/*
 * Packs the building of a cell into a template whose build function adds the cell component, then
 * the tile, the ring and the collider, storing each in the cell's fields as it goes.
 */
#include "rules/board/CellTemplate.h"

#include "platform/core/GameObject.h"
#include "platform/core/MeshRenderer.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "rules/board/CellBase.h"

namespace tenfold {

tf::Template MakeCellTemplate(const CellTemplateValues& values)
{
    tf::Template tpl;
    tpl.name = "Cell";
    // The values are captured by copy because the function outlives this call and its argument,
    // which may be a temporary.
    tpl.build = [values](tf::GameObject& root) {
        tf::Engine& engine = root.engine();
        auto* cell = root.AddComponent<CellBase>();
        cell->ItemHoldPos = &root.transform();

        tf::GameObject* visuals = engine.CreateObject("Visuals", &root.transform());
        // The y scale is 1 rather than cellSize.y, which is 0 by default and would flatten the
        // mesh.
        visuals->transform().SetLocalScale({values.cellSize.x, 1, values.cellSize.z});
        cell->_sp = visuals->AddComponent<tf::MeshRenderer>("tile", tf::Material{"tile", 0.86f, 0.84f, 0.8f, 1, {}});
        cell->Visuals = visuals;

        tf::GameObject* ring = engine.CreateObject("RingEffect", &root.transform());
        ring->transform().SetLocalPosition({0, 0.02f, 0});
        ring->transform().SetLocalScale({values.cellSize.x, 1, values.cellSize.z});
        ring->AddComponent<tf::MeshRenderer>("ring", tf::Material{"ring", 1, 1, 1, 0.9f, {}});
        // Starts hidden to match showIndicator, which is false at first; CellBase::OnUpdate
        // switches the ring from then on.
        ring->SetActive(false);
        cell->RingEffect = ring;

        // Spans the gaps too: a stack standing between two columns still aims at one of them.
        const tf::Vec3 box{values.cellSize.x + values.cellGap.x, 1, values.cellSize.z + values.cellGap.z};
        // With the default values the box measures 1 + 0.1 = 1.1 along x and z.
        cell->Collider = root.AddComponent<tf::BoxCollider>(tf::Vec3{}, box);
    };
    return tpl;
}

} // namespace tenfold
