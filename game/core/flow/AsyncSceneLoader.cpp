/*
 * Loads a scene through a coroutine while the immediate GUI draws how far it has got. LoadScene
 * copies the sprites into textures, starts the spinner's timer and launches the routine; the
 * routine writes progress_, the timer writes angle_, and OnGUI reads both for as long as loading_
 * is set. The copies belong to the loader, which destroys them before making new ones and when it
 * is destroyed itself.
 */
#include "game/core/flow/AsyncSceneLoader.h"

#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/data/Device.h"
#include "engine/data/SceneManager.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Gui.h"

namespace DunorGame::GlobalComponent {

using engine::Rect;

namespace {

// A stand-alone copy of the sprite's pixels; null without a sprite or its texture.
engine::Texture2D* CopySprite(const engine::Sprite* sprite) {
    if (!sprite || !sprite->GetTexture()) return nullptr;
    const int w = static_cast<int>(sprite->GetRect().width);
    const int h = static_cast<int>(sprite->GetRect().height);
    const int x = static_cast<int>(sprite->TextureRect().x);
    const int y = static_cast<int>(sprite->TextureRect().y);
    if (w <= 0 || h <= 0) return nullptr;
    // DrawTexture is given a whole texture, so a sprite from an atlas needs its region cut out
    // first.
    engine::Texture2D* t = engine::Texture2D::Create(w, h);
    t->SetPixels(sprite->GetTexture()->GetPixels(x, y, w, h));
    t->Apply();
    return t;
}

}  // namespace

AsyncSceneLoader::Layout AsyncSceneLoader::ComputeLayout(int width, int height, float progress) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    Layout l;
    l.back = Rect(0.1f * w, 0.8f * h, 0.8f * w, 0.05f * h);
    // For 1000 x 500 at progress 0.5 the clip is 400 wide from x = 100, and the bar inside it
    // stays 800 wide. The fill is therefore cut off at half, not squeezed. The bar's x is 0
    // because it counts from the clip's left edge.
    l.fillClip = Rect(0.1f * w, 0, progress * 0.8f * w, h);
    l.bar = Rect(0, 0.8f * h, 0.8f * w, 0.05f * h);
    const int side = width / 10;
    l.spinner = Rect(static_cast<float>(width / 2 - width / 20), static_cast<float>(height / 6),
                     static_cast<float>(side), static_cast<float>(side));
    l.spinnerPivot = engine::Vector2(l.spinner.x + l.spinner.width / 2, l.spinner.y + l.spinner.height / 2);
    return l;
}

engine::Texture2D* AsyncSceneLoader::SpinnerTexture() const {
    return spinner_.Get();
}
engine::Texture2D* AsyncSceneLoader::BackTexture() const {
    return back_.Get();
}
engine::Texture2D* AsyncSceneLoader::BarTexture() const {
    return bar_.Get();
}

void AsyncSceneLoader::LoadScene(const std::string& scene) {
    // Set before the start delay, so the background and spinner show at once, with an empty bar.
    loading_ = true;
    ReleaseTextures();
    spinner_ = CopySprite(Spinner.Get());
    back_ = CopySprite(Back.Get());
    bar_ = CopySprite(Bar.Get());
    InvokeRepeating("Inscreace", kStartDelay, kSpinPeriod);
    StartRoutine(LoadRoutine(scene));
}

void AsyncSceneLoader::Inscreace() {
    // Five degrees every 0.1 s makes a full turn in 7.2 s.
    angle_ += kSpinStep;
}

// The name is taken by value because the coroutine uses it after its first wait, when the caller's
// string may be gone.
engine::Routine AsyncSceneLoader::LoadRoutine(std::string scene) {
    co_await engine::WaitForSeconds{kStartDelay};
    std::shared_ptr<engine::AsyncOperation> op = engine::SceneManager::LoadSceneAsync(scene);
    // An unknown scene has been reported by the scene manager; nothing is coming.
    if (!op) {
        loading_ = false;
        co_return;
    }
    while (!op->IsDone()) {
        // Refreshed once a frame, which gives OnGUI its value without touching the operation.
        progress_ = op->Progress();
        co_await engine::NextFrame{};
    }
    loading_ = false;
}

void AsyncSceneLoader::OnGUI() {
    if (!loading_) return;
    const int w = engine::Screen::Width();
    const int h = engine::Screen::Height();
    const Layout l = ComputeLayout(w, h, progress_);
    engine::GUI::BeginGroup(Rect(0, 0, static_cast<float>(w), static_cast<float>(h)));
    // Drawn outside the clip group so that its full width shows behind the partial fill.
    if (back_) engine::GUI::DrawTexture(l.back, back_.Get());
    engine::GUI::BeginGroup(l.fillClip);
    if (bar_) engine::GUI::DrawTexture(l.bar, bar_.Get());
    engine::GUI::EndGroup();
    engine::GUI::EndGroup();
    if (spinner_) {
        // The rotation would also turn whatever is drawn later, so the matrix is put back
        // afterwards.
        const engine::Matrix4x4 saved = engine::GUI::GetMatrix();
        engine::GUI::RotateAroundPivot(angle_, l.spinnerPivot);
        engine::GUI::DrawTexture(l.spinner, spinner_.Get());
        engine::GUI::SetMatrix(saved);
    }
}

void AsyncSceneLoader::OnDestroy() {
    ReleaseTextures();
}

void AsyncSceneLoader::ReleaseTextures() {
    // With no current runtime nothing is destroyed and the references stay as they are.
    if (!engine::Runtime::Current()) return;
    for (engine::Ref<engine::Texture2D>* t : {&spinner_, &back_, &bar_}) {
        // Destroyed before the reset, which drops the only pointer kept here.
        if (t->Get()) engine::Destroy(t->Get());
        t->Reset();
    }
}

void AsyncSceneLoader::Register(engine::TypeRegistry& r) {
    r.Type<AsyncSceneLoader>("DunorGame.GlobalComponent.AsyncSceneLoader")
        .Base<engine::Behaviour>()
        .Field("Spinner", &AsyncSceneLoader::Spinner)
        .Field("Back", &AsyncSceneLoader::Back)
        .Field("Bar", &AsyncSceneLoader::Bar)
        .Method("Inscreace", &AsyncSceneLoader::Inscreace);
}

}  // namespace DunorGame::GlobalComponent
