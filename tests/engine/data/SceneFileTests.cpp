/*
 * Writes small scene and template files, loads them and compares the resulting objects, fields,
 * references and callbacks with the JSON. A scene load builds its objects, then resolves
 * references, then runs Awake and OnEnable; Start waits for the next tick. A template is loaded
 * once and kept as an inactive object, and each instance is a copy whose internal references point
 * into the copy. Bad entries are logged with file and JSON path while the rest still loads, so
 * many tests count errors as well as checking values. The Recorder's journal is the shared list
 * that shows callback order.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/data/ContentLoader.h"
#include "tests/engine/data/ContentFixture.h"

namespace contenttest {
namespace {

using namespace engine;

using SceneFileTest = ContentTest;

TEST_F(SceneFileTest, BuildsObjectsWithTheirKeysAndFieldValues) {
    // Covers the alternative notations: a layer by name ("Water") or by number (9), a vector as an
    // array or as an object with named parts, and a transform with a "$type" of its own.
    Write("scenes/S.json", R"({"objects": [
        {"name": "Root", "tag": "Player", "layer": "Water", "transform": {"position": [1, 2, 3], "scale": [2, 2, 2]},
         "components": [{"$type": "Test.Content.Mover", "speed": 2.5, "count": 3, "pace": "Fast", "label": "hi",
                         "offset": {"x": 1, "z": -1}, "enabled": false}],
         "children": [{"name": "Child", "layer": 9, "active": false, "transform": {"rotation": {"euler": [0, 90, 0]}}}]},
        {"name": "Box", "transform": {"$type": "Test.Content.BoxTransform", "size": [3, 4]}}
    ]})");
    LogCapture log;
    Scene* scene = LoadSceneFile("scenes/S.json");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    // Child is nested under Root, so only Root and Box count as roots.
    ASSERT_EQ(scene->RootCount(), 2u);

    GameObject* root = scene->Roots()[0];
    EXPECT_EQ(root->GetName(), "Root");
    EXPECT_EQ(root->Tag(), "Player");
    EXPECT_EQ(root->Layer(), 4);
    EXPECT_EQ(root->GetTransform()->LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(root->GetTransform()->LocalScale(), Vector3(2, 2, 2));
    auto* mover = root->GetComponent<Mover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->speed, 2.5f);
    EXPECT_EQ(mover->count, 3);
    EXPECT_EQ(mover->pace, Pace::Fast);
    EXPECT_EQ(mover->label, "hi");
    // The JSON leaves out y, which therefore stays 0.
    EXPECT_EQ(mover->offset, Vector3(1, 0, -1));
    EXPECT_FALSE(mover->Enabled());

    Transform* child = root->GetTransform()->Find("Child");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetGameObject()->Layer(), 9);
    EXPECT_FALSE(child->GetGameObject()->ActiveSelf());
    // A small tolerance allows for rounding when the angle is set from the file and read back.
    EXPECT_NEAR(child->LocalEulerAngles().y, 90.0f, 1e-3f);

    // The "$type" in the transform entry makes the loader create this derived class in place of a
    // plain Transform, with its additional field "size".
    auto* box = dynamic_cast<BoxTransform*>(scene->Roots()[1]->GetTransform());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, Vector2(3, 4));
}

TEST_F(SceneFileTest, ACurveFieldIsReadCopiedAndEvaluated) {
    // Tank has a valid curve with two keys; Bad has a text where the key's time should be a
    // number, so exactly one error is expected from the scene.
    Write("scenes/S.json", R"({"objects": [{"name": "Tank", "components": [{"$type": "Test.Content.Mover",
        "torque": {"keys": [{"time": 0, "value": 1}, {"time": 10, "value": 0.5, "inTangent": -0.05}]}}]},
      {"name": "Bad", "components": [{"$type": "Test.Content.Mover", "torque": {"keys": [{"time": "late"}]}}]}]})");
    LogCapture log;
    ASSERT_NE(LoadSceneFile("scenes/S.json"), nullptr);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("torque.keys[0].time")) << "the error names the field's path";
    const AnimationCurve& torque = Find("Tank")->GetComponent<Mover>()->torque;
    ASSERT_EQ(torque.Length(), 2);
    // Outside the keys the curve holds its end values: 1 before time 0 and 0.5 after time 10.
    EXPECT_FLOAT_EQ(torque.Evaluate(-1), 1);
    EXPECT_FLOAT_EQ(torque.Evaluate(20), 0.5f);
    // The tangent -0.05 equals the slope of the straight line between the keys, (0.5 - 1) / 10.
    // The test only asks that the middle lies between the two values, which leaves the exact
    // interpolation open.
    const float mid = torque.Evaluate(5);
    EXPECT_GT(mid, 0.5f);
    EXPECT_LT(mid, 1.0f);
    GameObject* copy = Instantiate(Find("Tank"));
    // Compares with the original's own value, so a copy that lost a key or a tangent would be
    // noticed.
    EXPECT_FLOAT_EQ(copy->GetComponent<Mover>()->torque.Evaluate(5), mid);
}

// A refers to B, declared after it; references are resolved once every object exists, and creation
// callbacks run only after that, so Awake already sees them.
TEST_F(SceneFileTest, ReferencesMayPointForwardAndAreSetBeforeAwake) {
    // The same text "B" is used for fields of different kinds, and the field's type decides what
    // it resolves to: the object for "target", its Mover for "buddy". "B/Hand" goes on to a child,
    // and {"object": "A"} is the long form of a reference.
    Write("scenes/S.json", R"({"objects": [
        {"name": "A", "components": [
            {"$type": "Test.Content.Mover", "target": "B", "buddy": "B", "anchor": "B/Hand",
             "points": [{"node": "B/Hand", "wait": 1}, {"node": {"object": "A"}, "wait": 2}]},
            {"$type": "Test.Content.Recorder", "peer": "B", "value": 7}]},
        {"name": "B", "components": [{"$type": "Test.Content.Mover"}, {"$type": "Test.Content.Recorder"}],
         "children": [{"name": "Hand"}]}
    ]})");
    LogCapture log;
    ASSERT_NE(LoadSceneFile("scenes/S.json"), nullptr);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    GameObject* a = Find("A");
    GameObject* b = Find("B");
    auto* mover = a->GetComponent<Mover>();
    EXPECT_EQ(mover->target.Get(), b);
    EXPECT_EQ(mover->buddy.Get(), b->GetComponent<Mover>());
    EXPECT_EQ(mover->anchor.Get(), b->GetTransform()->Find("Hand"));
    ASSERT_EQ(mover->points.size(), 2u);
    EXPECT_EQ(mover->points[0].node.Get(), b->GetTransform()->Find("Hand"));
    // A reference may also lead back to the object that holds it; the node field takes that
    // object's transform.
    EXPECT_EQ(mover->points[1].node.Get(), a->GetTransform());
    EXPECT_EQ(mover->points[1].wait, 2.0f);

    // Every creation callback of the scene before any Start.
    const std::vector<std::string> created{"Awake A peer=B value=7", "OnEnable A", "Awake B", "OnEnable B"};
    // "peer=B value=7" shows that A's reference and plain value were both in place when its Awake
    // ran, although B comes later in the file. Each object gets Awake and OnEnable together before
    // the next one has its turn.
    EXPECT_EQ(Recorder::Journal(), created);
    // The first tick adds the Start calls, in the same order in which the objects were created.
    Tick();
    std::vector<std::string> started = created;
    started.insert(started.end(), {"Start A", "Start B"});
    EXPECT_EQ(Recorder::Journal(), started);
}

// Each error names the file and the JSON path, and the rest of the file still loads.
struct ErrorCase {
    // Used as the test name suffix, so it is limited to letters, digits and underscores and must
    // be unique.
    const char* label;
    // One complete JSON object, which the test inserts as the second element of the scene's list.
    const char* objectJson;
    // The full text expected in the log, including the file name and path.
    const char* message;
};

class SceneFileErrorTest : public ContentTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(SceneFileErrorTest, LogsFileAndPathAndGoesOn) {
    const ErrorCase& c = GetParam();
    // Written for all cases, though only "badOverridePath" refers to it.
    Write("templates/Good.json", R"({"components": [{"$type": "Test.Content.Mover"}]})");
    // The faulty object stands between two good ones: "Before" is objects[0], the case is
    // objects[1] and "After" is objects[2]. That is why each expected path starts with objects[1].
    Write("scenes/E.json",
          std::string(R"({"objects": [{"name": "Before"}, )") + c.objectJson +
              R"(, {"name": "After", "components": [{"$type": "Test.Content.Mover", "speed": 4}]}]})");
    LogCapture log;
    ASSERT_NE(LoadSceneFile("scenes/E.json"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.message))
        << (log.Entries().empty() ? "" : log.Entries()[0].text);
    // One mistake must give one message, so follow-up errors caused by the first one fail the
    // case.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    ASSERT_NE(Find("Before"), nullptr);
    ASSERT_NE(Find("After"), nullptr);
    // The value 4 shows that objects after the faulty one are filled in completely, not just
    // created.
    EXPECT_EQ(Find("After")->GetComponent<Mover>()->speed, 4.0f);
    // Runs the callbacks over whatever was loaded, so that an object left half set up would show
    // itself here.
    Ticks(2);
}

// Neighbouring cases separate similar failures. "Test.Content.Waypoint" is a known type but no
// component, unlike "Nope", which is unknown. "Nobody/Hand" finds no object, while "Before" is
// found but has no Mover. In "childError" the path grows with each level of nesting, and 1.5 is
// refused because "count" takes whole numbers only.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SceneFileErrorTest,
    ::testing::Values(
        ErrorCase{"unknownType", R"({"name": "X", "components": [{"$type": "Nope"}]})",
                  R"(scenes/E.json: objects[1].components[0].$type: unknown type "Nope")"},
        ErrorCase{
            "notAComponent", R"({"name": "X", "components": [{"$type": "Test.Content.Waypoint"}]})",
            R"(scenes/E.json: objects[1].components[0].$type: "Test.Content.Waypoint" is not a component type)"},
        ErrorCase{"unknownField",
                  R"({"name": "X", "components": [{"$type": "Test.Content.Mover", "sped": 2}]})",
                  "scenes/E.json: objects[1].components[0].sped: unknown field of Test.Content.Mover"},
        ErrorCase{"wrongKind",
                  R"({"name": "X", "components": [{"$type": "Test.Content.Mover", "speed": "fast"}]})",
                  "scenes/E.json: objects[1].components[0].speed: expected a number, got a text"},
        ErrorCase{"wrongEnum",
                  R"({"name": "X", "components": [{"$type": "Test.Content.Mover", "pace": "Slowest"}]})",
                  R"(scenes/E.json: objects[1].components[0].pace: "Slowest" is not a member of Pace)"},
        ErrorCase{
            "missingPath",
            R"({"name": "X", "components": [{"$type": "Test.Content.Mover", "target": "Nobody/Hand"}]})",
            R"(scenes/E.json: objects[1].components[0].target: no object at "Nobody/Hand")"},
        ErrorCase{"missingComponent",
                  R"({"name": "X", "components": [{"$type": "Test.Content.Mover", "buddy": "Before"}]})",
                  R"(scenes/E.json: objects[1].components[0].buddy: no Test.Content.Mover on "Before")"},
        ErrorCase{
            "missingTemplate", R"({"template": "templates/Missing.json"})",
            R"(scenes/E.json: objects[1].template: cannot load template "templates/Missing.json": cannot read the file)"},
        ErrorCase{
            "missingTemplateRef",
            R"({"name": "X", "components": [{"$type": "Test.Content.Mover", "buddy": {"template": "templates/None.json"}}]})",
            R"(scenes/E.json: objects[1].components[0].buddy: cannot load template "templates/None.json": cannot read the file)"},
        ErrorCase{
            "badOverridePath",
            R"({"template": "templates/Good.json", "overrides": {"Arm": {"active": false}}})",
            R"(scenes/E.json: objects[1].overrides.Arm: no object "Arm" in template "templates/Good.json")"},
        ErrorCase{"unknownLayer", R"({"name": "X", "layer": "Lava"})",
                  R"(scenes/E.json: objects[1].layer: unknown layer "Lava")"},
        ErrorCase{"unknownKey", R"({"name": "X", "colour": 1})",
                  "scenes/E.json: objects[1].colour: unknown key of an object"},
        ErrorCase{
            "childError",
            R"({"name": "X", "children": [{"name": "Y", "components": [{"$type": "Test.Content.Mover", "count": 1.5}]}]})",
            "scenes/E.json: objects[1].children[0].components[0].count: expected a whole number, got a "
            "number"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SceneFileTest, MalformedOrMissingFileBuildsNothing) {
    // The comma before the closing bracket is not valid JSON. Parsing fails before any object is
    // built, which is why A must not be found later.
    Write("scenes/Bad.json", R"({"objects": [{"name": "A"},]})");
    LogCapture log;
    // Taken first so that the check at the end measures only what the two loads added.
    const size_t before = Rt().LiveScenes().size();
    EXPECT_EQ(LoadSceneFile("scenes/Bad.json"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "scenes/Bad.json: malformed JSON: "));
    EXPECT_EQ(LoadSceneFile("scenes/Absent.json"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "scenes/Absent.json: cannot read the scene file"));
    EXPECT_EQ(Find("A"), nullptr);
    EXPECT_EQ(Rt().LiveScenes().size(), before + 2);  // the empty scenes made by the helper
}

// ---- templates ----

class TemplateTest : public ContentTest {
  protected:
    void SetUp() override {
        // Must come first, because the writes below rely on what the base fixture prepares.
        ContentTest::SetUp();
        // An enemy with an internal reference (its gun), and an external one (the bullet template's mover).
        Write("templates/Bullet.json", R"({"components": [{"$type": "Test.Content.Mover", "speed": 40}]})");
        // Reference paths in a template start at the template's root, even when the component sits
        // deeper. So "." in the Gun's Mover means the Enemy root and not the Gun, and "Gun/Muzzle"
        // needs no leading object name.
        Write("templates/Enemy.json", R"({"components": [
            {"$type": "Test.Content.Mover", "target": "Gun", "anchor": "Gun/Muzzle", "speed": 3,
             "buddy": {"template": "templates/Bullet.json", "component": "Test.Content.Mover"}}],
          "children": [{"name": "Gun", "components": [{"$type": "Test.Content.Mover", "target": "."}],
                        "children": [{"name": "Muzzle"}]}]})");
    }
};

TEST_F(TemplateTest, InstancesRemapInternalReferencesAndKeepExternalOnes) {
    // An override entry for a component type that the object already has changes that component:
    // the speed of Boss goes from 3 to 9. For a type that it lacks, such as the Recorder on the
    // Muzzle, the component is added.
    Write("scenes/S.json", R"({"objects": [
        {"template": "templates/Enemy.json", "name": "Boss", "transform": {"position": [5, 0, 0]},
         "overrides": {"": {"components": [{"$type": "Test.Content.Mover", "speed": 9}]},
                       "Gun/Muzzle": {"active": false, "components": [{"$type": "Test.Content.Recorder"}]}}},
        {"template": "templates/Enemy.json"}
    ]})");
    LogCapture log;
    ASSERT_NE(LoadSceneFile("scenes/S.json"), nullptr);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);

    GameObject* boss = Find("Boss");
    // The second instance has no name in the scene, so it takes the template's name, which comes
    // from the file name.
    GameObject* plain = Find("Enemy");
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(plain, nullptr);
    GameObject* tpl = ContentLoader::LoadTemplate("templates/Enemy.json");
    GameObject* bullet = ContentLoader::LoadTemplate("templates/Bullet.json");
    ASSERT_NE(tpl, nullptr);
    // The file does not ask for an inactive object; a loaded template is kept inactive so that it
    // takes no part in the running scene.
    EXPECT_FALSE(tpl->ActiveInHierarchy());
    EXPECT_EQ(tpl->GetName(), "Enemy");

    for (GameObject* e : {boss, plain}) {
        auto* m = e->GetComponent<Mover>();
        Transform* gun = e->GetTransform()->Find("Gun");
        ASSERT_NE(gun, nullptr);
        EXPECT_EQ(m->target.Get(), gun->GetGameObject()) << e->GetName();
        EXPECT_EQ(m->anchor.Get(), gun->Find("Muzzle"));
        // The way back is remapped as well: the Gun's reference leads to the root of its own
        // instance, not to the template.
        EXPECT_EQ(gun->GetGameObject()->GetComponent<Mover>()->target.Get(), e);
        // The bullet is not part of the Enemy template, so this reference is left alone and both
        // instances share the one Mover of the bullet template.
        EXPECT_EQ(m->buddy.Get(), bullet->GetComponent<Mover>());
    }
    EXPECT_EQ(boss->GetComponent<Mover>()->speed, 9.0f);
    // The overrides of Boss must not leak into the template or into other instances.
    EXPECT_EQ(plain->GetComponent<Mover>()->speed, 3.0f);
    EXPECT_EQ(boss->GetTransform()->Position(), Vector3(5, 0, 0));
    GameObject* muzzle = boss->GetTransform()->Find("Gun/Muzzle")->GetGameObject();
    EXPECT_FALSE(muzzle->ActiveSelf());
    EXPECT_NE(muzzle->GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(plain->GetTransform()->Find("Gun/Muzzle")->GetGameObject()->ActiveSelf());
    // The added component sits under an inactive object: no creation callback yet.
    EXPECT_TRUE(Recorder::Journal().empty());

    // Instantiating the loaded template at run time, twice, remaps to each copy.
    GameObject* c1 = Instantiate(tpl);
    // A second copy of the same source shows that remapping did not alter the template's own
    // references.
    GameObject* c2 = Instantiate(tpl);
    // Copies made at run time get the suffix "(Clone)", unlike instances placed by a scene file.
    EXPECT_EQ(c1->GetName(), "Enemy(Clone)");
    EXPECT_EQ(c1->GetComponent<Mover>()->target.Get(), c1->GetTransform()->Find("Gun")->GetGameObject());
    EXPECT_EQ(c2->GetComponent<Mover>()->target.Get(), c2->GetTransform()->Find("Gun")->GetGameObject());
    EXPECT_EQ(c2->GetComponent<Mover>()->buddy.Get(), bullet->GetComponent<Mover>());
}

TEST_F(TemplateTest, ComponentOfATemplateInstantiatesAsItsCopy) {
    // A reference into a template can be narrowed in two ways: "component" picks a component and
    // "path" an object below the root.
    Write("scenes/S.json", R"({"objects": [{"name": "Spawner", "components": [
        {"$type": "Test.Content.Mover", "buddy": {"template": "templates/Enemy.json", "component": "Test.Content.Mover"},
         "target": {"template": "templates/Enemy.json", "path": "Gun"}}]}]})");
    ASSERT_NE(LoadSceneFile("scenes/S.json"), nullptr);
    auto* spawner = Find("Spawner")->GetComponent<Mover>();
    GameObject* tpl = ContentLoader::LoadTemplate("templates/Enemy.json");
    // Loading the template again by hand returns the object that the scene's reference already
    // points to, so the pointers can be compared directly.
    EXPECT_EQ(spawner->buddy.Get(), tpl->GetComponent<Mover>());
    EXPECT_EQ(spawner->target.Get(), tpl->GetTransform()->Find("Gun")->GetGameObject());
    // Given a component, Instantiate copies the whole object that owns it and returns the matching
    // component of the copy.
    Mover* copy = Instantiate(spawner->buddy.Get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, spawner->buddy.Get());
    // The inactive state of a loaded template is not passed on to its copies.
    EXPECT_TRUE(copy->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(copy->target.Get(), copy->GetTransform()->Find("Gun")->GetGameObject());
}

TEST_F(TemplateTest, TemplatesAreLoadedOnceAndMayNestButNotContainThemselves) {
    // Two named instances of one template inside another template: after loading, each must refer
    // to its own Gun.
    Write("templates/Squad.json", R"({"children": [{"template": "templates/Enemy.json", "name": "E1"},
                                                   {"template": "templates/Enemy.json", "name": "E2"}]})");
    // Loop holds an instance of itself, which could never be completed. Self below merely refers
    // to itself, which needs no further copy and is allowed.
    Write("templates/Loop.json", R"({"children": [{"template": "templates/Loop.json"}]})");
    Write(
        "templates/Self.json",
        R"({"components": [{"$type": "Test.Content.Mover", "target": {"template": "templates/Self.json"}}]})");
    LogCapture log;
    GameObject* squad = ContentLoader::LoadTemplate("templates/Squad.json");
    ASSERT_NE(squad, nullptr);
    EXPECT_EQ(ContentLoader::LoadTemplate("templates/Squad.json"), squad);
    EXPECT_EQ(squad->GetTransform()->ChildCount(), 2);
    GameObject* e2 = squad->GetTransform()->Find("E2")->GetGameObject();
    // The references were remapped when Enemy was placed in Squad, so E2 points to its own Gun and
    // not to that of E1 or of the Enemy template.
    EXPECT_EQ(e2->GetComponent<Mover>()->target.Get(), e2->GetTransform()->Find("Gun")->GetGameObject());
    EXPECT_FALSE(e2->ActiveInHierarchy());

    GameObject* self = ContentLoader::LoadTemplate("templates/Self.json");
    ASSERT_NE(self, nullptr);
    // The reference resolves to the very object being loaded, not to a second copy of it.
    EXPECT_EQ(self->GetComponent<Mover>()->target.Get(), self);
    // Has to be checked before Loop is loaded, since that adds an error on purpose.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);

    // Only the child that repeats the template is refused; the root object itself is still
    // returned.
    EXPECT_NE(ContentLoader::LoadTemplate("templates/Loop.json"), nullptr);
    EXPECT_TRUE(log.Contains(
        LogLevel::Error,
        R"(templates/Loop.json: children[0].template: cannot load template "templates/Loop.json": a template cannot contain an instance of itself)"));
}

}  // namespace
}  // namespace contenttest
