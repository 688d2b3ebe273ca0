/*
 * Replaces the running scene with one from the project's scene list, through a first-in, first-out
 * queue of requests. LoadScene and LoadSceneAsync look up the entry and queue it; AfterDestruction
 * later drains the queue and passes the parsed documents to Impl::Perform, which swaps the scenes.
 * An asynchronous request has its file read and parsed on another thread from the moment it is
 * made, while a plain one is read when its turn comes. LoadImmediately bypasses the queue and
 * swaps inside the call.
 */
#include "engine/data/SceneManager.h"

#include <chrono>
#include <deque>
#include <future>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/data/ContentContext.h"
#include "engine/data/ContentLoader.h"
#include "engine/data/ProjectSettings.h"

namespace engine {

namespace {

// Not owned: the runtime holds the module. Set by the constructor and cleared by the destructor,
// it is how the static functions find the queue.
SceneManager* g_instance = nullptr;

// An empty doc means failure, with the reason in error.
struct Parsed {
    std::optional<Json> doc;
    std::string error;
};

// Touches neither the runtime nor the object table: runs on the loading thread.
Parsed ReadAndParse(const std::string& fullPath, const std::string& file) {
    Parsed p;
    std::optional<std::string> text = ReadWholeFile(fullPath);
    if (!text) {
        p.error = "cannot read the scene file";
        return p;
    }
    p.doc = ParseContentJson(*text, file, &p.error);
    // Valid JSON of another kind, such as a top-level array, becomes a failure here, so that
    // BuildScene is handed an object.
    if (p.doc && !p.doc->is_object()) {
        p.doc.reset();
        p.error = "a scene is a JSON object with \"objects\"";
    }
    return p;
}

// Logs and returns null for an unknown scene; Request accepts that null, so callers pass the
// result straight on.
const SceneEntry* Listed(std::string_view name) {
    const SceneEntry* e = ProjectSettings::FindScene(name);
    if (!e) Log::Error("scene \"" + std::string(name) + "\" is not in the scene list");
    return e;
}

const SceneEntry* Listed(int buildIndex) {
    const SceneEntry* e = ProjectSettings::FindScene(buildIndex);
    if (!e) Log::Error("no scene with build index " + std::to_string(buildIndex) + " in the scene list");
    return e;
}

SceneManager* Require() {
    if (!g_instance) Log::Error("no scene manager is installed");
    return g_instance;
}

}  // namespace

Event<Scene*> SceneManager::sceneLoaded;

struct SceneManager::Impl {
    // An empty op marks a plain load, for which parse is not valid and must not be waited on.
    struct Pending {
        SceneEntry entry;
        std::string file;
        std::shared_ptr<AsyncOperation> op;
        std::future<Parsed> parse;
        int frame = 0;
    };
    // A future from std::async blocks in its destructor until its thread ends, so destroying the
    // queue waits for parses still running.
    std::deque<Pending> queue;

