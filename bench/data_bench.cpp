// Instantiating a 50-object template against building the same objects in code, a flush of 1,000
// preference keys against the bare SQLite transaction writing the same rows, and reading content whose
// keys follow a deep member against the JSON library's unordered reader building the same document. The
// "ratio" counter is the measured cost over its baseline, both taken in the same iteration.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/data/ContentLoader.h"
#include "engine/data/DataTypes.h"
#include "engine/data/JsonReader.h"
#include "engine/data/PreferenceStore.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Each benchmark here times the engine's way of doing a job and then a baseline doing the same
// job, back to back in one iteration, and sums both so that a ratio of totals can be reported.
// Only the engine's span goes to SetIterationTime, so the headline time leaves the baseline out.
// The template benchmark writes JSON to a temporary directory and loads it through the asset root,
// so its types must be registered and the root switched before loading. The other two compare a
// preference store with a second SQLite file, and two JSON parsers on one string.
class Part : public Behaviour {
  public:
    float speed = 1;
    int count = 0;
    std::string label;
    Ref<GameObject> owner;
};

constexpr int kGroups = 7;
constexpr int kPerGroup = 6;  // 1 root + 7 groups + 42 leaves = 50 objects

// Returns an empty path if the directory can't be made. On success mkdtemp has overwritten the X's
// inside pattern itself, which is why a writable string is passed and then returned.
fs::path TempDir(const char* tag) {
    std::string pattern =
        (fs::temp_directory_path() / (std::string("dunor-bench-") + tag + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// Must describe the same tree as BuildInCode, or the ratio compares different work: names,
// nesting, component count and field values are kept in step by hand.
std::string TemplateText() {
    // The index sets both numbers, so part(3) writes speed 3 and count 6, as the add lambda in
    // BuildInCode does.
    auto part = [](int i) {
        return R"({"$type": "Bench.Part", "speed": )" + std::to_string(i) + R"(, "count": )" +
               std::to_string(i * 2) + R"(, "label": "part", "owner": ".")" + "}";
    };
    std::string s = R"({"name": "Block", "components": [)" + part(0) + R"(], "children": [)";
    for (int g = 0; g < kGroups; ++g) {
        // The comma goes before each group except the first, which keeps the array valid JSON
        // without a trailing comma.
        s += (g ? "," : "") + std::string(R"({"name": "G)") + std::to_string(g) + R"(", "components": [)" +
             part(g) + R"(], "children": [)";
        for (int k = 0; k < kPerGroup; ++k)
            s += (k ? "," : "") + std::string(R"({"name": "L)") + std::to_string(k) +
                 R"(", "components": [)" + part(k) + "]}";
        // Closes the group's children array and then the group; the leaves have already closed
        // themselves.
        s += "]}";
    }
    return s + "]}";
}

GameObject* BuildInCode() {
    auto add = [](GameObject* go, int i, GameObject* root) {
        Part* p = go->AddComponent<Part>();
        p->speed = static_cast<float>(i);
        p->count = i * 2;
        p->label = "part";
        p->owner = root;
    };
    Runtime& rt = Runtime::Get();
    // The batch stays open until the whole tree exists with its components and fields filled in,
    // so EndCreationBatch must come after the last add.
    rt.BeginCreationBatch();
    GameObject* root = GameObject::Create("Block");
    add(root, 0, root);
    for (int g = 0; g < kGroups; ++g) {
        GameObject* group = rt.NewObject("G" + std::to_string(g), nullptr, root->GetTransform(), nullptr);
        add(group, g, root);
        for (int k = 0; k < kPerGroup; ++k)
            add(rt.NewObject("L" + std::to_string(k), nullptr, group->GetTransform(), nullptr), k, root);
    }
    rt.EndCreationBatch();
    return root;
}

double Ns(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double, std::nano>(b - a).count();
}

void BM_InstantiateTemplateOf50(benchmark::State& state) {
    RegisterDataTypes();
    // These field names are the keys TemplateText writes, so renaming one means changing the
    // other. Registration comes before LoadTemplate, which has to resolve "Bench.Part".
    TypeRegistry::Instance()
        .Type<Part>("Bench.Part")
        .Base<Behaviour>()
        .Field("speed", &Part::speed)
        .Field("count", &Part::count)
        .Field("label", &Part::label)
        .Field("owner", &Part::owner);
    const fs::path dir = TempDir("tpl");
    fs::create_directories(dir / "templates");
    std::ofstream(dir / "templates" / "Block.json") << TemplateText();
    // Kept so that the process-wide asset root can be put back for whatever runs next.
    const std::string oldRoot = Assets::Root();
    Assets::SetRoot(dir.string());
    {
        // Lives in an inner scope so that the runtime is gone before the asset cache is cleared
        // and the directory deleted.
        Runtime runtime;
        GameObject* tpl = ContentLoader::LoadTemplate("templates/Block.json");
        if (!tpl) {
            state.SkipWithError("template did not load");
        } else {
            double instantiateNs = 0, codeNs = 0;
            for (auto _ : state) {
                auto t0 = std::chrono::steady_clock::now();
                GameObject* copy = Instantiate(tpl);
                // One reading ends the copy and starts the hand-built tree, so no time falls
                // between the two spans.
                auto t1 = std::chrono::steady_clock::now();
                GameObject* built = BuildInCode();
                auto t2 = std::chrono::steady_clock::now();
                benchmark::DoNotOptimize(copy);
                benchmark::DoNotOptimize(built);
                state.PauseTiming();
                // Both trees are destroyed and ticked after t2, so neither measured span pays for
                // the cleanup.
                Destroy(copy);
                Destroy(built);
                runtime.Tick(0.02);
                state.ResumeTiming();
                instantiateNs += Ns(t0, t1);
                codeNs += Ns(t1, t2);
                state.SetIterationTime(Ns(t0, t1) * 1e-9);
            }
            // A ratio of sums, so long iterations weigh more than in a mean of per-iteration
            // ratios. The guard gives 0 if nothing was timed.
            state.counters["ratio"] = codeNs > 0 ? instantiateNs / codeNs : 0;
            // Mean microseconds per build: 1,000,000 ns over 100 iterations gives 10.
            state.counters["code_us"] = codeNs / 1000.0 / static_cast<double>(state.iterations());
        }
    }
    // Clears what was loaded from the temporary directory before the old root returns and the
    // files go.
    Assets::ClearCache();
    Assets::SetRoot(oldRoot);
    fs::remove_all(dir);
}
BENCHMARK(BM_InstantiateTemplateOf50)->UseManualTime()->Unit(benchmark::kMicrosecond);

constexpr int kKeys = 1000;

std::string Key(int i) {
    return "v1_3_Key" + std::to_string(i);
}
// Adding the round changes every value each time: key 5 holds 6 in round 1 and 7 in round 2, so no
// flush rewrites what is already there.
std::string Val(int i, int round) {
    return R"({"$content":)" + std::to_string(i + round) + R"(,"$type":"System.Int32"})";
}

// The same rows written by hand in one transaction with one prepared statement.
double BareSqliteFlush(sqlite3* db, const std::vector<std::pair<std::string, std::string>>& rows) {
    // The clock starts before BEGIN and stops after COMMIT, so preparing and finalizing the
    // statement count towards the baseline.
    auto t0 = std::chrono::steady_clock::now();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    // From the second round on the keys already exist, and OR REPLACE overwrites those rows where
    // a plain INSERT would fail on the primary key.
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, 2, ?2)", -1, &stmt,
                       nullptr);
    for (const auto& [k, v] : rows) {
        // SQLITE_STATIC makes SQLite read the string in place without copying, so rows must stay
        // unchanged until the step is done.
        sqlite3_bind_text(stmt, 1, k.c_str(), static_cast<int>(k.size()), SQLITE_STATIC);
        sqlite3_bind_text(stmt, 2, v.c_str(), static_cast<int>(v.size()), SQLITE_STATIC);
        sqlite3_step(stmt);
        // A stepped statement must be reset before it can be bound again for the next row.
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return Ns(t0, std::chrono::steady_clock::now());
}

void BM_PreferenceFlushOf1000Keys(benchmark::State& state) {
    const fs::path dir = TempDir("prefs");
    PreferenceStore store((dir / "prefs.sqlite").string());
    sqlite3* db = nullptr;
    sqlite3_open((dir / "bare.sqlite").c_str(), &db);
    // The store's own journal settings, so that the baseline differs only by the store's work.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_exec(
        db, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
        nullptr, nullptr, nullptr);
    std::vector<std::pair<std::string, std::string>> rows(kKeys);
    double storeNs = 0, bareNs = 0;
    int round = 0;
    for (auto _ : state) {
        ++round;
        state.PauseTiming();
        for (int i = 0; i < kKeys; ++i) {
            rows[static_cast<size_t>(i)] = {Key(i), Val(i, round)};
            // Filling the store happens before t0; only Save is measured. The same strings stay in
            // rows for the baseline to write.
            store.SetString(rows[static_cast<size_t>(i)].first, rows[static_cast<size_t>(i)].second);
        }
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        store.Save();
        auto t1 = std::chrono::steady_clock::now();
        bareNs += BareSqliteFlush(db, rows);
        storeNs += Ns(t0, t1);
        state.SetIterationTime(Ns(t0, t1) * 1e-9);
    }
    state.counters["ratio"] = bareNs > 0 ? storeNs / bareNs : 0;
    state.counters["bare_us"] = bareNs / 1000.0 / static_cast<double>(state.iterations());
    sqlite3_close(db);
    fs::remove_all(dir);
}
BENCHMARK(BM_PreferenceFlushOf1000Keys)->UseManualTime()->Unit(benchmark::kMillisecond);

