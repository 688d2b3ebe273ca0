#include "app/Smoke.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "app/CommandLine.h"
#include "app/SmokeCamera.h"
#include "app/SmokeClimb.h"
#include "app/SmokeCombat.h"
#include "app/SmokeCombatNpc.h"
#include "app/SmokeCombos.h"
#include "app/SmokeDeath.h"
#include "app/SmokeDemo.h"
#include "app/SmokeNpc.h"
#include "app/SmokeNpcCombat.h"
#include "app/SmokeNpcParts.h"
#include "app/SmokePedestrians.h"
#include "app/SmokePickups.h"
#include "app/SmokePlayer.h"
#include "app/SmokeRagdoll.h"
#include "app/SmokeRobot.h"
#include "app/SmokeRope.h"
#include "app/SmokeSectors.h"
#include "app/SmokeSensing.h"
#include "app/SmokeTargeting.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/ContentContext.h"
#include "engine/data/Device.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/VirtualInput.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "game/characters/player/Player.h"
#include "game/characters/registry/EntityManager.h"
#include "game/core/devcamera/DebugFlyCamera.h"
#include "game/core/hud/InGameLogManager.h"
#include "game/core/profile/BaseProfile.h"
#include "game/input/manager/InputManager.h"

namespace app {

namespace {

using DunorGame::GlobalComponent::BaseProfile;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWaitFrames = 1200;  // 20 s of frames for anything to come true
constexpr int kSettleFrames = 3;   // after an input: press, release, and the frame that reacts

// Steps:
//   # text                          a comment
//   print TEXT
//   profile-set KEY bool|int VALUE  stores a profile value (set-up before the menus appear)
//   camera-path                     the scenes loaded from here on play their camera paths
//   wait-scene NAME                 until NAME is the active scene
//   wait-active PATH                until the object is active in the hierarchy
//   wait-seconds S                  frames for S seconds
//   click PATH                      presses and releases the mouse on the middle of a UI object
//   tap PATH                        the same with a finger; from then on the UI follows touches only
//   key KEY                         taps a key ("Escape", "Keypad0", "space")
//   send PATH METHOD                calls a registered method on the object's components
//   hud-message TYPE TEXT           a line on the HUD log (a MessageType member name)
//   expect-timescale VALUE
//   expect-profile KEY VALUE        true/false or a whole number
//   expect-interactable PATH true|false
//   expect-volume PATH VALUE        the object's audio source plays at this volume (to 1e-4)
//   expect-playing PATH             the object's audio source is playing
//   expect-slider PATH VALUE
//   add-experience AMOUNT           a gain of the player's experience
//   expect-stat NAME VALUE          the player's level, experience, experience-max, money or upgrade-points
//   screenshot NAME                 NAME.png in the shots folder (needs a window)
//   key-hold KEY / key-release KEY  holds a key down until released
//   press PATH                      the mouse goes down on the middle of a UI object and stays down
//   move-pointer DX DY              the held pointer moves by DX, DY pixels; one frame, so that a pad
//                                   that writes the motion of the frame can be read
//   release                         the held pointer goes up
//   expect-active PATH true|false
//   expect-axis NAME VALUE [TOL]    a named axis as game code reads it (virtual, else hardware)
//   expect-button NAME true|false
//   expect-input TYPE VALUE...      an input slot: true/false, or a 2D vector "X Y" (within 0.05);
//                                   "invalid" for a slot not written this frame
//   and the combat steps of SmokeCombat.h (hit, expect-health, expect-away, expect-pool-in-use, fire,
//   fire-dir, expect-near, remember-health, expect-health-kept, expect-health-lost),
//   the aiming and climbing steps of SmokeTargeting.h and the camera steps of SmokeCamera.h (place,
//   walk, camera-mode, expect-camera-...), the weapon steps of SmokeCombat.h (weapon-select,
//   weapon-fire, ...), the water and knock-down steps of SmokeSensing.h, the player steps of
//   SmokePlayer.h (set-pose, expect-near, expect-anim-state...), and the weapon steps of
//   SmokeWeapons.h (weapon-take, gun-fire, melee-swing, expect-gun-ammo, place-in-crosshair, ...),
//   and the NPC steps of SmokeNpc.h, the body-part, drowning and greeting steps of SmokeNpcParts.h,
//   the walking and respawn steps of SmokePedestrians.h, the death
//   steps of SmokeDeath.h (player-hit, death-watch, ...), the knock-down steps of SmokeRagdoll.h,
//   the vault, climb and smash steps of SmokeClimb.h, and the combo steps of SmokeCombos.h
//   (expect-combo, expect-boost, expect-player, expect-sky, ...), the sector and stash steps of
//   SmokeSectors.h (expect-sector, expect-stash-settled), and the rope and flight steps of SmokeRope.h
//   until STEP...                   repeats a combat or weapon step every frame until it comes true
// Paths start at a root object's name; "#N" stands for the N-th child.
constexpr const char* kMenuToWin =
    R"(# first scene -> Menu -> level 1 -> Game -> pause -> resume -> win -> level list
# The first-run performance check has tests of its own; this run goes straight to the menu.
profile-set PerformanceDetected bool true
wait-scene Menu
wait-active MenuCanvas/MainPanel
# The music at its factor (0.5) times the stored volume (1) before any panel is opened.
expect-volume BackgroundMusic 0.5
wait-seconds 0.5
screenshot menu
click MenuCanvas/MainPanel/Buttons/Play
wait-active MenuCanvas/LevelsPanel
expect-playing MenuCanvas
screenshot levels
expect-interactable MenuCanvas/LevelsPanel/Card/Grid/#0 true
expect-interactable MenuCanvas/LevelsPanel/Card/Grid/#1 false
click MenuCanvas/LevelsPanel/Card/Grid/#0
wait-active MenuCanvas/LoadingPanel
wait-scene Game
wait-active GameHUD/Main/HudPanel
expect-timescale 1
hud-message Money 250
hud-message QuestStart Chase
wait-seconds 1.5
screenshot hud
click GameHUD/Main/HudPanel/PauseButton
wait-active GameHUD/Main/PausePanel
expect-timescale 0
screenshot pause
click GameHUD/Main/PausePanel/Card/Resume
wait-active GameHUD/Main/HudPanel
expect-timescale 1
send GameHUD Win
wait-active GameHUD/Main/WinPanel
expect-playing GameHUD/Main/WinPanel
expect-timescale 0
screenshot win
expect-profile LevelInfo_1_LevelInfo.StarsCount 2
expect-profile LevelInfo_2_LevelInfo.isAvaiable true
tap GameHUD/Main/WinPanel/Card/Continue
wait-scene Menu
wait-active MenuCanvas/LevelsPanel
expect-interactable MenuCanvas/LevelsPanel/Card/Grid/#1 true
tap MenuCanvas/LevelsPanel/Card/Back
wait-active MenuCanvas/MainPanel
)";

struct Args {
    std::string script;
    std::string dataDir;
    std::string shotsDir;
    std::string seed;
    // Loaded after the first scene, as the game's own --scene does.
    std::string scene;
    bool window = false;
};

std::vector<std::string> Split(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The object at a path of names from a root object; "#N" picks a child by index. Inactive
// objects are found too.
engine::GameObject* Resolve(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream in(path);
    for (std::string p; std::getline(in, p, '/');) parts.push_back(p);
    if (parts.empty()) return nullptr;
    engine::GameObject* go = nullptr;
    engine::Runtime::Get().ForEachObject(true, [&](engine::GameObject* o) {
        if (!o->GetTransform()->Parent() && o->GetName() == parts[0]) go = o;
        return go == nullptr;
    });
    for (size_t i = 1; go && i < parts.size(); ++i) {
        engine::Transform* t = go->GetTransform();
        engine::Transform* next = nullptr;
        if (parts[i].size() > 1 && parts[i][0] == '#') {
            const int index = std::atoi(parts[i].c_str() + 1);
            if (index >= 0 && index < t->ChildCount()) next = t->GetChild(index);
        } else {
            next = t->Find(parts[i]);
        }
        go = next ? next->GetGameObject() : nullptr;
    }
    return go;
}

class Runner {
  public:
    Runner(engine::Runtime& runtime, const Args& args) : runtime_(runtime), args_(args) {}

    bool Run(const std::string& script) {
        std::istringstream lines(script);
        int n = 0;
        for (std::string line; std::getline(lines, line);) {
            const std::vector<std::string> w = Split(line);
            if (w.empty() || w[0][0] == '#') continue;
            ++n;
            std::printf("smoke: step %d: %s\n", n, line.c_str());
            std::fflush(stdout);
            std::string problem;
            if (!Step(w, line, problem)) {
                std::printf("smoke: step %d failed: %s\n", n, problem.c_str());
                return false;
            }
        }
        std::printf("smoke: passed (%d steps, %d frames, scene %s)\n", n, frames_,
                    engine::SceneManager::ActiveSceneName().c_str());
        return true;
    }

  private:
    void Tick() {
        runtime_.Tick(kFrame);
        ++frames_;
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) Tick();
    }
    bool WaitFor(const std::function<bool()>& condition) {
        for (int i = 0; i < kWaitFrames; ++i) {
            if (condition()) return true;
            Tick();
        }
        return condition();
    }
    // Hands the input to the frames to come and steps `frames` of them.
    void PlayInput(const engine::InputScript& s, int frames = kSettleFrames) {
        engine::Input::RunScript(s);
        Ticks(frames);
    }
    // The middle of a UI object that is shown, where a pointer presses it.
    static bool ShownUiCentre(const std::string& path, engine::Vector2& centre, std::string& problem) {
        engine::GameObject* go = Resolve(path);
        auto* rect = go ? dynamic_cast<engine::RectTransform*>(go->GetTransform()) : nullptr;
        if (!rect || !go->ActiveInHierarchy()) {
            problem = rect ? "the object is not shown" : "no such UI object";
            return false;
        }
        engine::Canvas::ForceUpdateCanvases();
        // Overlay canvases place their rectangles in screen pixels, y up, as the pointer is given.
        const std::array<engine::Vector3, 4> c = rect->GetWorldCorners();
        centre = engine::Vector2((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2);
        std::printf("smoke:   pointer at (%.0f, %.0f)\n", centre.x, centre.y);
        return true;
    }

    bool Step(const std::vector<std::string>& w, const std::string& line, std::string& problem) {
        const std::string& cmd = w[0];
        auto need = [&](size_t count) {
            if (w.size() >= count) return true;
            problem = "the step needs " + std::to_string(count - 1) + " argument(s)";
            return false;
        };
        if (cmd == "print") {
            std::printf("smoke: %s\n", line.substr(line.find("print") + 5).c_str());
            return true;
        }
        if (cmd == "camera-path") {
            // As --camera-path: the scenes loaded from here on play their camera paths.
            DunorGame::GlobalComponent::CameraPathFollower::Requested = true;
            return true;
        }
        if (cmd == "profile-set") {
            if (!need(4)) return false;
            if (w[2] == "bool")
                BaseProfile::StoreValue<bool>(w[3] == "true", w[1]);
            else
                BaseProfile::StoreValue<int>(std::atoi(w[3].c_str()), w[1]);
            return true;
        }
        if (cmd == "wait-scene") {
            if (!need(2)) return false;
            if (WaitFor([&] { return engine::SceneManager::ActiveSceneName() == w[1]; })) return true;
            problem = "the active scene is still " + engine::SceneManager::ActiveSceneName();
            return false;
        }
        if (cmd == "wait-active") {
            if (!need(2)) return false;
            if (WaitFor([&] {
                    engine::GameObject* go = Resolve(w[1]);
                    return go && go->ActiveInHierarchy();
                }))
                return true;
            problem = Resolve(w[1]) ? "the object stayed inactive" : "no such object";
            return false;
        }
        if (cmd == "wait-seconds") {
            if (!need(2)) return false;
            Ticks(static_cast<int>(std::atof(w[1].c_str()) / kFrame + 0.5));
            return true;
        }
        if (cmd == "click" || cmd == "tap") {
            if (!need(2)) return false;
            engine::Vector2 centre;
            if (!ShownUiCentre(w[1], centre, problem)) return false;
            const int frame = engine::Time::FrameCount() + 1;
            engine::InputScript s;
            if (cmd == "tap")
                s.Touch(frame, 0, engine::TouchPhase::Began, centre)
                    .Touch(frame + 1, 0, engine::TouchPhase::Ended, centre);
            else
                s.MouseMove(frame, centre).Click(frame + 1, centre);
            PlayInput(s, kSettleFrames + 1);
            return true;
        }
        if (cmd == "key" || cmd == "key-hold" || cmd == "key-release") {
            if (!need(2)) return false;
            engine::KeyCode key;
            if (!engine::KeyCodeFromName(w[1], key)) {
                problem = "unknown key " + w[1];
                return false;
            }
            const int frame = engine::Time::FrameCount() + 1;
            engine::InputScript s;
            if (cmd == "key")
                s.Tap(frame, key);
            else if (cmd == "key-hold")
                s.KeyDown(frame, key);
            else
                s.KeyUp(frame, key);
            PlayInput(s);
            return true;
        }
        if (cmd == "send") {
            if (!need(3)) return false;
            engine::GameObject* go = Resolve(w[1]);
            if (!go) {
                problem = "no such object";
                return false;
            }
            engine::Ref<engine::GameObject> target = go;
            const std::string method = w[2];
            engine::InputScript s;
            s.Do(engine::Time::FrameCount() + 1, [target, method] {
                if (engine::GameObject* o = target.Get()) o->SendMessage(method);
            });
            PlayInput(s);
            return true;
        }
        if (cmd == "hud-message") {
            if (!need(3)) return false;
            using DunorGame::GlobalComponent::InGameLogManager;
            using DunorGame::GlobalComponent::MessageType;
            const engine::TypeInfo* type = engine::TypeRegistry::Of<MessageType>();
            long long value = 0;
            if (!type || !type->EnumValue(w[1], value)) {
                problem = "unknown message type " + w[1];
                return false;
            }
            if (!InGameLogManager::HasInstance()) {
                problem = "the scene has no HUD log";
                return false;
            }
            InGameLogManager::Instance().RegisterNewMessage(static_cast<MessageType>(value),
                                                            line.substr(line.find(w[2])));
            return true;
        }
        if (cmd == "expect-timescale") {
            if (!need(2)) return false;
            const float want = static_cast<float>(std::atof(w[1].c_str()));
            if (engine::Time::TimeScale() == want) return true;
            problem = "the time scale is " + std::to_string(engine::Time::TimeScale());
            return false;
        }
        if (cmd == "expect-profile") {
            if (!need(3)) return false;
            try {
                const bool flag = w[2] == "true" || w[2] == "false";
                const bool ok = flag ? BaseProfile::GetValue<bool>(w[1]) == (w[2] == "true")
                                     : BaseProfile::GetValue<int>(w[1]) == std::atoi(w[2].c_str());
                if (ok) return true;
                problem = "the profile holds another value";
            } catch (const std::exception&) {
                problem = "the profile holds no value under that key";
            }
            return false;
        }
        if (cmd == "expect-volume" || cmd == "expect-playing") {
            if (!need(cmd == "expect-volume" ? 3 : 2)) return false;
            engine::GameObject* go = Resolve(w[1]);
            auto* source = go ? go->GetComponent<engine::AudioSource>() : nullptr;
            if (!source) {
                problem = "no audio source there";
                return false;
            }
            if (cmd == "expect-playing") {
                if (source->IsPlaying()) return true;
                problem = "the audio source is not playing";
                return false;
            }
            if (std::abs(source->volume - std::atof(w[2].c_str())) <= 1e-4) return true;
            problem = "the volume is " + std::to_string(source->volume);
            return false;
        }
        if (cmd == "expect-interactable") {
            if (!need(3)) return false;
            engine::GameObject* go = Resolve(w[1]);
            auto* s = go ? go->GetComponent<engine::Selectable>() : nullptr;
            if (!s) {
                problem = "no selectable there";
                return false;
            }
            if (s->Interactable() == (w[2] == "true")) return true;
            problem = std::string("interactable is ") + (s->Interactable() ? "true" : "false");
            return false;
        }
        if (cmd == "expect-slider") {
            if (!need(3)) return false;
            engine::GameObject* go = Resolve(w[1]);
            auto* slider = go ? go->GetComponent<engine::Slider>() : nullptr;
            if (!slider) {
                problem = "no slider there";
                return false;
            }
            if (slider->Value() == static_cast<float>(std::atof(w[2].c_str()))) return true;
            problem = "the slider shows " + std::to_string(slider->Value());
            return false;
        }
        if (cmd == "add-experience" || cmd == "expect-stat") {
            if (!need(cmd == "add-experience" ? 2 : 3)) return false;
            auto* player = dynamic_cast<DunorGame::Character::Player*>(
                DunorGame::Character::EntityManager::Instance().Player());
            if (!player) {
                problem = "no player is registered";
                return false;
            }
            DunorGame::Character::Stats::StatsManager& stats = player->stats;
            if (cmd == "add-experience") {
                stats.AddExperience(static_cast<float>(std::atof(w[1].c_str())));
                return true;
            }
            const std::map<std::string, float> values = {
                {"level", stats.level.Current},
                {"experience", stats.experience.Current},
                {"experience-max", stats.experience.Max},
                {"money", stats.money.Current},
                {"upgrade-points", static_cast<float>(stats.UpgradePoints)}};
            auto it = values.find(w[1]);
            if (it == values.end()) {
                problem = "unknown stat " + w[1];
                return false;
            }
            if (std::fabs(it->second - static_cast<float>(std::atof(w[2].c_str()))) < 1e-3f) return true;
            problem = w[1] + " is " + std::to_string(it->second);
            return false;
        }
        if (cmd == "press") {
            if (!need(2)) return false;
            if (!ShownUiCentre(w[1], pointer_, problem)) return false;
            const int frame = engine::Time::FrameCount() + 1;
            engine::InputScript s;
            s.MouseMove(frame, pointer_).MouseDown(frame + 1);
            PlayInput(s);
            return true;
        }
        if (cmd == "move-pointer") {
            if (!need(3)) return false;
            pointer_ = pointer_ + engine::Vector2(static_cast<float>(std::atof(w[1].c_str())),
                                                  static_cast<float>(std::atof(w[2].c_str())));
            engine::InputScript s;
            s.MouseMove(engine::Time::FrameCount() + 1, pointer_);
            PlayInput(s, 1);
            return true;
        }
        if (cmd == "release") {
            engine::InputScript s;
            s.MouseUp(engine::Time::FrameCount() + 1);
            PlayInput(s);
            return true;
        }
        if (cmd == "expect-active") {
            if (!need(3)) return false;
            engine::GameObject* go = Resolve(w[1]);
            if (!go) {
                problem = "no such object";
                return false;
            }
            if (go->ActiveInHierarchy() == (w[2] == "true")) return true;
            problem = std::string("the object is ") + (go->ActiveInHierarchy() ? "active" : "inactive");
            return false;
        }
        if (cmd == "expect-axis") {
            if (!need(3)) return false;
            const float want = static_cast<float>(std::atof(w[2].c_str()));
            const float tolerance = w.size() > 3 ? static_cast<float>(std::atof(w[3].c_str())) : 0.05f;
            const float got = engine::VirtualInput::GetAxis(w[1]);
            std::printf("smoke:   %s = %.3f\n", w[1].c_str(), got);
            if (std::fabs(got - want) <= tolerance) return true;
            problem = "the axis reads " + std::to_string(got);
            return false;
        }
        if (cmd == "expect-button") {
            if (!need(3)) return false;
            if (engine::VirtualInput::GetButton(w[1]) == (w[2] == "true")) return true;
            problem = "the button reads the other way";
            return false;
        }
        if (cmd == "expect-input") {
            if (!need(3)) return false;
            return ExpectInput(w, problem);
        }
        if (cmd == "screenshot") {
            if (!need(2)) return false;
            if (engine::Window::IsHeadless()) {
                std::printf("smoke:   no window: no screenshot\n");
                return true;
            }
            const std::string path = args_.shotsDir + "/" + w[1] + ".png";
            bool written = false;
            engine::ScreenCapture::CaptureScreenshot(path, 1, [&written] { written = true; });
            Ticks(2);
            if (!written) {
                problem = "the screenshot " + path + " was not written";
                return false;
            }
            std::printf("smoke:   saved %s\n", path.c_str());
            return true;
        }
        if (cmd == "until" && w.size() > 1) {
            // Repeats a combat or weapon step every frame until it comes true.
            const std::vector<std::string> rest(w.begin() + 1, w.end());
            if (WaitFor([&] {
                    std::optional<bool> done = CombatStep(rest, Resolve, problem);
                    if (!done) done = WeaponStep(rest, Resolve, problem);
                    return done && *done;
                }))
                return true;
            return false;
        }
        if (std::optional<bool> done = CombatStep(w, Resolve, problem)) return *done;
        if (std::optional<bool> done = TargetingStep(w, Resolve, problem)) return *done;
        if (std::optional<bool> done = CameraStep(w, Resolve, [this](int n) { Ticks(n); }, problem)) return *done;
        if (std::optional<bool> done = WeaponStep(w, Resolve, problem)) return *done;
        if (std::optional<bool> done = SensingStep(w, Resolve, [this] { Tick(); }, problem)) return *done;
        if (std::optional<bool> done = PlayerStep(w, Resolve, problem)) return *done;
        if (std::optional<bool> done = NpcStep(w, Resolve, [this] { Tick(); }, problem)) return *done;
        if (std::optional<bool> done = CombatNpcStep(w, Resolve, [this] { Tick(); }, problem)) return *done;
        if (std::optional<bool> done = NpcCombatStep(w, Resolve, [this] { Tick(); }, problem)) return *done;
        if (std::optional<bool> done = NpcPartsStep(w, Resolve, [this] { Tick(); }, problem)) return *done;
        if (std::optional<bool> done = PedestrianStep(w, Resolve, [this] { Tick(); }, problem)) return *done;
        if (std::optional<bool> done = DemoStep(w, Resolve, [this](int n) { Ticks(n); }, problem)) return *done;
        if (std::optional<bool> done = RagdollStep(w, Resolve, [this] { Tick(); }, problem)) return *done;
        if (std::optional<bool> done = DeathStep(w, Resolve, problem)) return *done;
        if (std::optional<bool> done = ClimbStep(w, Resolve, [this] { Tick(); }, problem)) return *done;
        if (std::optional<bool> done = ComboStep(w, Resolve, problem)) return *done;
        if (std::optional<bool> done = RopeStep(w, Resolve, [this] { Tick(); }, problem)) return *done;
        if (std::optional<bool> done = RobotStep(w, Resolve, [this] { Tick(); }, problem)) return *done;
        if (std::optional<bool> done = PickupStep(w, Resolve, [this] { Tick(); }, problem)) return *done;
        if (std::optional<bool> done = SectorStep(w, Resolve, [this] { Tick(); }, problem)) return *done;
        problem = "unknown step";
        return false;
    }

    static bool ExpectInput(const std::vector<std::string>& w, std::string& problem) {
        using namespace DunorGame::InputSystem;
        const engine::TypeInfo* type = engine::TypeRegistry::Of<InputType>();
        long long value = 0;
        if (!type || !type->EnumValue(w[1], value)) {
            problem = "unknown input type " + w[1];
            return false;
        }
        if (!InputManager::HasInstance()) {
            problem = "the scene has no input manager";
            return false;
        }
        const Input& slot = InputManager::Instance()->GetInput(static_cast<InputType>(value));
        if (w[2] == "invalid") {
            if (!slot.Valid) return true;
            problem = "the slot was written";
            return false;
        }
        if (!slot.Valid) {
            problem = "the slot was not written";
            return false;
        }
        if (w[2] == "true" || w[2] == "false") {
            if (slot.As<bool>(w[2] != "true") == (w[2] == "true")) return true;
            problem = "the slot holds the other value";
            return false;
        }
        if (w.size() < 4) {
            problem = "a vector needs X and Y";
            return false;
        }
        const engine::Vector2 want(static_cast<float>(std::atof(w[2].c_str())),
                                   static_cast<float>(std::atof(w[3].c_str())));
        const engine::Vector2 got = slot.As<engine::Vector2>({1e9f, 1e9f});
        std::printf("smoke:   %s = (%.3f, %.3f)\n", w[1].c_str(), got.x, got.y);
        if (std::fabs(got.x - want.x) <= 0.05f && std::fabs(got.y - want.y) <= 0.05f) return true;
        problem = "the slot holds (" + std::to_string(got.x) + ", " + std::to_string(got.y) + ")";
        return false;
    }

    engine::Runtime& runtime_;
    const Args& args_;
    int frames_ = 0;
    engine::Vector2 pointer_;
};

bool ReadScript(const std::string& nameOrFile, std::string& out) {
    if (nameOrFile == "menu-to-win") {
        out = kMenuToWin;
        return true;
    }
    std::optional<std::string> text = engine::ReadWholeFile(nameOrFile);
    if (!text) return false;
    out = std::move(*text);
    return true;
}

}  // namespace

bool RunSmokeIfAsked(int argc, char** argv, int& exitCode) {
    Args args;
    bool asked = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--smoke") {
            asked = true;
            args.script = value();
        } else if (a == "--data-dir") {
            args.dataDir = value();
        } else if (a == "--shots") {
            args.shotsDir = value();
        } else if (a == "--window") {
            args.window = true;
        } else if (a == "--seed") {
            args.seed = value();
        } else if (a == "--scene") {
            args.scene = value();
        }
    }
    if (!asked) return false;
    // The same seed gives the same run, as the game's own command line does.
    if (!args.seed.empty()) {
        std::string error;
        std::optional<Options> seeded = ParseCommandLine({"--seed", args.seed}, error);
        if (!seeded) {
            std::fprintf(stderr, "dunor: %s\n", error.c_str());
            exitCode = 2;
            return true;
        }
        engine::Random::InitState(*seeded->seed);
    }

    std::string script;
    if (args.script.empty() || !ReadScript(args.script, script)) {
        std::fprintf(stderr, "dunor: --smoke needs \"menu-to-win\" or a readable script file\n");
        exitCode = 2;
        return true;
    }
    const std::string data = UseDataFolder(args.dataDir);
    if (args.shotsDir.empty()) args.shotsDir = data;
    std::error_code ec;
    std::filesystem::create_directories(args.shotsDir, ec);

    RegisterAllTypes();
    engine::TypeRegistry::Instance().Freeze();
    ApplyProjectSettings();
    if (!args.scene.empty() && !engine::ProjectSettings::FindScene(args.scene)) {
        std::fprintf(stderr, "dunor: --scene: no scene \"%s\" in the project's scene list\n",
                     args.scene.c_str());
        exitCode = 2;
        return true;
    }

    bool passed = false;
    {
        engine::Runtime runtime;
        BootOptions boot;
        boot.headless = !args.window || NoDisplay();
        InstallModules(runtime, boot);
        std::printf("smoke: %s, %dx%d\n", engine::Window::IsHeadless() ? "headless" : "window",
                    engine::Screen::Width(), engine::Screen::Height());
        const engine::SceneEntry* first = engine::ProjectSettings::FirstScene();
        if (first && engine::SceneManager::LoadImmediately(first->name)) {
            std::printf("smoke: first scene %s\n", first->name.c_str());
            if (!args.scene.empty() && args.scene != first->name &&
                !engine::SceneManager::LoadImmediately(args.scene)) {
                std::printf("smoke: the scene %s could not be loaded\n", args.scene.c_str());
            } else {
                if (!args.scene.empty()) std::printf("smoke: scene %s\n", args.scene.c_str());
                Runner runner(runtime, args);
                passed = runner.Run(script);
            }
        } else {
            std::printf("smoke: the first scene could not be loaded\n");
        }
        runtime.Shutdown();
    }
    exitCode = passed ? 0 : 1;
    return true;
}

}  // namespace app
