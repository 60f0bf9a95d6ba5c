/*
 * Defines the recipes from which coins and their flight trails are built. Each function returns a
 * template made of a name and a build callback; the objects and components come into being when
 * that callback runs on a root object. The coin's callback carries both trail templates with it
 * and hands them to the Coin component it adds.
 */
#include "rules/coins/CoinTemplate.h"

#include "platform/core/GameObject.h"
#include "platform/core/MeshRenderer.h"
#include "platform/core/ParticleEffect.h"
#include "platform/core/TrailRenderer.h"
#include "platform/core/Transform.h"
#include "rules/coins/Coin.h"

namespace tenfold {

tf::Template MakeTrailTemplate(const char* name, float trailTime)
{
    tf::Template tpl;
    tpl.name = name;
    tpl.build = [trailTime](tf::GameObject& root) {
        auto* trail = root.AddComponent<tf::TrailRenderer>();
        trail->time = trailTime;
        trail->emitting = true;
        tf::GameObject* sparks = root.engine().CreateObject("Sparks", &root.transform());
        sparks->AddComponent<tf::ParticleEffect>("sparks", true);
    };
    return tpl;
}

tf::Template MakeCoinTemplate(const CoinTemplateValues& values)
{
    tf::Template tpl;
    tpl.name = "Coin";
    const tf::Template shortTrail = MakeTrailTemplate("ShortTrail", 0.2f);
    const tf::Template longTrail = MakeTrailTemplate("LongTrail", 0.45f);
    // Captured by value, because the callback outlives this function's locals and the caller's
    // values.
    tpl.build = [values, shortTrail, longTrail](tf::GameObject& root) {
        tf::Engine& engine = root.engine();
        auto* coin = root.AddComponent<Coin>();
        // The mesh sits on a child so that the coin's own scale stays 1 for its punch.
        tf::GameObject* mesh = engine.CreateObject("CoinMesh", &root.transform());
        mesh->transform().SetLocalScale(values.scale);
        auto* renderer = mesh->AddComponent<tf::MeshRenderer>("coin", tf::Material{});
        // One renderer fills both fields, so the disc and its count label are drawn by the same
        // component.
        coin->_CoinMesh = renderer;
        coin->CoinNo_Text = renderer;
        tf::GameObject* spawn = engine.CreateObject("TrailSpawnPos", &root.transform());
        spawn->transform().SetLocalPosition(values.trailSpawnOffset);
        coin->Trail_Spawn_Pos = &spawn->transform();
        coin->Short_Trail = shortTrail;
        coin->Long_Trail = longTrail;
    };
    return tpl;
}

} // namespace tenfold
