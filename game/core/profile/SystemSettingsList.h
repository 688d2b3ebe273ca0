#pragma once

namespace DunorGame::GlobalComponent {

// Device settings; member names are their profile keys. The reset of saves keeps them.
enum class SystemSettingsList {
    QualityLevel = 0,
    FarClipPlane = 1,
    SoundVolume = 2,
    MusicVolume = 3,
    PerformanceDetected = 4,
};

// The member's name, which is its profile key.
constexpr const char* SystemSettingsKey(SystemSettingsList member) {
    switch (member) {
        case SystemSettingsList::QualityLevel:
            return "QualityLevel";
        case SystemSettingsList::FarClipPlane:
            return "FarClipPlane";
        case SystemSettingsList::SoundVolume:
            return "SoundVolume";
        case SystemSettingsList::MusicVolume:
            return "MusicVolume";
        case SystemSettingsList::PerformanceDetected:
            return "PerformanceDetected";
    }
    return "";
}

}  // namespace DunorGame::GlobalComponent