    // Checks the document before touching the runtime, which is what keeps the old scene alive
    // after a failed read.
    static bool Perform(const SceneEntry& entry, const std::string& file, Parsed parsed) {
        if (!parsed.doc) {
            Log::Error(file + ": " + parsed.error + "; scene \"" + entry.name + "\" not loaded");
            return false;
        }
        Runtime& rt = Runtime::Get();
        for (Scene* s : rt.LiveScenes())
            if (s->Kind() == SceneKind::Normal) rt.UnloadScene(s);
        Scene* scene = rt.CreateScene(entry.name, entry.buildIndex);
        // Stamped before the build, so that code run while the objects are created already sees
        // the new load time.
        rt.TimeData().levelLoadTime = rt.TimeData().gameTime;
        ContentLoader::BuildScene(*parsed.doc, file, *scene);
        rt.SetActiveScene(scene);
        Log::Info("scene \"" + entry.name + "\" loaded: " + std::to_string(scene->RootCount()) +
                  " root objects");
        sceneLoaded.Invoke(scene);
        return true;
    }
};

SceneManager::SceneManager() : impl_(std::make_unique<Impl>()) {
    g_instance = this;
}

SceneManager::~SceneManager() {
    // If a newer manager has registered itself meanwhile, its pointer must survive this
    // destructor.
    if (g_instance == this) g_instance = nullptr;
    // Listeners belong to this run; the next runtime starts with none.
    sceneLoaded.Clear();
}

SceneManager& SceneManager::Install(Runtime& runtime) {
    if (auto* existing = runtime.GetModule<SceneManager>()) return *existing;
    ContentLoader::RegisterLoaders();
    return *static_cast<SceneManager*>(runtime.AddModule(std::make_unique<SceneManager>(), kOrder));
}

SceneManager* SceneManager::Instance() {
    return g_instance;
}

std::shared_ptr<AsyncOperation> SceneManager::Request(const SceneEntry* entry, bool async) {
    if (!entry) return nullptr;
    Impl::Pending p;
    // Copied, so that the queued request does not depend on the list entry staying in place.
    p.entry = *entry;
    p.file = ProjectSettings::ScenePath(*entry);
    p.frame = Runtime::Get().TimeData().frameCount;
    if (async) {
        p.op = std::make_shared<AsyncOperation>();
        // The explicit async policy matters: a deferred future would never report ready to the
        // wait_for in AfterDestruction, and the queue would stall.
        p.parse = std::async(std::launch::async, ReadAndParse, Assets::FullPath(p.file), p.file);
    }
    // Taken before the move below, which empties p.op.
    std::shared_ptr<AsyncOperation> op = p.op;
    impl_->queue.push_back(std::move(p));
    return op;
}

void SceneManager::LoadScene(std::string_view name) {
    if (SceneManager* m = Require()) m->Request(Listed(name), false);
}

void SceneManager::LoadScene(int buildIndex) {
    if (SceneManager* m = Require()) m->Request(Listed(buildIndex), false);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    SceneManager* m = Require();
    return m ? m->Request(Listed(name), true) : nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    SceneManager* m = Require();
    return m ? m->Request(Listed(buildIndex), true) : nullptr;
}

// Works without an installed manager, as Perform is static and needs just the runtime. Requests
// already queued are left alone and still run later, replacing this scene.
bool SceneManager::LoadImmediately(std::string_view name) {
    const SceneEntry* entry = Listed(name);
    if (!entry) return false;
    const std::string file = ProjectSettings::ScenePath(*entry);
    return Impl::Perform(*entry, file, ReadAndParse(Assets::FullPath(file), file));
}

// Handles as many requests as are ready, so two plain loads in one frame both run and the later
// scene remains. An unfinished asynchronous load at the front also holds back those behind it. A
// plain load requested by a sceneLoaded listener joins the queue and is handled in the same loop.
void SceneManager::AfterDestruction() {
    const int frame = Runtime::Get().TimeData().frameCount;
    while (!impl_->queue.empty()) {
        Impl::Pending& front = impl_->queue.front();
        if (front.op) {
            // The old scene runs at least the frame after the request, as a real load takes time.
            const bool tooEarly = front.frame >= frame;
            // A request from frame 10 is too early at the end of frame 10: it can reach 0.9 there,
            // but the swap comes at the end of frame 11 at the soonest.
            if (waitForLoads_ && !tooEarly) front.parse.wait();
            if (front.parse.wait_for(std::chrono::seconds(0)) != std::future_status::ready) break;
            front.op->progress_ = 0.9f;
            if (tooEarly) break;
        }
        // Off the queue before anything can fail, so that a failed load never blocks the next.
        Impl::Pending done = std::move(front);
        // This ends the life of the element behind front; use done from here on.
        impl_->queue.pop_front();
        Parsed parsed;
        // get() rethrows whatever the loading thread threw, and the catch turns it into an
        // ordinary failed load.
        try {
            parsed = done.op ? done.parse.get() : ReadAndParse(Assets::FullPath(done.file), done.file);
        } catch (const std::exception& e) {
            parsed.doc.reset();
            parsed.error = e.what();
        }
        const bool ok = Impl::Perform(done.entry, done.file, std::move(parsed));
        // Filled in after Perform, so sceneLoaded listeners still see the operation as not done. A
        // failed load also ends at progress 1; Failed tells the two apart.
        if (done.op) {
            done.op->progress_ = 1;
            done.op->done_ = true;
            done.op->failed_ = !ok;
        }
    }
}

Scene* SceneManager::GetActiveScene() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->ActiveScene() : nullptr;
}

std::string SceneManager::ActiveSceneName() {
    Scene* s = GetActiveScene();
    return s ? s->Name() : std::string();
}

// Gives -1 when there is no runtime or no active scene.
int SceneManager::ActiveSceneBuildIndex() {
    Scene* s = GetActiveScene();
    return s ? s->BuildIndex() : -1;
}

}  // namespace engine
