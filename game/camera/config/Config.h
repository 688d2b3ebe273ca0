#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/camera/config/OrderedMap.h"
#include "game/camera/config/Param.h"

namespace DunorGame::CameraSystem {

using ParamMap = OrderedMap<std::shared_ptr<Param>>;

// Named parameter sets of a camera mode or of the view collision. Switching the set blends the working
// values from the old set to the new one over the new set's transition time. The built-in sets are
// overlaid by the JSON file named after the class, or by the text resource "Config/<class>".
class Config : public engine::Behaviour {
  public:
    using OnTransitMode = std::function<void(const std::string& newMode, float t)>;
    using OnTransitionStart = std::function<void(const std::string& oldMode, const std::string& newMode)>;

    static constexpr float kDefaultTransitionTime = 0.25f;

    // Stored sets by configuration mode, "Default" first.
    OrderedMap<ParamMap> Params;
    // Blend time into each mode, seconds.
    OrderedMap<float> Transitions;
    // Fallback text when there is no file.
    std::optional<std::string> ResourceAsset;
    OnTransitMode TransitCallback;
    OnTransitionStart TransitionStartCallback;
    int ModeIndex = 0;
    engine::Vector2 WindowPos{10, 10};
    engine::Vector2 WindowSize{400, 800};

    // The class's built-in sets, then the file, then "Default" selected.
    virtual void LoadDefault();
    // Runs on creation and each time the owning mode asks for a reload.
    void Awake() override {}
    // The blend step; the owning mode runs it once more per frame.
    void Update() override;
    void OnGUI() override;

    // The class's simple name, which names its file and resource.
    virtual std::string ClassName() const { return "Config"; }

    bool SetCameraMode(const std::string& mode);
    const std::string& GetCurrentMode() const { return currentMode_; }
    // Blend position 0..1 into `key`.
    float GetTransitionTime(const std::string& key) const;
    void AddMode(const std::string& cfgName);
    void DeleteMode(const std::string& cfgName);

    // The current mode: blended reads throw engine::ArgumentException for a missing name.
    float GetFloat(const std::string& key) const;
    engine::Vector3 GetVector3(const std::string& key) const;
    engine::Vector2 GetVector2(const std::string& key) const;
    bool GetBool(const std::string& key) const;
    std::optional<std::string> GetString(const std::string& key) const;
    std::optional<std::string> GetSelection(const std::string& key) const;
    float GetFloatMin(const std::string& key) const;
    float GetFloatMax(const std::string& key) const;
    engine::Vector3 GetVector3Direct(const std::string& key) const;
    bool IsBool(const std::string& key) const;
    bool IsFloat(const std::string& key) const;
    bool IsVector3(const std::string& key) const;

    // A named mode's stored set: gets give their default when the mode or name is missing, sets do nothing.
    bool GetBool(const std::string& mode, const std::string& key) const;
    void SetBool(const std::string& mode, const std::string& key, bool inputValue);
    float GetFloat(const std::string& mode, const std::string& key) const;
    void SetFloat(const std::string& mode, const std::string& key, float inputValue);
    float GetFloatMin(const std::string& mode, const std::string& key) const;
    float GetFloatMax(const std::string& mode, const std::string& key) const;
    engine::Vector3 GetVector3(const std::string& mode, const std::string& key) const;
    void SetVector3(const std::string& mode, const std::string& key, const engine::Vector3& inputValue);
    engine::Vector2 GetVector2(const std::string& mode, const std::string& key) const;
    void SetVector2(const std::string& mode, const std::string& key, const engine::Vector2& inputValue);
    std::optional<std::string> GetString(const std::string& mode, const std::string& key) const;
    void SetString(const std::string& mode, const std::string& key, const std::string& inputValue);
    std::optional<std::string> GetSelection(const std::string& mode, const std::string& key) const;
    void SetSelection(const std::string& mode, const std::string& key, const std::string& inputValue);
    void SetSelection(const std::string& mode, const std::string& key, int inputValue);

    // The install data's copy: <data>/Prefabs/Managers/GameCamera/Resources/Config.
    static std::string ResourceDir();
    static std::string ResourceDirRel() { return "Config/"; }
    std::string DefaultConfigPath() const;
    // Overlays the stored sets from the file, else the text resource. A broken entry is logged with the
    // source and key, and the load stops there; what was read before it stands.
    void Deserialize(const std::string& file);
    bool Serialize(const std::string& file) const;
    // The stored sets as the file holds them.
    std::string SerializeToText() const;
    void RefreshResourceAsset();

    void EnableLiveGUI(bool status) { enableLiveGUI_ = status; }
    bool LiveGUIEnabled() const { return enableLiveGUI_; }

    // The working and old sets (read-only views for tests and tools).
    const ParamMap& WorkingSet() const { return currParams_; }

    static void Register(engine::TypeRegistry& r);

  protected:
    // The class's built-in sets: Params replaced, 0.25 s for every mode, the file, "Default" selected.
    void LoadDefaults(OrderedMap<ParamMap> defaults);

  private:
    friend class ConfigLiveWindow;
    void OverlayText(const std::string& text, const std::string& source);
    const ParamMap* CurrentSet() const { return Params.Find(currentMode_); }
    const Param* Stored(const std::string& mode, const std::string& key) const;
    Param* Stored(const std::string& mode, const std::string& key);

    std::string currentMode_;
    float transitionTime_ = 0;
    ParamMap currParams_;
    ParamMap oldParams_;
    bool enableLiveGUI_ = false;
    engine::Vector2 scrolling_;
    int modeIndex_ = 0;
    bool showTransitions_ = false;
};

// Each parameter is Set where the destination has its name, else added as a clone; names only in the
// destination stay.
void CopyParams(const ParamMap& source, ParamMap& destination);

}  // namespace DunorGame::CameraSystem
