/*
 * Describes how a stack object is put together, without creating one. The returned template does
 * its work when its build function runs on a root object: it adds the Container, hangs four child
 * objects under the root and gives the component a way to reach each of them. As children, they
 * move with the root.
 */
#include "rules/stacks/ContainerTemplate.h"

#include "platform/core/GameObject.h"
#include "platform/core/MeshRenderer.h"
#include "platform/core/ParticleEffect.h"
#include "platform/core/TrailRenderer.h"
#include "platform/core/Transform.h"
#include "rules/stacks/Container.h"

namespace tenfold {

namespace {

tf::Template MakeSparkTemplate()
{
    tf::Template tpl;
    tpl.name = "SparkEffect";
    // Played by the stack once it has set the colour of its top coin.
    tpl.build = [](tf::GameObject& root) { root.AddComponent<tf::ParticleEffect>("sparks", false); };
    return tpl;
}

} // namespace

tf::Template MakeContainerTemplate(const ContainerTemplateValues& values)
{
    tf::Template tpl;
    tpl.name = "Container";
    const tf::Template spark = MakeSparkTemplate();
    // Both captures are copies because the function can run after this call has ended, when a
    // defaulted `values` and the local `spark` no longer exist.
    tpl.build = [values, spark](tf::GameObject& root) {
        tf::Engine& engine = root.engine();
        auto* stack = root.AddComponent<Container>();
        stack->useForwardIndicators = values.useForwardIndicators;
        stack->RayOffset = values.RayOffset;
        stack->Spark_Effect = spark;

        tf::GameObject* anchor = engine.CreateObject("ItemHoldPos", &root.transform());
        stack->ItemHoldPos = &anchor->transform();
        stack->Holder_Transform = &root.transform();

        tf::GameObject* indicator = engine.CreateObject("ForwardIndicator", &root.transform());
        indicator->transform().SetLocalPosition({0, 0.02f, 0.7f});
        indicator->AddComponent<tf::MeshRenderer>("arrow", tf::Material{"arrow", 1, 1, 1, 0.8f, {}});
        indicator->SetActive(false);
        stack->forwardIndicators = indicator;

        tf::GameObject* visual = engine.CreateObject("Visual", &root.transform());
        visual->AddComponent<tf::MeshRenderer>("base", tf::Material{"base", 0.5f, 0.5f, 0.5f, 1, {}});
        stack->visual = visual;

        tf::GameObject* trail = engine.CreateObject("TrailEffect", &root.transform());
        auto* ribbon = trail->AddComponent<tf::TrailRenderer>();
        // The ribbon is set to emit while its object is switched off, so showing the trail needs
        // only the object made active.
        ribbon->emitting = true;
        trail->SetActive(false);
        stack->TrailEffect = trail;
    };
    return tpl;
}

} // namespace tenfold
