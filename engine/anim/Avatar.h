#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimEnums.h"
#include "engine/core/Asset.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

struct AvatarBone {
    std::string name;
    int parent = -1;   // index into the bone list; -1 for the skeleton root
    std::string path;  // from the animator's object: "metarig/hips/spine"
    Vector3 localPosition;
    Quaternion localRotation;
    int role = -1;  // a HumanBodyBones value, or -1
};

// A skeleton: named bones in a hierarchy with their rest pose and humanoid roles. The first bone
// is the skeleton root object ("metarig"); its first child is the hips.
class Avatar : public Asset {
  public:
    // Appends a bone; the parent must already exist (-1 only for the first bone).
    int AddBone(std::string name, int parent, const Vector3& localPosition, const Quaternion& localRotation,
                int role = -1);

    const std::vector<AvatarBone>& Bones() const { return bones_; }
    int BoneIndex(std::string_view name) const;
    // -1 when the skeleton gives no bone that role.
    int HumanBone(HumanBodyBones role) const { return humanBones_[static_cast<size_t>(role)]; }
    // Hips, spine, head, both upper and lower arms and legs, hands and feet.
    bool IsHuman() const;
    bool IsValid() const { return !bones_.empty(); }

    // The JSON form of assets/anim/skeletons/*.json; null with `error` set when it does not parse.
    static Avatar* Parse(const std::string& text, const std::string& source, std::string& error);

  private:
    std::vector<AvatarBone> bones_;
    std::array<int, kHumanBoneCount> humanBones_ = MakeEmptyRoles();

    static std::array<int, kHumanBoneCount> MakeEmptyRoles() {
        std::array<int, kHumanBoneCount> a{};
        a.fill(-1);
        return a;
    }
};

}  // namespace engine
