/*
 * Gives content tests a temporary asset root, registered test types and a journal of lifecycle
 * calls. SetUp registers the types, starts the runtime fixture, points Assets at a fresh folder
 * and empties the journal; TearDown undoes the settings shared by the whole process. In between, a
 * test calls Write to place JSON under the root and LoadSceneFile to build a scene from it, then
 * compares what Recorder components appended to the journal.
 */
#include "tests/engine/data/ContentFixture.h"

#include <cstdlib>
#include <fstream>

#include "engine/core/Asset.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflect.h"
#include "engine/data/ContentLoader.h"
#include "engine/data/DataTypes.h"
#include "engine/data/ProjectSettings.h"

namespace contenttest {

using namespace engine;

// One list for the whole process, made on first use, so entries outlive the components that wrote
// them and OnDestroy can still be read afterwards.
std::vector<std::string>& Recorder::Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Suffixes appear only for fields already set when Awake runs, for instance "Awake A peer=B
// value=3". The value is cut to an int, so 0.5 would show as 0.
void Recorder::Awake() {
    Journal().push_back("Awake " + GetName() + (peer ? " peer=" + peer->GetName() : "") +
                        (value != 0 ? " value=" + std::to_string(static_cast<int>(value)) : ""));
}
void Recorder::OnEnable() {
    Journal().push_back("OnEnable " + GetName());
}
void Recorder::Start() {
    Journal().push_back("Start " + GetName());
}
void Recorder::OnDestroy() {
    Journal().push_back("OnDestroy " + GetName());
}

void RegisterContentTestTypes() {
    RegisterDataTypes();
    TypeRegistry& r = TypeRegistry::Instance();
    r.Enum<Pace>("Test.Content.Pace", {{"Slow", Pace::Slow}, {"Fast", Pace::Fast}});
    r.Type<Waypoint>("Test.Content.Waypoint").Field("node", &Waypoint::node).Field("wait", &Waypoint::wait);
    r.Type<Mover>("Test.Content.Mover")
        .Base<Behaviour>()
        .Field("speed", &Mover::speed)
        .Field("count", &Mover::count)
        .Field("pace", &Mover::pace)
        .Field("label", &Mover::label)
        .Field("offset", &Mover::offset)
        .Field("target", &Mover::target)
        .Field("buddy", &Mover::buddy)
        .Field("anchor", &Mover::anchor)
        .Field("points", &Mover::points)
        .Field("torque", &Mover::torque);
    r.Type<Recorder>("Test.Content.Recorder")
        .Base<Behaviour>()
        .Field("peer", &Recorder::peer)
        .Field("value", &Recorder::value);
    r.Type<BoxTransform>("Test.Content.BoxTransform").Base<Transform>().Field("size", &BoxTransform::size);
}

void ContentTest::SetUp() {
    RegisterContentTestTypes();
    RuntimeTest::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "dunor-content-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and pattern holds
    // the real folder name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    previousRoot_ = Assets::Root();
    Assets::SetRoot(root_.string());
    Recorder::Journal().clear();
}

void ContentTest::TearDown() {
    RuntimeTest::TearDown();
    Assets::ClearCache();
    Assets::SetRoot(previousRoot_);
    ProjectSettings::Reset();
    Layers::ResetCollisions();
    // The error_code overload keeps a failed deletion from throwing out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

void ContentTest::Write(const std::string& path, const std::string& text) const {
    const std::filesystem::path full = root_ / path;
    std::filesystem::create_directories(full.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // loader opens the file.
    std::ofstream(full) << text;
}

Scene* ContentTest::LoadSceneFile(const std::string& path) {
    Scene* scene = Rt().CreateScene("Test", 0);
    if (!ContentLoader::LoadScene(path, *scene)) return nullptr;
    return scene;
}

}  // namespace contenttest
