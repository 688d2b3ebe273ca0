// The credits roll: its lines, their timing and fading, and the music names appended to it.
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/sound/BackgroundMusic.h"
#include "game/core/sound/CreditsManager.h"
#include "game/core/sound/RadioManager.h"
#include "tests/game/core/sound/SoundFixture.h"

using DunorGame::GlobalComponent::BackgroundMusic;
using DunorGame::GlobalComponent::CreditsManager;
using DunorGame::GlobalComponent::RadioManager;
using engine::RectTransform;
using engine::Vector2;

namespace sound_test {
namespace {

// Builds a credits panel from code and drives it with ticks of 0.02 s. Showing the panel creates
// the first line at once, and later ticks raise the lines, fade them and add new ones.
class CreditsTest : public SoundTest {
  protected:
    static RectTransform* Rect(const std::string& name, RectTransform* parent, Vector2 at, Vector2 size,
                               engine::Scene* scene = nullptr) {
        engine::GameObject* go =
            engine::GameObject::CreateWithTransform(name, *engine::TypeRegistry::Of<RectTransform>(), scene);
        auto* r = static_cast<RectTransform*>(go->GetTransform());
        if (parent) r->SetParent(parent, false);
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(at);
        return r;
    }
    // The credits panel, inactive; lines start at y -200 and should have faded at y 200.
    CreditsManager* Panel(std::vector<std::string> lines, float speed) {
        RectTransform* panel = Rect("Credits", nullptr, {0, 0}, {800, 600});
        // Keeps the component asleep until Show, by which time the lines, speed and positions
        // below are in place. The sample line goes into the asset scene, as it is a template and
        // not part of the panel. Its height of 40 is the spacing that the timing tests count on.
        panel->GetGameObject()->SetActive(false);
        RectTransform* sample = Rect("Line", nullptr, {0, 0}, {600, 40}, Rt().AssetScene());
        sample->GetGameObject()->AddComponent<engine::Text>();
        auto* c = panel->GetGameObject()->AddComponent<CreditsManager>();
        c->CreditsLines = std::move(lines);
        c->ScrollSpeed = speed;
        c->TextSample = sample;
        c->StartTextPosition = Rect("Start", panel, {0, -200}, {10, 10});
        c->EndTextPosition = Rect("End", panel, {0, 200}, {10, 10});
        c->CreditsPanel = panel->GetGameObject();
        return c;
    }
    static void Show(CreditsManager* c, bool on) { c->GetGameObject()->SetActive(on); }
    // The last entry of the list is the line created most recently. Tests compare this pointer
    // between ticks to notice a new line.
    static const engine::Text* Newest(const CreditsManager* c) {
        return c->Lines().empty() ? nullptr : c->Lines().back().first.Get();
    }
};

TEST_F(CreditsTest, TheMusicNamesFollowTheLinesWithTheClipPlayingFirst) {
    engine::GameObject* musicObject = engine::GameObject::Create("BackgroundMusic");
    musicObject->SetActive(false);
    Source(musicObject)->SetClip(Clip("night_drive", 5));
    auto* music = musicObject->AddComponent<BackgroundMusic>();
    music->Clips = {Clip("city_lights", 5), musicObject->GetComponent<engine::AudioSource>()->Clip(),
                    Clip("rooftops", 5)};
    musicObject->SetActive(true);

    engine::GameObject* radioTemplate = engine::GameObject::Create("Radio", Rt().AssetScene());
    auto* radio = radioTemplate->AddComponent<RadioManager>();
    RadioManager::RadioStation rock, lounge;
    rock.AudioClips = {Clip("last_exit", 5), Clip("night_drive", 5), Clip("city_lights", 5)};
    lounge.AudioClips = {Clip("pier", 5)};
    radio->RadioStations = {rock, lounge};

    CreditsManager* c = Panel({"Dunor", "Made by us"}, 2);
    c->RadioManagerPrefub = radio;
    Show(c, true);
    // night_drive is second in the playlist but comes first here, as it is the clip on the source.
    // It is then left out both of the playlist and of the rock station. city_lights appears twice,
    // so the other names are not made unique. Blank lines separate the music from the credits and
    // close the list.
    const std::vector<std::string> expected = {"Dunor",       "Made by us",  " ",        "Used music:",
                                               "night_drive", "city_lights", "rooftops", "last_exit",
                                               "city_lights", "pier",        " "};
    EXPECT_EQ(c->CreditsLines, expected);
}

TEST_F(CreditsTest, ANewLineStartsOnceTheLastHasRisenMoreThanALineHeight) {
    CreditsManager* c = Panel({"1", "2", "3", "4", "5", "6", "7", "8"}, 2);
    // One frame runs before the panel is shown, because the lifetime of the lines is worked out
    // from the current frame time.
    Tick();
    Show(c, true);
    ASSERT_EQ(c->Lines().size(), 1u);
    std::vector<int> createdAt;
    const engine::Text* newest = Newest(c);
    for (int frame = 1; frame <= 100; ++frame) {
        Tick();
        if (Newest(c) != newest) {
            createdAt.push_back(frame);
            newest = Newest(c);
        }
    }
    // 40 is reached after 20 rises of 2; the line after must be strictly farther.
    ASSERT_GE(createdAt.size(), 4u);
    // After 20 rises a line is at exactly 40, which is not enough; the 21st brings it to 42. Lines
    // made during a tick therefore follow each other every 21 frames, while the first, made by
    // showing the panel, takes one frame more.
    EXPECT_EQ(createdAt[0], 22);
    for (size_t i = 1; i < createdAt.size(); ++i) EXPECT_EQ(createdAt[i] - createdAt[i - 1], 21);
    // The new lines come at frames 22, 43, 64 and 85. With the one made by Show that is five
    // lines, so the newest is at index 4, the number of creations counted.
    EXPECT_EQ(Newest(c)->text, c->CreditsLines[createdAt.size()]);
}

TEST_F(CreditsTest, AfterTheLastLineTheRollPausesThreeSecondsThenStartsAgain) {
    CreditsManager* c = Panel({"A", "B"}, 2);
    Tick();
    Show(c, true);
    for (int i = 0; i < 1000 && c->WaitTimer() <= 0; ++i) Tick();
    ASSERT_FLOAT_EQ(c->WaitTimer(), 3.0f);
    // The index names the next line to create. It is back at 0 as soon as the pause begins, and 1
    // once "A" has been made again.
    EXPECT_EQ(c->CurrentLineIndex(), 0);
    const engine::Text* last = Newest(c);
    EXPECT_EQ(last->text, c->CreditsLines.back());
    // 149 ticks are 2.98 s, just short of the pause of 3 s; 4 more make 3.06 s.
    Ticks(149);
    EXPECT_EQ(Newest(c), last);
    Ticks(4);
    ASSERT_NE(Newest(c), last);
    EXPECT_EQ(Newest(c)->text, "A");
    EXPECT_EQ(c->CurrentLineIndex(), 1);
}

TEST_F(CreditsTest, ALineFadesOverItsLifetimeAndIsRemovedBelowAlphaOneTenth) {
    CreditsManager* c = Panel({"A", "B"}, 1);  // 400 / (1 / 0.02) = 8 s from start to end
    // Showing the panel at game time 10 instead of 0 proves that the fade counts from the creation
    // of the line.
    Ticks(500);
    ASSERT_NEAR(engine::Time::GameTime(), 10.0f, 1e-3f);
    Show(c, true);
    ASSERT_NEAR(c->TextLifeTime(), 8.0f, 1e-3f);
    const engine::Ref<engine::Text> first = c->Lines().front().first;
    // 4 of 8 s have passed, so alpha is 0.5.
    Ticks(200);  // game time 14
    EXPECT_NEAR(first->color.a, 0.5f, 0.003f);
    // 7.18 of 8 s leave an alpha of 0.1025, still above one tenth. At 7.26 s it is 0.0925, and the
    // line is removed.
    Ticks(159);  // 17.18
    EXPECT_TRUE(first);
    Ticks(4);  // 17.26
    EXPECT_FALSE(first);
    // The entry has to leave the list together with its object.
    EXPECT_NE(c->Lines().front().first.Get(), first.Get());
}

TEST_F(CreditsTest, HidingThePanelRemovesItsLinesAndShowingItRestartsFromTheTop) {
    CreditsManager* c = Panel({"A", "B", "C"}, 20);
    Tick();
    Show(c, true);
    // At 20 a frame a line passes 40 on its third rise, so ten frames are enough for three lines.
    // They live 400 / (20 / 0.02) = 0.4 s, or 20 frames, so none has faded out when the panel is
    // hidden.
    Ticks(10);
    std::vector<engine::Ref<engine::Text>> shown;
    for (const auto& [t, at] : c->Lines()) shown.push_back(t);
    ASSERT_GE(shown.size(), 3u);
    Show(c, false);
    EXPECT_TRUE(c->Lines().empty());
    for (const auto& t : shown) EXPECT_FALSE(t);
    Show(c, true);
    ASSERT_EQ(c->Lines().size(), 1u);
    EXPECT_EQ(Newest(c)->text, "A");
    EXPECT_EQ(c->CurrentLineIndex(), 1);
}

// With a frame time of 0 the speed 2 / 0 would be infinite and the lifetime 400 / infinity would
// be 0, so the line would vanish at once. The nominal frame time takes its place, and the line is
// still nearly opaque three frames after time resumes.
TEST_F(CreditsTest, MadeWhilePausedTheFadeTimeComesFromTheNominalFrameTime) {
    CreditsManager* c = Panel({"A"}, 2);
    engine::Time::SetTimeScale(0);
    Tick();
    ASSERT_EQ(engine::Time::DeltaTime(), 0.0f);
    Show(c, true);
    EXPECT_NEAR(c->TextLifeTime(), 400.0f / (2.0f / CreditsManager::kNominalFrameTime), 1e-3f);
    engine::Time::SetTimeScale(1);
    const engine::Ref<engine::Text> first = c->Lines().front().first;
    Ticks(3);
    EXPECT_TRUE(first);
    EXPECT_GT(first->color.a, 0.9f);
}

TEST_F(CreditsTest, ALastLineThatIsGoneMakesTheNextOneDue) {
    CreditsManager* c = Panel({"A", "B", "C"}, 2);
    Tick();
    Show(c, true);
    Tick();
    // Only two frames have run, far fewer than the 22 that spacing would need, so "B" can appear
    // only because its predecessor is gone.
    engine::Destroy(Newest(c)->GetGameObject());
    Tick();
    ASSERT_FALSE(c->Lines().empty());
    EXPECT_EQ(Newest(c)->text, "B");
}

TEST_F(CreditsTest, AnEmptyListRollsNothing) {
    CreditsManager* c = Panel({}, 2);
    Tick();
    Show(c, true);
    Show(c, false);
    // Showing the panel can add lines to the list, so it is emptied after the first showing to
    // make the second one start with none.
    c->CreditsLines.clear();
    Show(c, true);
    Ticks(30);
    EXPECT_TRUE(c->Lines().empty());
}

}  // namespace
}  // namespace sound_test
