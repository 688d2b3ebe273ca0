/*
 * Turns a list of streets into a graph of walkable points and hands it to the traffic manager.
 * Awake reads the text and calls Build, which derives two sidewalk lines from each street, adds
 * stops near the city's edge, then goes along every line creating or reusing points and linking
 * neighbours. The points belong to points_, while the links and the traffic manager get raw
 * pointers, so running Build again leaves those pointers invalid.
 */
#include "game/npc/sidewalks/CitySidewalks.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/data/Resources.h"
#include "game/traffic/lanes/TrafficManager.h"

namespace DunorGame::Enemy {

using engine::Vector3;
using Traffic::RoadPoint;

namespace {

// Centimetres, so that the two lines through a corner find the same point.
std::pair<long, long> Key(float x, float z) {
    // Rounding absorbs float noise: 12.004 and 11.996 both become 1200.
    return {std::lround(x * 100), std::lround(z * 100)};
}

void Link(RoadPoint* a, RoadPoint* b) {
    // Each end lists the other, so the link can be followed both ways.
    a->RoadLinks.push_back({b, 0});
    b->RoadLinks.push_back({a, 0});
}

std::vector<float> Sorted(std::vector<float> v) {
    std::sort(v.begin(), v.end());
    // std::unique only compares neighbours, so the sort has to come first. 10, 10.005 and 10.5
    // come out as 10 and 10.5.
    v.erase(std::unique(v.begin(), v.end(), [](float a, float b) { return std::fabs(a - b) < 0.01f; }),
            v.end());
    return v;
}

}  // namespace

void CitySidewalks::Awake() {
    const std::optional<std::string> text = engine::DataFolder::App().ReadText(StreetsFile);
    if (!text) {
        engine::Log::Error("No streets in " + StreetsFile + ": pedestrians stand where they are", this);
        return;
    }
    // Build has already logged the reason for a failure.
    if (!Build(*text)) return;
    if (!Traffic::TrafficManager::HasInstance()) {
        engine::Log::Warning("No traffic manager: the sidewalks are not walked", this);
        return;
    }
    std::vector<RoadPoint*> all;
    for (const auto& p : points_) all.push_back(p.get());
    Traffic::TrafficManager::Instance().AddPoints(all);
    engine::Log::Info("Sidewalk points: " + std::to_string(all.size()), this);
}

bool CitySidewalks::Build(const std::string& streetsJson) {
    points_.clear();
    std::vector<float> xs, zs;  // sidewalk centre lines running north-south (x) and east-west (z)
    float half = 0, curb = 0, cx = 0, cz = 0;
    // The bounds start inside out, so without a lake the test in pointAt never matches.
    Vector3 lakeMin{1e9f, 0, 1e9f}, lakeMax{-1e9f, 0, -1e9f};
    try {
        const nlohmann::json j = nlohmann::json::parse(streetsJson);
        half = j.at("gridHalfSize").get<float>();
        curb = j.value("curbHeight", 0.0f);
        cx = j.at("gridCenter").at(0).get<float>();
        cz = j.at("gridCenter").at(2).get<float>();
        if (auto lake = j.find("lake"); lake != j.end()) {
            lakeMin = {lake->at("min").at(0).get<float>(), 0, lake->at("min").at(2).get<float>()};
            lakeMax = {lake->at("max").at(0).get<float>(), 0, lake->at("max").at(2).get<float>()};
        }
        for (const nlohmann::json& s : j.at("streets")) {
            // From the street's centre to the middle of its sidewalk: a road 10 wide with
            // sidewalks of 4 gives 5 + 2 = 7, so a street at x = 100 has lines at 93 and 107.
            const float offset = s.at("roadWidth").get<float>() / 2 + s.at("sidewalkWidth").get<float>() / 2;
            // A street along z keeps its x, so the start's x places it; any other axis value
            // counts as east-west and uses z.
            const bool northSouth = s.at("axis").get<std::string>() == "z";
            const float at = northSouth ? s.at("start").at(0).get<float>() : s.at("start").at(2).get<float>();
            (northSouth ? xs : zs).push_back(at - offset);
            (northSouth ? xs : zs).push_back(at + offset);
        }
    } catch (const std::exception& e) {
        engine::Log::Error(StreetsFile + ": " + e.what(), this);
        return false;
    }
    // The lines run on to a metre inside the city's edge.
    std::vector<float> xStops = xs, zStops = zs;
    // The edges are added to the stops only, so they end the lines without becoming sidewalks
    // themselves. A half size of 200 around 0 gives -199 and 199.
    for (float edge : {-half + 1, half - 1}) {
        xStops.push_back(cx + edge);
        zStops.push_back(cz + edge);
    }
    xs = Sorted(xs), zs = Sorted(zs), xStops = Sorted(xStops), zStops = Sorted(zStops);

    std::map<std::pair<long, long>, RoadPoint*> byPlace;
    auto pointAt = [&](float x, float z) -> RoadPoint* {
        if (x >= lakeMin.x && x <= lakeMax.x && z >= lakeMin.z && z <= lakeMax.z) return nullptr;
        // A crossing is reached once along each of its two lines; the second visit finds the first
        // one's point, which is what joins the lines into one graph.
        auto [it, fresh] = byPlace.try_emplace(Key(x, z), nullptr);
        if (fresh) {
            // Growing the vector moves the owning pointers, not the points, so the addresses in
            // byPlace and in the links stay good.
            points_.push_back(std::make_unique<RoadPoint>());
            points_.back()->Point = {x, curb, z};
            points_.back()->LineCount = LineCount;
            it->second = points_.back().get();
        }
        return it->second;
    };
    auto walk = [&](const std::vector<float>& stops, auto place) {
        RoadPoint* previous = nullptr;
        for (float s : stops) {
            RoadPoint* p = place(s);
            if (p && previous) Link(previous, p);
            // A stop in the lake sets this to null, so the next point is not linked back across
            // the water.
            previous = p;
        }
    };
    for (float x : xs) walk(zStops, [&](float z) { return pointAt(x, z); });
    for (float z : zs) walk(xStops, [&](float x) { return pointAt(x, z); });
    return true;
}

void CitySidewalks::Register(engine::TypeRegistry& r) {
    r.Type<CitySidewalks>("DunorGame.Enemy.CitySidewalks")
        .Base<engine::Behaviour>()
        .Field("StreetsFile", &CitySidewalks::StreetsFile)
        .Field("LineCount", &CitySidewalks::LineCount)
        .ExecutionOrder(-70);
}

}  // namespace DunorGame::Enemy
