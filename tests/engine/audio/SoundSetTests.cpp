/*
 * Checks the sound files found under the asset root's sounds folder, both as raw WAV data and as
 * loaded clips. The fixture walks the folder once per test and returns sorted relative paths; the
 * folder part of a path and its "_loop" ending then decide which length limit and seam check
 * apply. One test measures the contents of the files found, the other checks that required names
 * exist and that menu and radio tracks come in sufficient numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Asset.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The committed placeholder set written by tools/sounds/gen_sounds.py.
class SoundSetTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { RegisterAudioTypes(); }

    static fs::path Folder() { return fs::path(Assets::Root()) / "sounds"; }
    // Paths relative to assets/, sorted.
    static std::vector<std::string> Files() {
        std::vector<std::string> out;
        std::error_code ec;
        // Errors go into ec instead of being thrown and end the walk, so an absent folder gives an
        // empty list, which then fails the file count check. The extension match is
        // case-sensitive.
        for (fs::recursive_directory_iterator it(Folder(), ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file() && it->path().extension() == ".wav")
                out.push_back(fs::relative(it->path(), Assets::Root()).generic_string());
        // The name lookup uses a binary search, which needs this order.
        std::sort(out.begin(), out.end());
        return out;
    }
    // rfind with position 0 can match only at the start, so this is a prefix test. Music, radio
    // and ambient files may last 30 seconds, the rest 3.
    static bool IsLong(const std::string& path) {
        return path.rfind("sounds/music/", 0) == 0 || path.rfind("sounds/radio/", 0) == 0 ||
               path.rfind("sounds/ambient/", 0) == 0;
    }
    // Music and radio count as looping whatever their file name; elsewhere, ambient included, the
    // "_loop.wav" ending decides.
    static bool Loops(const std::string& path) {
        return path.find("_loop.wav") != std::string::npos || path.rfind("sounds/music/", 0) == 0 ||
               path.rfind("sounds/radio/", 0) == 0;
    }
};

TEST_F(SoundSetTest, EveryFileLoadsInTheHouseFormat) {
    const auto files = Files();
    ASSERT_GT(files.size(), 50u);
    LogCapture log;
    uintmax_t bytes = 0;
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        WavData wav;
        std::string error;
        // A file that cannot be read ends the whole test, while the format checks below let the
        // remaining files be examined too. The trace above adds the path to each failure.
        ASSERT_TRUE(WavFile::Read(Assets::FullPath(path), wav, error)) << error;
        EXPECT_EQ(wav.frequency, 22050);
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.bitsPerSample, 16);
        EXPECT_FALSE(wav.isFloat);

        AudioClip* clip = Assets::Load<AudioClip>(path);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->GetName(), fs::path(path).stem().string());
        EXPECT_LE(clip->Length(), IsLong(path) ? 30.0f : 3.0f);
        EXPECT_GT(clip->Length(), 0.02f);

        const auto& s = clip->Data();
        float peak = 0;
        for (float v : s) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.1f) << "audible";
        if (Loops(path)) {
            // The jump from the last sample back to the first may be no larger than the largest
            // jump between neighbours inside the clip. With a largest inner step of 0.05, ends at
            // 0.01 and -0.03 pass, since they differ by 0.04.
            float step = 0;
            for (size_t i = 1; i < s.size(); ++i) step = std::max(step, std::fabs(s[i] - s[i - 1]));
            EXPECT_LE(std::fabs(s.front() - s.back()), step) << "the loop seam clicks";
        }
        bytes += fs::file_size(Assets::FullPath(path));
    }
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    // The limit is 8 MiB, summed over file sizes on disk, headers included.
    EXPECT_LT(bytes, 8u << 20) << "the set is meant to stay small";
}

TEST_F(SoundSetTest, HoldsWhatTheGameAsksFor) {
    const auto files = Files();
    auto has = [&](const std::string& name) {
        return std::binary_search(files.begin(), files.end(), "sounds/" + name + ".wav");
    };
    const char* required[] = {
        "ui/click",
        "ui/button",
        "ui/toggle",
        "ui/error",
        "ui/panel_switch",
        "ui/quest_failed",
        "ui/win",
        "ui/lose",
        "weapons/shot_pistol",
        "weapons/shot_rifle",
        "weapons/shot_shotgun",
        "weapons/rpg_launch",
        "weapons/reload",
        "weapons/rope_shoot",
        "weapons/melee_swoosh_1",
        "weapons/melee_hit_punch",
        "impacts/explosion_small",
        "impacts/explosion_big",
        "impacts/impact_bullet_metal",
        "impacts/impact_bullet_body",
        "impacts/kick_human",
        "impacts/kick_car",
        "impacts/kick_object",
        "impacts/car_hit",
        "impacts/car_hit_human",
        "impacts/car_hit_car",
        "impacts/strong_car_hit",
        "character/footstep_1",
        "character/jump",
        "character/land_normal",
        "character/land_hard",
        "character/water_splash",
        "character/swim_splash_1",
        "character/breath_loop",
        "vehicles/car_idle_loop",
        "vehicles/car_rev_loop",
        "vehicles/bike_loop",
        "vehicles/moto_loop",
        "vehicles/heli_rotor_loop",
        "vehicles/tank_engine_loop",
        "vehicles/horn",
        "vehicles/siren_loop",
        "vehicles/gear_shift",
        "vehicles/brake_squeal_loop",
        "vehicles/mech_step",
        "vehicles/transformation",
        "ambient/city_loop",
        "ambient/park_loop",
        "ambient/water_loop",
        "ambient/traffic_loop",
        "pickups/pickup_money",
        "pickups/pickup_health",
        "pickups/pickup_ammo",
        "pickups/pickup_quest_item",
        "music/time_quest",
    };
    // EXPECT rather than ASSERT, so one run lists all the absent names.
    for (const char* name : required) EXPECT_TRUE(has(name)) << name;

    int menuTracks = 0;
    std::map<std::string, int> stations;
    for (const std::string& f : files) {
        if (f.rfind("sounds/music/menu_", 0) == 0) ++menuTracks;
        // The station is the name of the folder holding the track: sounds/radio/a/b.wav counts
        // towards "a". A station without tracks never enters the map.
        if (f.rfind("sounds/radio/", 0) == 0) ++stations[fs::path(f).parent_path().filename().string()];
    }
    EXPECT_GE(menuTracks, 3);
    EXPECT_GE(stations.size(), 3u);
    for (const auto& [station, tracks] : stations) {
        EXPECT_GE(tracks, 2) << station;
        EXPECT_LE(tracks, 3) << station;
    }
}

}  // namespace
}  // namespace engine
