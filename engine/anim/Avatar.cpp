/*
 * Builds a skeleton from its JSON text and answers lookups by bone name and humanoid role. Parse
 * checks each entry and passes it to AddBone, which appends the bone, derives its path from the
 * parent and records its role. Since a parent must already be in the list, parents have lower
 * indices than their children and the hierarchy cannot contain a cycle.
 */
#include "engine/anim/Avatar.h"

#include "engine/anim/AnimJson.h"

namespace engine {

using namespace animjson;

int Avatar::AddBone(std::string name, int parent, const Vector3& localPosition,
                    const Quaternion& localRotation, int role) {
    AvatarBone b;
    b.parent = parent;
    // Needs the parent's finished path, and must run before name is moved from on the next line.
    b.path = parent >= 0 ? bones_[static_cast<size_t>(parent)].path + "/" + name : name;
    b.name = std::move(name);
    b.localPosition = localPosition;
    b.localRotation = localRotation;
    b.role = role;
    const int index = static_cast<int>(bones_.size());
    bones_.push_back(std::move(b));
    // The first bone with a role keeps it in the lookup table. A later one still stores the role
    // in its own entry, but HumanBone does not return it.
    if (role >= 0 && role < kHumanBoneCount && humanBones_[static_cast<size_t>(role)] < 0)
        humanBones_[static_cast<size_t>(role)] = index;
    return index;
}

// A linear search that returns the first match, or -1.
int Avatar::BoneIndex(std::string_view name) const {
    for (size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Avatar::IsHuman() const {
    static constexpr HumanBodyBones kRequired[] = {
        HumanBodyBones::Hips,          HumanBodyBones::Spine,         HumanBodyBones::Head,
        HumanBodyBones::LeftUpperArm,  HumanBodyBones::LeftLowerArm,  HumanBodyBones::LeftHand,
        HumanBodyBones::RightUpperArm, HumanBodyBones::RightLowerArm, HumanBodyBones::RightHand,
        HumanBodyBones::LeftUpperLeg,  HumanBodyBones::LeftLowerLeg,  HumanBodyBones::LeftFoot,
        HumanBodyBones::RightUpperLeg, HumanBodyBones::RightLowerLeg, HumanBodyBones::RightFoot,
    };
    for (HumanBodyBones b : kRequired)
        if (HumanBone(b) < 0) return false;
    return true;
}

// The caller owns the returned avatar. On a ParseError the message, prefixed with the source, goes
// to error and the partly built avatar is freed; on success error is left untouched.
Avatar* Avatar::Parse(const std::string& text, const std::string& source, std::string& error) {
    auto avatar = std::make_unique<Avatar>();
    try {
        Json j = ParseText(text);
        if (!j.is_object()) throw ParseError("expected an object");
        avatar->SetName(Text(j, "name", source));
        auto bones = j.find("bones");
        if (bones == j.end() || !bones->is_array() || bones->empty())
            throw ParseError("\"bones\" must be a non-empty array");
        for (size_t i = 0; i < bones->size(); ++i) {
            const Json& b = (*bones)[i];
            const std::string where = "bones[" + std::to_string(i) + "]";
            if (!b.is_object()) throw ParseError(where + ": expected an object");
            std::string name = Text(b, "name");
            if (name.empty()) throw ParseError(where + ": a bone needs a name");
            // Parents are referred to by name, so a repeated name would make them ambiguous.
            if (avatar->BoneIndex(name) >= 0)
                throw ParseError(where + ": bone \"" + name + "\" is listed twice");
            int parent = -1;
            std::string parentName = Text(b, "parent");
            if (i == 0) {
                if (!parentName.empty())
                    throw ParseError(where + ": the first bone is the root and has no parent");
            } else {
                // Finds only bones listed earlier. An empty parent name matches none, because
                // empty bone names are rejected above, so there is exactly one root.
                parent = avatar->BoneIndex(parentName);
                if (parent < 0) throw ParseError(where + ": unknown parent \"" + parentName + "\"");
            }
            int role = -1;
            std::string roleName = Text(b, "role");
            if (!roleName.empty()) {
                HumanBodyBones hb;
                if (!HumanBoneFromName(roleName.c_str(), hb))
                    throw ParseError(where + ": unknown role \"" + roleName + "\"");
                role = static_cast<int>(hb);
            }
            // A bone without a position sits at its parent's origin.
            Vector3 pos = b.contains("position") ? Vec3(b["position"], where + ".position") : Vector3::Zero();
            avatar->AddBone(std::move(name), parent, pos, PoseRotation(b, where), role);
        }
    } catch (const ParseError& e) {
        error = source + ": " + e.what();
        return nullptr;
    }
    return avatar.release();
}

}  // namespace engine
