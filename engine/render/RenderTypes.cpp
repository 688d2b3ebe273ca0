/*
 * Fills the process-wide TypeRegistry with the render module's enums, assets, particle records,
 * renderers and other components, each under an "Engine." name through which its values can be
 * read and written. RegisterRenderTypes is the way in: it registers the core types, runs the
 * helpers here in a fixed order and ends with the asset loaders. Plain fields bind to a data
 * member, while properties go through a getter and a setter where a value is derived or a write
 * has to pass through a method. The one piece of state kept here is the flag that turns later
 * calls into no-ops.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/CoreTypes.h"
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace engine {

namespace render_detail {
// Declared by hand instead of through a header, so the name, namespace and signature must match
// the definition exactly; a mismatch shows up only when linking.
void RegisterLoaders();
}

namespace {

// Pairs enumerators with the text that stands for them. The lists are written by hand, so an
// enumerator added to a C++ enum has no name until it gets an entry here, and changing a string
// breaks data that already uses it.
void RegisterEnums(TypeRegistry& r) {
    r.Enum<PrimitiveType>("Engine.PrimitiveType", {{"Sphere", PrimitiveType::Sphere},
                                                   {"Capsule", PrimitiveType::Capsule},
                                                   {"Cylinder", PrimitiveType::Cylinder},
                                                   {"Cube", PrimitiveType::Cube},
                                                   {"Plane", PrimitiveType::Plane},
                                                   {"Quad", PrimitiveType::Quad}});
    r.Enum<CameraClearFlags>("Engine.CameraClearFlags", {{"Skybox", CameraClearFlags::Skybox},
                                                         {"SolidColor", CameraClearFlags::SolidColor},
                                                         {"Depth", CameraClearFlags::Depth},
                                                         {"Nothing", CameraClearFlags::Nothing}});
    r.Enum<ShadowCastingMode>("Engine.ShadowCastingMode", {{"Off", ShadowCastingMode::Off},
                                                           {"On", ShadowCastingMode::On},
                                                           {"TwoSided", ShadowCastingMode::TwoSided},
                                                           {"ShadowsOnly", ShadowCastingMode::ShadowsOnly}});
    r.Enum<LightType>("Engine.LightType",
                      {{"Spot", LightType::Spot}, {"Directional", LightType::Directional}, {"Point", LightType::Point}});
    r.Enum<LightShadows>("Engine.LightShadows",
                         {{"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}});
    // FogMode starts at 1, so a raw 0 matches none of these names.
    r.Enum<FogMode>("Engine.FogMode", {{"Linear", FogMode::Linear},
                                       {"Exponential", FogMode::Exponential},
                                       {"ExponentialSquared", FogMode::ExponentialSquared}});
    // The values are 0 and 3, with a gap between. Each pair carries the enumerator itself, so the
    // position of an entry in the list says nothing about its value.
    r.Enum<AmbientMode>("Engine.AmbientMode", {{"Skybox", AmbientMode::Skybox}, {"Flat", AmbientMode::Flat}});
    r.Enum<LineAlignment>("Engine.LineAlignment",
                          {{"View", LineAlignment::View}, {"TransformZ", LineAlignment::TransformZ}});
    r.Enum<ParticleSystemSimulationSpace>("Engine.ParticleSystemSimulationSpace",
                                          {{"Local", ParticleSystemSimulationSpace::Local},
                                           {"World", ParticleSystemSimulationSpace::World}});
    r.Enum<ParticleSystemShapeType>("Engine.ParticleSystemShapeType", {{"Sphere", ParticleSystemShapeType::Sphere},
                                                                       {"Hemisphere", ParticleSystemShapeType::Hemisphere},
                                                                       {"Cone", ParticleSystemShapeType::Cone},
                                                                       {"Box", ParticleSystemShapeType::Box},
                                                                       {"Circle", ParticleSystemShapeType::Circle}});
    r.Enum<ParticleSystemStopBehavior>("Engine.ParticleSystemStopBehavior",
                                       {{"StopEmittingAndClear", ParticleSystemStopBehavior::StopEmittingAndClear},
                                        {"StopEmitting", ParticleSystemStopBehavior::StopEmitting}});
    r.Enum<TextAnchor>("Engine.TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                             {"UpperCenter", TextAnchor::UpperCenter},
                                             {"UpperRight", TextAnchor::UpperRight},
                                             {"MiddleLeft", TextAnchor::MiddleLeft},
                                             {"MiddleCenter", TextAnchor::MiddleCenter},
                                             {"MiddleRight", TextAnchor::MiddleRight},
                                             {"LowerLeft", TextAnchor::LowerLeft},
                                             {"LowerCenter", TextAnchor::LowerCenter},
                                             {"LowerRight", TextAnchor::LowerRight}});
    r.Enum<TextAlignment>("Engine.TextAlignment", {{"Left", TextAlignment::Left},
                                                   {"Center", TextAlignment::Center},
                                                   {"Right", TextAlignment::Right}});
    r.Enum<FilterMode>("Engine.FilterMode",
                       {{"Point", FilterMode::Point}, {"Bilinear", FilterMode::Bilinear}, {"Trilinear", FilterMode::Trilinear}});
    r.Enum<TextureWrapMode>("Engine.TextureWrapMode", {{"Repeat", TextureWrapMode::Repeat},
                                                       {"Clamp", TextureWrapMode::Clamp},
                                                       {"Mirror", TextureWrapMode::Mirror},
                                                       {"MirrorOnce", TextureWrapMode::MirrorOnce}});
    r.Enum<TextureFormat>("Engine.TextureFormat", {{"Alpha8", TextureFormat::Alpha8},
                                                   {"RGB24", TextureFormat::RGB24},
                                                   {"RGBA32", TextureFormat::RGBA32},
                                                   {"ARGB32", TextureFormat::ARGB32}});
}

// Shader, Sprite, Font and Mesh are registered by name alone, which makes the types known without
// exposing their contents as fields. Texture comes before Texture2D and RenderTexture because both
// name it as their base.
void RegisterAssets(TypeRegistry& r) {
    r.Type<Shader>("Engine.Shader");
    r.Type<Texture>("Engine.Texture").Field("filterMode", &Texture::filterMode).Field("wrapMode", &Texture::wrapMode);
    r.Type<Texture2D>("Engine.Texture2D").Base<Texture>();
    // Width and height have no separate setters, so each property calls SetSize with the new value
    // and the current other one. Giving a 256 by 256 texture width 512 and then height 128 makes
    // two calls, SetSize(512, 256) and SetSize(512, 128), provided SetSize keeps the sizes it is
    // given.
    r.Type<RenderTexture>("Engine.RenderTexture")
        .Base<Texture>()
        .Property<int>(
            "width", [](const RenderTexture& t) { return t.Width(); },
            [](RenderTexture& t, const int& v) { t.SetSize(v, t.Height()); })
        .Property<int>(
            "height", [](const RenderTexture& t) { return t.Height(); },
            [](RenderTexture& t, const int& v) { t.SetSize(t.Width(), v); });
    r.Type<Sprite>("Engine.Sprite");
    r.Type<Font>("Engine.Font");
    r.Type<Mesh>("Engine.Mesh");
    // The shader travels as text: reading gives its name, writing looks the name up with
    // Shader::Find. That match is exact, case included, and an unknown name hands SetShader a
    // null. Colour and queue also go through the material's methods, so what those methods do on a
    // change happens for writes by name too.
    r.Type<Material>("Engine.Material")
        .Property<std::string>(
            "shader", [](const Material& m) { return m.ShaderName(); },
            [](Material& m, const std::string& v) { m.SetShader(Shader::Find(v)); })
        .Property<Color>(
            "color", [](const Material& m) { return m.GetColor(); }, [](Material& m, const Color& v) { m.SetColor(v); })
        .Property<int>(
            "renderQueue", [](const Material& m) { return m.RenderQueue(); },
            [](Material& m, const int& v) { m.SetRenderQueue(v); });
}

// Ranges read as a number (both ends) or through "<name>Range": [min, max].
template <class T>
void RangeFields(TypeBuilder<T>& b, const char* name, const char* rangeName, MinMaxFloat T::*member) {
    // The number reads back as the lower end only. A range of 1 to 3 reads as 1, and writing that
    // 1 back makes the range 1 to 1, so code that copies values must use the range name to keep
    // both ends. The lambdas capture the member pointer by value because they outlive this call.
    // The word template is required since b depends on T; without it the < would parse as
    // less-than.
    b.template Property<float>(
        name, [member](const T& t) { return (t.*member).min; },
        [member](T& t, const float& v) { t.*member = MinMaxFloat(v); });
    // x is the minimum and y the maximum, so [0.5, 2] gives 0.5 to 2. Either name replaces the
    // whole range, so when data sets both, the one applied last wins.
    b.template Property<Vector2>(
        rangeName, [member](const T& t) { return Vector2{(t.*member).min, (t.*member).max}; },
        [member](T& t, const Vector2& v) { t.*member = MinMaxFloat(v.x, v.y); });
}

// Registers the records that make up a particle system. They are plain values without a base type,
// and they come before RegisterRenderers, where ParticleSystem exposes them as its fields.
void RegisterParticleRecords(TypeRegistry& r) {
    // The builder is held in a variable because RangeFields is a free function that takes it by
    // reference and cannot be part of the call chain.
    auto main = r.Type<ParticleMainModule>("Engine.ParticleMainModule");
    main.Field("duration", &ParticleMainModule::duration)
        .Field("loop", &ParticleMainModule::loop)
        .Field("gravityModifier", &ParticleMainModule::gravityModifier)
        .Field("simulationSpace", &ParticleMainModule::simulationSpace)
        .Field("simulationSpeed", &ParticleMainModule::simulationSpeed)
        .Field("maxParticles", &ParticleMainModule::maxParticles)
        .Field("playOnAwake", &ParticleMainModule::playOnAwake);
    // From here each call adds two names for one member. For startSpeed, the number 5 sets both
    // ends to 5, while startSpeedRange [2, 5] sets them apart.
    RangeFields(main, "startDelay", "startDelayRange", &ParticleMainModule::startDelay);
    RangeFields(main, "startLifetime", "startLifetimeRange", &ParticleMainModule::startLifetime);
    RangeFields(main, "startSpeed", "startSpeedRange", &ParticleMainModule::startSpeed);
    RangeFields(main, "startSize", "startSizeRange", &ParticleMainModule::startSize);
    RangeFields(main, "startRotation", "startRotationRange", &ParticleMainModule::startRotation);
    // "startColor" sets both ends; "startColorMax" then moves the upper one.
    main.Property<Color>(
            "startColor", [](const ParticleMainModule& m) { return m.startColor.min; },
            [](ParticleMainModule& m, const Color& c) { m.startColor = MinMaxColor(c); })
        .Property<Color>(
            "startColorMax", [](const ParticleMainModule& m) { return m.startColor.max; },
            [](ParticleMainModule& m, const Color& c) { m.startColor.max = c; });

    // The count and probability here are ordinary fields without a "Range" partner, so each is
    // read and written as it is stored.
    r.Type<ParticleBurst>("Engine.ParticleBurst")
        .Field("time", &ParticleBurst::time)
        .Field("count", &ParticleBurst::count)
        .Field("cycleCount", &ParticleBurst::cycleCount)
        .Field("repeatInterval", &ParticleBurst::repeatInterval)
        .Field("probability", &ParticleBurst::probability);
    auto emission = r.Type<ParticleEmissionModule>("Engine.ParticleEmissionModule");
    // rateOverDistance is bound directly and has no range name; of the two rates only
    // rateOverTime, added below, can be given as [min, max].
    emission.Field("enabled", &ParticleEmissionModule::enabled)
        .Field("rateOverDistance", &ParticleEmissionModule::rateOverDistance)
        .Field("bursts", &ParticleEmissionModule::bursts);
    RangeFields(emission, "rateOverTime", "rateOverTimeRange", &ParticleEmissionModule::rateOverTime);
    // angle, radius and scale stay exposed whatever shapeType says, so data may carry values for a
    // shape that is not selected and they survive a later switch.
    r.Type<ParticleShapeModule>("Engine.ParticleShapeModule")
        .Field("enabled", &ParticleShapeModule::enabled)
        .Field("shapeType", &ParticleShapeModule::shapeType)
        .Field("angle", &ParticleShapeModule::angle)
        .Field("radius", &ParticleShapeModule::radius)
        .Field("radiusThickness", &ParticleShapeModule::radiusThickness)
        .Field("scale", &ParticleShapeModule::scale)
        .Field("position", &ParticleShapeModule::position)
        .Field("randomDirectionAmount", &ParticleShapeModule::randomDirectionAmount);
    // This record and the size one below use the same three names: a switch and two end values. No
    // intermediate keys can be given through the registry.
    r.Type<ParticleColorOverLifetime>("Engine.ParticleColorOverLifetime")
        .Field("enabled", &ParticleColorOverLifetime::enabled)
        .Field("start", &ParticleColorOverLifetime::start)
        .Field("end", &ParticleColorOverLifetime::end);
    r.Type<ParticleSizeOverLifetime>("Engine.ParticleSizeOverLifetime")
        .Field("enabled", &ParticleSizeOverLifetime::enabled)
        .Field("start", &ParticleSizeOverLifetime::start)
        .Field("end", &ParticleSizeOverLifetime::end);
}

// Registers Renderer first and then the types built on it. They name it as their base instead of
// listing its material, shadow and sorting fields again, so a field added to Renderer is
// registered in one place.
void RegisterRenderers(TypeRegistry& r) {
    // The base is Component, not Behaviour, unlike the types in RegisterComponents.
    // "sharedMaterial" is a second view of slot 0 of "sharedMaterials", so the order of writes
    // matters: the list [A, B] followed by the single material C leaves [C, B], while C followed
    // by the list leaves [A, B].
    r.Type<Renderer>("Engine.Renderer")
        .Base<Component>()
        .Field("sharedMaterials", &Renderer::sharedMaterials)
        .Field("shadowCastingMode", &Renderer::shadowCastingMode)
        .Field("receiveShadows", &Renderer::receiveShadows)
        .Field("sortingOrder", &Renderer::sortingOrder)
        .Property<Ref<Material>>(
            "sharedMaterial", [](const Renderer& x) { return Ref<Material>(x.GetSharedMaterial()); },
            [](Renderer& x, const Ref<Material>& m) {
                // SetSharedMaterial adds a slot when the list is empty, so without this test,
                // writing back the null read from a renderer with no materials would leave it with
                // one empty slot. When slots exist, a null does go through: it clears slot 0 and
                // keeps the rest.
                if (m.Get() || !x.sharedMaterials.empty()) x.SetSharedMaterial(m.Get());
            });
    // A static mesh is set on the MeshFilter, which is a Component and not a Renderer;
    // MeshRenderer below adds no fields of its own. SkinnedMeshRenderer differs in carrying
    // sharedMesh itself.
    r.Type<MeshFilter>("Engine.MeshFilter").Base<Component>().Field("sharedMesh", &MeshFilter::sharedMesh);
    r.Type<MeshRenderer>("Engine.MeshRenderer").Base<Renderer>();
    r.Type<SkinnedMeshRenderer>("Engine.SkinnedMeshRenderer")
        .Base<Renderer>()
        .Field("rootBone", &SkinnedMeshRenderer::rootBone)
        .Field("bones", &SkinnedMeshRenderer::bones)
        .Field("sharedMesh", &SkinnedMeshRenderer::sharedMesh)
        .Field("limbThickness", &SkinnedMeshRenderer::limbThickness)
        .Field("minLimbRadius", &SkinnedMeshRenderer::minLimbRadius)
        .Field("maxLimbRadius", &SkinnedMeshRenderer::maxLimbRadius)
        .Field("updateWhenOffscreen", &SkinnedMeshRenderer::updateWhenOffscreen);
    // The points are data here, given by positions. The trail below has the same width and colour
    // names but registers no points, only the values that govern how it records them.
    r.Type<LineRenderer>("Engine.LineRenderer")
        .Base<Renderer>()
        .Field("positions", &LineRenderer::positions)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("widthMultiplier", &LineRenderer::widthMultiplier)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop)
        .Field("alignment", &LineRenderer::alignment);
    r.Type<TrailRenderer>("Engine.TrailRenderer")
        .Base<Renderer>()
        .Field("time", &TrailRenderer::time)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("widthMultiplier", &TrailRenderer::widthMultiplier)
        .Field("startColor", &TrailRenderer::startColor)
        .Field("endColor", &TrailRenderer::endColor)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("emitting", &TrailRenderer::emitting)
        .Field("autodestruct", &TrailRenderer::autodestruct);
    // The modules are exposed as whole records, so a single value such as the duration is reached
    // through "main". Emit is the one method registered in these helpers. Its address is taken
    // without a cast, which works while it has a single overload; a second one would need a cast
    // here to choose between them.
    r.Type<ParticleSystem>("Engine.ParticleSystem")
        .Base<Renderer>()
        .Field("main", &ParticleSystem::main)
        .Field("emission", &ParticleSystem::emission)
        .Field("shape", &ParticleSystem::shape)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Method("Emit", &ParticleSystem::Emit);
    // This color belongs to the component and is separate from the "color" property of its
    // material, so setting it by name leaves a shared material untouched.
    r.Type<SpriteRenderer>("Engine.SpriteRenderer")
        .Base<Renderer>()
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);
    // The font is a field of the text itself, apart from the materials that come with the Renderer
    // base.
    r.Type<TextMesh>("Engine.TextMesh")
        .Base<Renderer>()
        .Field("text", &TextMesh::text)
        .Field("fontSize", &TextMesh::fontSize)
        .Field("characterSize", &TextMesh::characterSize)
        .Field("lineSpacing", &TextMesh::lineSpacing)
        .Field("anchor", &TextMesh::anchor)
        .Field("alignment", &TextMesh::alignment)
        .Field("color", &TextMesh::color)
        .Field("font", &TextMesh::font);
}

// Registers the types based on Behaviour, plus the quality preset, which is a plain record.
// Camera, Light and Projector expose all their values whatever mode they are in.
void RegisterComponents(TypeRegistry& r) {
    // fieldOfView and orthographicSize are both registered whichever way orthographic is set, so
    // switching the projection by name needs no other write to keep the unused value.
    r.Type<Camera>("Engine.Camera")
        .Base<Behaviour>()
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("rect", &Camera::rect)
        .Field("targetTexture", &Camera::targetTexture);
    r.Type<Light>("Engine.Light")
        .Base<Behaviour>()
        .Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength)
        .Field("cullingMask", &Light::cullingMask);
    // The clip plane and projection names match those of Camera, so the same data keys work for
    // both. aspectRatio is a field here, while Camera registers none.
    r.Type<Projector>("Engine.Projector")
        .Base<Behaviour>()
        .Field("material", &Projector::material)
        .Field("nearClipPlane", &Projector::nearClipPlane)
        .Field("farClipPlane", &Projector::farClipPlane)
        .Field("fieldOfView", &Projector::fieldOfView)
        .Field("aspectRatio", &Projector::aspectRatio)
        .Field("orthographic", &Projector::orthographic)
        .Field("orthographicSize", &Projector::orthographicSize)
        .Field("ignoreLayers", &Projector::ignoreLayers);
    // Preset is nested in QualitySettings but registered under a flat name, so look it up as
    // "Engine.QualityPreset", not by its C++ path. It has no base because it is a record and not a
    // component.
    r.Type<QualitySettings::Preset>("Engine.QualityPreset")
        .Field("name", &QualitySettings::Preset::name)
        .Field("pixelLightCount", &QualitySettings::Preset::pixelLightCount)
        .Field("shadowDistance", &QualitySettings::Preset::shadowDistance)
        .Field("antiAliasing", &QualitySettings::Preset::antiAliasing)
        .Field("lodBias", &QualitySettings::Preset::lodBias)
        .Field("particleRaycastBudget", &QualitySettings::Preset::particleRaycastBudget)
        .Field("masterTextureLimit", &QualitySettings::Preset::masterTextureLimit)
        .Field("vSyncCount", &QualitySettings::Preset::vSyncCount)
        .Field("softParticles", &QualitySettings::Preset::softParticles)
        .Field("shadowCascades", &QualitySettings::Preset::shadowCascades);
    // Writes by name land in the component, not in RenderSettings. They reach the global values
    // through Apply, which Awake calls, so a change made after that needs another Apply. Data that
    // leaves out fogMode gets Linear here, although RenderSettings itself starts at
    // ExponentialSquared. ambientIntensity has no counterpart in the component and cannot be set
    // this way.
    r.Type<SceneRenderSettings>("Engine.SceneRenderSettings")
        .Base<Behaviour>()
        .Field("fog", &SceneRenderSettings::fog)
        .Field("fogMode", &SceneRenderSettings::fogMode)
        .Field("fogColor", &SceneRenderSettings::fogColor)
        .Field("fogDensity", &SceneRenderSettings::fogDensity)
        .Field("fogStartDistance", &SceneRenderSettings::fogStartDistance)
        .Field("fogEndDistance", &SceneRenderSettings::fogEndDistance)
        .Field("ambientMode", &SceneRenderSettings::ambientMode)
        .Field("ambientLight", &SceneRenderSettings::ambientLight)
        .Field("skybox", &SceneRenderSettings::skybox)
        .Field("skyColor", &SceneRenderSettings::skyColor);
}

}  // namespace

void RegisterRenderTypes() {
    // A plain bool without a lock: the first call has to finish before another thread may call
    // this.
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a call that comes back here during registration returns at
    // once instead of registering twice. It also means that a registration cut short by an
    // exception is not tried again.
    done = true;
    // Core types go first because the helpers below build on them, for example with Component and
    // Behaviour as bases.
    RegisterCoreTypes();
    TypeRegistry& r = TypeRegistry::Instance();
    // Enums precede the records and components whose fields use them, and the particle records
    // precede ParticleSystem. Keep this order when adding a helper.
    RegisterEnums(r);
    RegisterAssets(r);
    RegisterParticleRecords(r);
    RegisterRenderers(r);
    RegisterComponents(r);
    // Loaders come last, when the asset types they deal with are already in the registry.
    render_detail::RegisterLoaders();
}

}  // namespace engine