// Linear in the text: the ratio stays flat from 250 to 4,000 levels.
void BM_ReadDeepMemberThenKeys(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    std::string text;
    // Opens depth nested objects, each the "a" member of the one around it. At depth 2 the
    // finished text is {"a":{"a":0,"b":1,"c":2,"d":3},"b":1,"c":2,"d":3}.
    for (int i = 0; i < depth; ++i) text += R"({"a":)";
    text += "0";
    // Every level gets three more keys after its deep member closes, so a reader that rescanned
    // that member for each later key would slow down quadratically.
    for (int i = 0; i < depth; ++i) text += R"(,"b":1,"c":2,"d":3})";
    double readNs = 0, baseNs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        // The second argument is one more than the number of nested objects, so it grows with the
        // input: 4,001 for 4,000 levels.
        std::optional<Json> mine = ReadJson(text, depth + 1);
        auto t1 = std::chrono::steady_clock::now();
        nlohmann::json base = nlohmann::json::parse(text);
        auto t2 = std::chrono::steady_clock::now();
        // Both documents are freed at the end of the loop body, after t2, so destroying deep trees
        // is in neither span.
        benchmark::DoNotOptimize(mine);
        benchmark::DoNotOptimize(base);
        readNs += Ns(t0, t1);
        baseNs += Ns(t1, t2);
        state.SetIterationTime(Ns(t0, t1) * 1e-9);
    }
    state.counters["ratio"] = baseNs > 0 ? readNs / baseNs : 0;
    state.counters["base_us"] = baseNs / 1000.0 / static_cast<double>(state.iterations());
}
// Each Arg becomes state.range(0), giving one run per depth whose ratios can be compared.
BENCHMARK(BM_ReadDeepMemberThenKeys)->Arg(250)->Arg(4000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
