/*
 * Drives BaseProfile's static functions against a prefs store supplied by the fixture. A stored
 * value goes first into an in-memory table; SaveCycle turns it into JSON text under "v1_3_" plus
 * the key, and a numbered registry of key names records what to load. Restart rebuilds the table
 * from that registry, so tests of loading either save and restart or plant raw prefs, call Save
 * and then restart. Assertions on stored text need a SaveCycle first, while assertions on the
 * table hold at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "game/core/profile/BaseProfile.h"
#include "game/core/profile/ClearAllData.h"
#include "game/core/profile/ClearPrefsButton.h"
#include "tests/game/core/profile/ProfileFixture.h"

using DunorGame::GlobalComponent::BaseProfile;
using DunorGame::GlobalComponent::FormatException;
using DunorGame::GlobalComponent::NullValueStoredExeption;
using DunorGame::GlobalComponent::OverflowException;
using engine::AnyValue;
using engine::LogCapture;
using engine::LogLevel;

namespace {

using profile_test::ProfileTest;

// ---- stored texts and the key registry ----

TEST_F(ProfileTest, FirstReadStoresTheDefaultAndRegistersTheKey) {
    // The read has a side effect: the missing key gets the default as its value and is queued for
    // saving, which is why a cycle with no explicit write still produces text.
    EXPECT_FALSE(BaseProfile::ResolveValue("SkipTraining", false));
    EXPECT_EQ(Stored("SkipTraining"), "<none>");  // nothing reaches the store before a cycle
    SaveCycle();
    EXPECT_EQ(Stored("SkipTraining"), R"({"$content":false,"$type":"System.Boolean"})");
    EXPECT_EQ(RegistryCount(), 1);
    // A registry entry carries the prefix in its own name, but the key name it holds is bare; the
    // loader has to add "v1_3_" again to find the value.
    EXPECT_EQ(Prefs().GetString("v1_3_SomeKey0"), "SkipTraining");
}

// One write and the exact text it must leave behind. The write is a function rather than a value
// because parameters are built when the suite is registered, before a fixture exists, so the
// profile call has to wait for the test body.
struct StoredCase {
    const char* key;
    void (*write)();
    const char* text;
};

class StoredText : public ProfileTest, public ::testing::WithParamInterface<StoredCase> {};

// Compares whole strings, so the order of "$content" and "$type", the spacing and the number
// format are all part of the saved format.
TEST_P(StoredText, IsTheRuntimeTypedJson) {
    GetParam().write();
    SaveCycle();
    EXPECT_EQ(Stored(GetParam().key), GetParam().text);
}

// The two volumes differ on purpose here: SetSoundVolume(0.5f) is saved as System.Double,
// SetMusicVolume(0.5f) as System.Single. The second SoundVolume case only reads, and so pins the
// default of 1.0 that the getter stores. The whole number keeps its ".0" in the text.
INSTANTIATE_TEST_SUITE_P(
    Keys, StoredText,
    ::testing::Values(
        StoredCase{"SoundVolume", [] { BaseProfile::SetSoundVolume(0.5f); },
                   R"({"$content":0.5,"$type":"System.Double"})"},
        StoredCase{"SoundVolume", [] { (void)BaseProfile::SoundVolume(); },
                   R"({"$content":1.0,"$type":"System.Double"})"},
        StoredCase{"MusicVolume", [] { BaseProfile::SetMusicVolume(0.5f); },
                   R"({"$content":0.5,"$type":"System.Single"})"},
        StoredCase{"SkipTraining", [] { BaseProfile::SetSkipTraining(true); },
                   R"({"$content":true,"$type":"System.Boolean"})"},
        StoredCase{"Money", [] { BaseProfile::StoreValue(250, "Money"); },
                   R"({"$content":250,"$type":"System.Int32"})"},
        StoredCase{"QwestStatus",
                   [] {
                       // A map gets no "$content" wrapper: its entries stand next to "$type" in
                       // the same object.
                       BaseProfile::StoreValue(std::map<std::string, bool>{{"Intro", true}}, "QwestStatus");
                   },
                   R"({"$type":"Map<String,Boolean>","Intro":true})"},
        StoredCase{"Name", [] { BaseProfile::StoreValue(std::string("Ann"), "Name"); },
                   R"({"$content":"Ann","$type":"System.String"})"}));

// ClearValue drops the value from the store but leaves the registry entry. The next store finds no
// such key in the table and registers it as new, so the registry grows to two entries for "Level",
// at 0 and 1. The loader must therefore accept duplicates, which the restart at the end confirms.
TEST_F(ProfileTest, ClearValueThenStoreRegistersTheKeyTwice) {
    BaseProfile::StoreValue(1, "Level");
    SaveCycle();
    BaseProfile::ClearValue("Level");
    EXPECT_FALSE(BaseProfile::HasKey("Level"));  // deleted at once
    BaseProfile::StoreValue(2, "Level");
    SaveCycle();
    EXPECT_EQ(RegistryCount(), 2);
    EXPECT_EQ(Prefs().GetString("v1_3_SomeKey1"), "Level");
    Restart();
    EXPECT_EQ(BaseProfile::ResolveValue("Level", 0), 2);
}

// A value that has been set but not yet saved is invisible to HasKey. Code that needs to know
// about unsaved values has to use InTable.
TEST_F(ProfileTest, HasKeyAsksTheStoreNotTheTable) {
    BaseProfile::StoreValue(3, "Level");
    EXPECT_FALSE(BaseProfile::HasKey("Level"));
    SaveCycle();
    EXPECT_TRUE(BaseProfile::HasKey("Level"));
}

// ---- arrays ----

TEST_F(ProfileTest, AbsentArrayReadsAsNothingAndStoresItsCount) {
    // An absent array gives an empty optional, yet the read still records a length of 0, which the
    // next cycle saves.
    EXPECT_FALSE(BaseProfile::ResolveArray<std::string>("CompletedTrainingsArray").has_value());
    SaveCycle();
    EXPECT_EQ(Stored("CompletedTrainingsArrayLength"), R"({"$content":0,"$type":"System.Int32"})");
}

// StoreArray writes the length and the elements it was given, and removes nothing. After five
// elements and then three, the length is 3, indexes 0 to 2 hold 7, 8, 9, and indexes 3 and 4 still
// hold 4 and 5. Readers must stop at the stored length and not probe for further element keys.
TEST_F(ProfileTest, ShorterArrayLeavesTheOldTailInPlace) {
    BaseProfile::StoreArray<int>({1, 2, 3, 4, 5}, "Relations");
    BaseProfile::StoreArray<int>({7, 8, 9}, "Relations");
    EXPECT_EQ(BaseProfile::ResolveArray<int>("Relations"), (std::vector<int>{7, 8, 9}));
    SaveCycle();
    EXPECT_EQ(Stored("RelationsLength"), R"({"$content":3,"$type":"System.Int32"})");
    EXPECT_EQ(Stored("Relations3"), R"({"$content":4,"$type":"System.Int32"})");
    EXPECT_EQ(Stored("Relations4"), R"({"$content":5,"$type":"System.Int32"})");
}

TEST_F(ProfileTest, AppendAndClearArray) {
    // An append needs no earlier StoreArray: the first one on an unknown name lands at index 0,
    // the second at index 1.
    BaseProfile::StoreLastElementOfArray(std::string("Jump"), "Hints");
    BaseProfile::StoreLastElementOfArray(std::string("Shoot"), "Hints");
    EXPECT_EQ(BaseProfile::ResolveArray<std::string>("Hints"), (std::vector<std::string>{"Jump", "Shoot"}));
    // Saving before the clear puts the elements into the store as well as the table, so the checks
    // below show that ClearArray empties both.
    SaveCycle();
    BaseProfile::ClearArray("Hints");
    EXPECT_FALSE(BaseProfile::InTable("Hints0"));
    EXPECT_FALSE(BaseProfile::HasKey("Hints1"));
    EXPECT_FALSE(BaseProfile::ResolveArray<std::string>("Hints").has_value());
}

// Asking whether an array exists records a length of -1 when it does not. From then on
// ResolveArray returns a present but empty vector instead of an empty optional, so the two "no
// elements" results are distinct and depend on which call came first.
TEST_F(ProfileTest, IsArrayExistLeavesMinusOneAndAnAppendStillLandsAtZero) {
    int length = 0;
    EXPECT_FALSE(BaseProfile::IsArrayExist("Hints", length));
    EXPECT_EQ(length, -1);
    EXPECT_EQ(BaseProfile::ResolveValue("HintsLength", 0), -1);
    EXPECT_EQ(BaseProfile::ResolveArray<std::string>("Hints"), std::vector<std::string>{});
    BaseProfile::StoreLastElementOfArray(std::string("Jump"), "Hints");
    EXPECT_EQ(BaseProfile::ResolveArray<std::string>("Hints"), std::vector<std::string>{"Jump"});
    // An append that used the stored length directly as its index would have written to this key;
    // a length of -1 has to be treated as 0.
    EXPECT_FALSE(BaseProfile::InTable("Hints-1"));
}

// ---- reads ----

TEST_F(ProfileTest, ReadsWithoutValue) {
    // Capture starts before the reads because the message is logged during the call.
    LogCapture log;
    EXPECT_EQ(BaseProfile::ResolveValueWitoutDefault<int>("Missing"), 0);
    EXPECT_EQ(BaseProfile::ResolveValueWitoutDefault<std::string>("Missing"), "");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "BaseProfile: Error loading value with key = Missing"));
    EXPECT_FALSE(BaseProfile::InTable("Missing"));  // stores nothing
    // GetValue is the strict read: where ResolveValueWitoutDefault logs and returns the type's
    // zero value, this one throws.
    EXPECT_THROW(BaseProfile::GetValue<int>("Missing"), NullValueStoredExeption);
    BaseProfile::StoreValue(4, "Present");
    EXPECT_EQ(BaseProfile::GetValue<int>("Present"), 4);
}

// Containers are not converted to other containers, and there is no conversion between containers
// and scalars in either direction. The mismatched reads must throw before touching the table; the
// final read proves that the map was not replaced by one of the defaults passed above.
TEST_F(ProfileTest, ContainerOfAnotherTypeIsACastErrorAndChangesNothing) {
    BaseProfile::StoreValue(std::map<std::string, bool>{{"Intro", true}}, "QwestStatus");
    EXPECT_THROW(BaseProfile::ResolveValue<std::vector<int>>("QwestStatus", {}),
                 engine::InvalidCastException);
    EXPECT_THROW(BaseProfile::ResolveValue<int>("QwestStatus", 0), engine::InvalidCastException);
    BaseProfile::StoreValue(3, "Level");
    // The extra parentheses are needed because the preprocessor would otherwise split the macro
    // argument at the comma inside the map's template arguments.
    EXPECT_THROW((BaseProfile::ResolveValue<std::map<std::string, bool>>("Level", {})),
                 engine::InvalidCastException);
    EXPECT_EQ((BaseProfile::ResolveValue<std::map<std::string, bool>>("QwestStatus", {})),
              (std::map<std::string, bool>{{"Intro", true}}));
}

// Scalar conversions: a stored value read as another scalar type.
struct ToCase {
    AnyValue stored;
    int asInt;
    bool asBool;
    double asDouble;
    const char* asText;
};

// Uses the plain gtest base instead of ProfileTest, since To works only on the value handed to it
// and no store is involved.
class ScalarConversion : public ::testing::TestWithParam<ToCase> {};

TEST_P(ScalarConversion, FollowsTheStandardRules) {
    const ToCase& c = GetParam();
    EXPECT_EQ(BaseProfile::To<int>(c.stored), c.asInt);
    EXPECT_EQ(BaseProfile::To<bool>(c.stored), c.asBool);
    EXPECT_DOUBLE_EQ(BaseProfile::To<double>(c.stored), c.asDouble);
    EXPECT_EQ(BaseProfile::To<std::string>(c.stored), c.asText);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ScalarConversion,
    ::testing::Values(ToCase{AnyValue(26.4f), 26, true, static_cast<double>(26.4f), "26.4"},
                      ToCase{AnyValue(2.5), 2, true, 2.5, "2.5"}, ToCase{AnyValue(3.5), 4, true, 3.5, "3.5"},
                      ToCase{AnyValue(-0.5), 0, true, -0.5, "-0.5"},
                      ToCase{AnyValue(0.0f), 0, false, 0.0, "0"},
                      ToCase{AnyValue(true), 1, true, 1.0, "True"}, ToCase{AnyValue(7), 7, true, 7.0, "7"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(ScalarConversionErrors, TextsThatDoNotParseAndNumbersThatDoNotFit) {
    // Whole-number texts may have surrounding spaces and a plus sign.
    EXPECT_EQ(BaseProfile::To<int>(AnyValue(" +42 ")), 42);
    EXPECT_EQ(BaseProfile::To<bool>(AnyValue("false")), false);
    EXPECT_EQ(BaseProfile::To<bool>(AnyValue("TRUE")), true);
    // Bool texts are limited to the words true and false in any letter case. A number as text is
    // refused, although the number 7 itself converts to true.
    EXPECT_THROW(BaseProfile::To<bool>(AnyValue("yes")), FormatException);
    EXPECT_THROW(BaseProfile::To<bool>(AnyValue(" 42 ")), FormatException);
    // Text is parsed as an integer and never rounded, so "3.5" fails where the number 3.5 would
    // give 4.
    EXPECT_THROW(BaseProfile::To<int>(AnyValue("3.5")), FormatException);
    EXPECT_THROW(BaseProfile::To<int>(AnyValue("")), FormatException);
    // 3000000000 is above the int maximum of 2147483647, and NaN has no integer value; both count
    // as overflow, not as a format error.
    EXPECT_THROW(BaseProfile::To<int>(AnyValue(3e9)), OverflowException);
    EXPECT_THROW(BaseProfile::To<int>(AnyValue(std::nanf(""))), OverflowException);
    // The digits are well formed, so the failure is about range. Callers can tell this apart from
    // text that is not a number.
    EXPECT_THROW(BaseProfile::To<int>(AnyValue("99999999999")), OverflowException);
    EXPECT_EQ(BaseProfile::To<float>(AnyValue("-1.25e2")), -125.0f);
    EXPECT_TRUE(std::isinf(BaseProfile::To<float>(AnyValue("Infinity"))));
    EXPECT_EQ(BaseProfile::To<std::string>(AnyValue(std::numeric_limits<double>::quiet_NaN())), "NaN");
    EXPECT_THROW(BaseProfile::To<int>(AnyValue::List({AnyValue(1)})), engine::InvalidCastException);
}

// ---- load ----

TEST_F(ProfileTest, RegistryWithDuplicatesAndHolesLoadsEachKeyOnce) {
    // The count covers index positions, not usable entries: four positions hold two distinct keys,
    // one duplicate and one hole.
    Prefs().SetInt("v1_3_SomeKeyLength", 4);
    Prefs().SetString("v1_3_SomeKey0", "Money");
    Prefs().SetString("v1_3_SomeKey1", "Money");
    Prefs().SetString("v1_3_SomeKey3", "Level");  // entry 2 missing
    Prefs().SetString("v1_3_Money", R"({"$content":90,"$type":"System.Int32"})");
    Prefs().SetString("v1_3_Level", R"({"$content":3,"$type":"System.Int32"})");
    Prefs().Save();
    Restart();
    // The list keeps the duplicate as it was read and skips the hole, while the table holds one
    // value for each name.
    EXPECT_EQ(BaseProfile::ListOfKeys(), (std::vector<std::string>{"Money", "Money", "Level"}));
    EXPECT_EQ(BaseProfile::ResolveValue("Money", 0), 90);
    EXPECT_EQ(BaseProfile::ResolveValue("Level", 0), 3);
    // Loading must not mark values as changed, or every start would queue the whole profile for
    // saving again.
    EXPECT_TRUE(BaseProfile::ListOfChanges().empty());
}

// Three ways to end up with a key and no value: malformed JSON, a registered key with no stored
// text, and the valid text "null". The key enters the table in each case, but only the first two
// are logged, because null is a proper value to read.
TEST_F(ProfileTest, UnreadableValueLoadsWithoutValueAndTheDefaultIsStoredAgain) {
    Prefs().SetInt("v1_3_SomeKeyLength", 3);
    Prefs().SetString("v1_3_SomeKey0", "Broken");
    Prefs().SetString("v1_3_SomeKey1", "Gone");
    Prefs().SetString("v1_3_SomeKey2", "Null");
    Prefs().SetString("v1_3_Broken", "{not json");
    Prefs().SetString("v1_3_Null", "null");
    Prefs().Save();
    LogCapture log;
    Restart();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "BaseProfile: Error loading value with key = v1_3_Broken"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "BaseProfile: Error loading value with key = v1_3_Gone"));
    EXPECT_EQ(log.Count("BaseProfile: Error loading value with key = v1_3_Null"), 0);
    for (const char* key : {"Broken", "Gone", "Null"}) {
        EXPECT_TRUE(BaseProfile::InTable(key));
        EXPECT_FALSE(BaseProfile::HasValue(key));
    }
    // An entry without a value counts as missing for the read, so the default is returned and
    // queued, and the next cycle overwrites the broken text.
    EXPECT_EQ(BaseProfile::ResolveValue("Broken", 11), 11);
    SaveCycle();
    EXPECT_EQ(Stored("Broken"), R"({"$content":11,"$type":"System.Int32"})");
    EXPECT_EQ(RegistryCount(), 3);  // already listed: not registered again
}

// Damaged saves: each stored value that cannot be read is logged with its key and left at its default;
// none stops the start-up.
TEST_F(ProfileTest, HostileStoredValuesAreSkippedWithTheirKey) {
    auto repeat = [](const std::string& part, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += part;
        return out;
    };
    // The first three go deep: 100000 array suffixes in a type name, 100000 nested arrays, and
    // 20000 nested objects with another member after each inner one. A parser that recursed once
    // per level without a limit could exhaust the stack. The rest are well-formed JSON with
    // unusable content: a number beyond the range of double, an id defined twice, a type that
    // cannot be resolved, and a reference to an id that is not defined.
    const std::vector<std::pair<std::string, std::string>> stored = {
        {"DeepType", R"({"$content":[],"$type":"System.Int32)" + repeat("[]", 100000) + R"("})"},
        {"DeepArrays", repeat("[", 100000) + repeat("]", 100000)},
        {"DeepAfterKeys", repeat(R"({"a":)", 20000) + "1" + repeat(R"(,"b":2})", 20000)},
        {"Overflow", R"({"$content":1e999,"$type":"System.Double"})"},
        {"TwiceDefined", R"({"$id":"1","$type":"System.Object","a":{"$id":"1"}})"},
        {"UnknownType", R"({"$content":1,"$type":"Game.Cheat"})"},
        {"Dangling", R"({"$ref":"7"})"},
    };
    // One more than the list, for the healthy "Money" entry: seven damaged keys at 0 to 6, then
    // "Money" at 7.
    Prefs().SetInt("v1_3_SomeKeyLength", static_cast<int>(stored.size()) + 1);
    for (size_t i = 0; i < stored.size(); ++i) {
        Prefs().SetString("v1_3_SomeKey" + std::to_string(i), stored[i].first);
        Prefs().SetString("v1_3_" + stored[i].first, stored[i].second);
    }
    // The good key comes last so that it loads only if the loader got past every damaged one.
    Prefs().SetString("v1_3_SomeKey" + std::to_string(stored.size()), "Money");
    Prefs().SetString("v1_3_Money", R"({"$content":90,"$type":"System.Int32"})");
    Prefs().Save();
    LogCapture log;
    Restart();
    for (const auto& [key, text] : stored) {
        EXPECT_TRUE(log.Contains(LogLevel::Info, "BaseProfile: Error loading value with key = v1_3_" + key))
            << key;
        EXPECT_FALSE(BaseProfile::HasValue(key)) << key;
        EXPECT_EQ(BaseProfile::ResolveValue(key, 5), 5) << key;
    }
    EXPECT_EQ(BaseProfile::ResolveValue("Money", 0), 90);
}

// A count far beyond the store's keys reads only what is there, and later keys still register.
TEST_F(ProfileTest, AHugeKeyCountIsBoundedByTheStore) {
    // Looping to this count would take over two billion lookups, so the loader has to limit itself
    // by the number of keys in the store.
    Prefs().SetInt("v1_3_SomeKeyLength", std::numeric_limits<int>::max());
    Prefs().SetString("v1_3_SomeKey0", "Money");
    Prefs().SetString("v1_3_Money", R"({"$content":90,"$type":"System.Int32"})");
    Prefs().Save();
    LogCapture log;
    Restart();
    // The three keys are the count itself, the one registry entry and the "Money" value.
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "BaseProfile: the key list counts 2147483647 entries, but the store "
                             "holds only 3 keys"));
    EXPECT_EQ(BaseProfile::ListOfKeys(), std::vector<std::string>{"Money"});
    EXPECT_EQ(BaseProfile::ResolveValue("Money", 0), 90);

    // Registering a key extends the registry, and adding one to the planted count would overflow
    // an int. The saved count must still be positive, and the restart shows that the new entry is
    // written where the loader finds it.
    BaseProfile::StoreValue(4, "Level");
    SaveCycle();
    EXPECT_GT(RegistryCount(), 0);
    Restart();
    EXPECT_EQ(BaseProfile::ResolveValue("Level", 0), 4);
    EXPECT_EQ(BaseProfile::ResolveValue("Money", 0), 90);
}

TEST_F(ProfileTest, EmptyRegistryLogsAndLoadsNothing) {
    LogCapture log;
    Restart();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "List of keys is empty."));
    EXPECT_TRUE(BaseProfile::ListOfKeys().empty());
}

// ---- restart ----

TEST_F(ProfileTest, ValuesSurviveARestartWithTheirTypes) {
    // Covers each scalar type, a map, a string with quotes to escape, NaN and an array, all in one
    // save.
    const std::map<std::string, bool> quests{{"Intro", true}, {"Race", false}};
    BaseProfile::StoreValue(true, "SkipTraining");
    BaseProfile::StoreValue(1234, "Money");
    BaseProfile::StoreValue(0.1f, "MusicVolume");
    BaseProfile::StoreValue(0.3, "SoundVolume");
    BaseProfile::StoreValue(std::string("Ann \"A\" Lee"), "Name");
    BaseProfile::StoreValue(quests, "QwestStatus");
    BaseProfile::StoreValue(std::numeric_limits<float>::quiet_NaN(), "Broken");
    BaseProfile::StoreArray<std::string>({"Jump", "Shoot"}, "CompletedTrainingsArray");
    SaveCycle();
    Restart();

    // Asking for AnyValue returns the value unconverted, so its type name is the one that was
    // loaded. The typed reads further down could not show a lost type, because GetValue converts
    // between scalars.
    auto typeOf = [](const char* key) {
        return DunorGame::GlobalComponent::BaseProfile::GetValue<AnyValue>(key).TypeName();
    };
    EXPECT_EQ(typeOf("SkipTraining"), "System.Boolean");
    EXPECT_EQ(typeOf("Money"), "System.Int32");
    EXPECT_EQ(typeOf("MusicVolume"), "System.Single");
    EXPECT_EQ(typeOf("SoundVolume"), "System.Double");
    EXPECT_EQ(typeOf("Name"), "System.String");
    EXPECT_EQ(typeOf("QwestStatus"), "Map<String,Boolean>");
    EXPECT_TRUE(BaseProfile::GetValue<bool>("SkipTraining"));
    EXPECT_EQ(BaseProfile::GetValue<int>("Money"), 1234);
    // Exact comparison is intended: the short decimal text must parse back to the same float.
    EXPECT_EQ(BaseProfile::GetValue<float>("MusicVolume"), 0.1f);
    EXPECT_EQ(BaseProfile::GetValue<double>("SoundVolume"), 0.3);
    EXPECT_EQ(BaseProfile::GetValue<std::string>("Name"), "Ann \"A\" Lee");
    EXPECT_EQ((BaseProfile::GetValue<std::map<std::string, bool>>("QwestStatus")), quests);
    // NaN is not equal to itself, so this one value needs isnan.
    EXPECT_TRUE(std::isnan(BaseProfile::GetValue<float>("Broken")));
    EXPECT_EQ(BaseProfile::ResolveArray<std::string>("CompletedTrainingsArray"),
              (std::vector<std::string>{"Jump", "Shoot"}));
    EXPECT_TRUE(BaseProfile::ListOfChanges().empty());
}

// ---- reset of saves and clear-all ----

TEST_F(ProfileTest, ResetOfSavesKeepsSettingsAndProgressButClearsUpgradesWeaponsQuestsAndHints) {
    // Keys are matched whole and by letter case: "none" and "None" are separate entries, and
    // "Glock" is cleared while "GlockBullets" stays.
    const char* cleared[] = {
        "none",    "Health",      "ExplosionsDefence", "None",         "Glock",
        "Ability", "QwestStatus", "QwestArrow",        "SkipTraining", "CompletedTrainingsArray0"};
    const char* kept[] = {"QualityLevel",        "FarClipPlane", "SoundVolume", "MusicVolume",
                          "PerformanceDetected", "Money",        "Experience",  "Level",
                          "UpgradePoints",       "GlockBullets"};
    for (const char* key : cleared) BaseProfile::StoreValue(1, key);
    for (const char* key : kept) BaseProfile::StoreValue(1, key);
    // The loop above wrote 1 to element 0 without setting a length. This append starts at index 0,
    // replaces that 1 with "Jump" and sets the length to 1, giving the reset a real array to
    // clear.
    BaseProfile::StoreLastElementOfArray(std::string("Jump"), "CompletedTrainingsArray");
    // Without a save, the HasKey checks below would pass even if the reset never touched the
    // store.
    SaveCycle();

    BaseProfile::ClearBaseProfileWithoutSystemSettings();
    for (const char* key : cleared) {
        EXPECT_FALSE(BaseProfile::InTable(key)) << key;
        EXPECT_FALSE(BaseProfile::HasKey(key)) << key;
    }
    for (const char* key : kept) EXPECT_EQ(BaseProfile::ResolveValue(key, 0), 1) << key;
    // The default of -1 differs from the expected 0, so this shows that the length is actually
    // recorded as 0 and not merely absent.
    EXPECT_EQ(BaseProfile::ResolveValue("CompletedTrainingsArrayLength", -1), 0);
    EXPECT_FALSE(BaseProfile::SkipTraining());
}

// The parameter is the action that clears everything, so the same expectations hold for each way
// of triggering it.
class ClearAll : public ProfileTest, public ::testing::WithParamInterface<void (*)()> {};

TEST_P(ClearAll, ErasesTheStoreAndLaterProgressIsSavedAndRegisteredAgain) {
    // This key lies outside the profile's prefix and registry; its disappearance shows that the
    // whole store is erased, not just the profile's keys.
    Prefs().SetInt("PrivacyPolicyAcceptedKey", 1);
    BaseProfile::StoreValue(10, "Money");
    BaseProfile::StoreValue(2, "Level");
    SaveCycle();

    GetParam()();
    EXPECT_FALSE(Prefs().HasKey("PrivacyPolicyAcceptedKey"));
    EXPECT_EQ(RegistryCount(), 0);
    EXPECT_EQ(BaseProfile::ResolveValue("Level", 0), 2);  // the running game keeps its values
    // "Money" was registered before the erase, but that entry is gone. Unless the key is
    // registered again, the value would be saved and then not found by the restart.
    BaseProfile::StoreValue(20, "Money");
    SaveCycle();
    Restart();
    EXPECT_EQ(BaseProfile::ResolveValue("Money", 0), 20);
    // "Level" was not written after the erase, so although it was still readable in the running
    // game, nothing of it was saved.
    EXPECT_FALSE(BaseProfile::InTable("Level"));
}

INSTANTIATE_TEST_SUITE_P(
    Hooks, ClearAll,
    ::testing::Values([] { BaseProfile::ClearProfile(); },
                      [] { DunorGame::GlobalComponent::ClearAllData::ClearAll(); },
                      [] {
                          // The button version goes through a component on a live object, so it
                          // also checks that a click reaches the clearing code.
                          engine::GameObject::Create("Button")
                              ->AddComponent<DunorGame::GlobalComponent::ClearPrefsButton>()
                              ->Click();
                      }));

}  // namespace
