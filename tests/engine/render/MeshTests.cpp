/*
 * Checks mesh data and the components that draw it, from triangle validation and normals to the
 * world box a MeshRenderer works out from its filter's mesh and its transform. Mesh tests set
 * small vertex and index lists by hand and read back what was stored or calculated. Renderer tests
 * start from Primitives::Create, change the transform, the filter or the mesh, and expect the next
 * GetBounds call to show it. PrimitiveTest runs one geometric check over a table of shapes.
 */
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;
using render_tests::ExpectNear;
using render_tests::HeadlessRenderTest;

namespace {

using MeshTest = HeadlessRenderTest;

TEST_F(MeshTest, TrianglesSetBoundsAndAreChecked) {
    Mesh* m = Mesh::Create();
    m->SetVertices({{-1, 0, 2}, {3, 0, 2}, {0, 5, -1}, {10, 10, 10}});
    LogCapture log;
    // Four vertices make 3 the highest legal index. A rejected list leaves no triangles behind and
    // logs one error.
    m->SetTriangles({0, 1, 4});
    EXPECT_TRUE(m->Triangles().empty()) << "index 4 does not exist";
    m->SetTriangles({0, 1});
    EXPECT_TRUE(m->Triangles().empty()) << "not whole triangles";
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);

    m->SetTriangles({0, 2, 1});
    EXPECT_EQ(m->Triangles(), (std::vector<int>{0, 2, 1}));
    // Bounds cover every vertex, used or not.
    ExpectNear(m->GetBounds().Min(), {-1, 0, -1}, 1e-6f);
    ExpectNear(m->GetBounds().Max(), {10, 10, 10}, 1e-6f);

    // Fewer vertices than the triangles need drop them.
    m->SetVertices({{0, 0, 0}, {1, 0, 0}});
    EXPECT_TRUE(m->Triangles().empty());
    // The count runs on from the two rejected lists above, so dropping the triangles logs exactly
    // one error of its own.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 3);
}

TEST_F(MeshTest, RecalculatedNormalsFollowTheWinding) {
    Mesh* m = Mesh::Create();
    // A quad in the xz plane, clockwise seen from above, and a lone vertex.
    m->SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {5, 5, 5}});
    // For 0, 1, 2 the edges from vertex 0 are (0, 0, 1) and (1, 0, 1), whose cross product is (0,
    // 1, 0), so this order faces up.
    m->SetTriangles({0, 1, 2, 0, 2, 3});
    m->RecalculateNormals();
    ASSERT_EQ(m->Normals().size(), 5u);
    for (int i = 0; i < 4; ++i) ExpectNear(m->Normals()[i], {0, 1, 0}, 1e-6f);
    // Swapping the last two indices of each triangle reverses the cross product, so the same quad
    // now faces down.
    m->SetTriangles({0, 2, 1, 0, 3, 2});
    m->RecalculateNormals();
    ExpectNear(m->Normals()[0], {0, -1, 0}, 1e-6f);
    ExpectNear(m->Normals()[4], {0, 1, 0}, 1e-6f);  // unused vertices point up
}

TEST_F(MeshTest, NormalsOfTinyTrianglesAreNotLost) {
    Mesh* m = Mesh::Create();
    // Edges of 0.001 give a cross product only 0.000001 long, which a normalise step with a coarse
    // zero threshold would flatten.
    m->SetVertices({{0, 0, 0}, {0, 0, 1e-3f}, {1e-3f, 0, 0}});
    m->SetTriangles({0, 1, 2});
    m->RecalculateNormals();
    ExpectNear(m->Normals()[0], {0, 1, 0}, 1e-5f);
}

TEST_F(MeshTest, SubMeshesKeepTheirOwnTriangles) {
    Mesh* m = Mesh::Create();
    m->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    m->SetSubMeshCount(2);
    m->SetTriangles({0, 1, 2}, 0);
    m->SetTriangles({0, 2, 3}, 1);
    EXPECT_EQ(m->GetTriangles(1), (std::vector<int>{0, 2, 3}));
    // Without an index, Triangles() joins the submeshes: 3 + 3 indices.
    EXPECT_EQ(m->Triangles().size(), 6u);
    const uint64_t v = m->Version();
    m->Clear();
    EXPECT_GT(m->Version(), v);
    EXPECT_EQ(m->VertexCount(), 0);
    // Clear empties the vertices and triangles but keeps both submesh slots.
    EXPECT_EQ(m->SubMeshCount(), 2);
    EXPECT_TRUE(m->GetTriangles(1).empty());
}

// One table row: the shape, the bounds size expected at scale 1, and the facing that selects how
// the winding is judged.
struct PrimitiveCase {
    PrimitiveType type;
    Vector3 size;
    // Flat shapes face one way; solid ones face away from their centre.
    Vector3 facing;
};

// An empty facing has zero length, which makes the test judge each triangle against the direction
// away from the centre.
const PrimitiveCase kPrimitives[] = {
    {PrimitiveType::Cube, {1, 1, 1}, {}},           {PrimitiveType::Sphere, {1, 1, 1}, {}},
    {PrimitiveType::Capsule, {1, 2, 1}, {}},        {PrimitiveType::Cylinder, {1, 2, 1}, {}},
    {PrimitiveType::Plane, {10, 0, 10}, {0, 1, 0}}, {PrimitiveType::Quad, {1, 1, 0}, {0, 0, -1}},
};

class PrimitiveTest : public HeadlessRenderTest, public ::testing::WithParamInterface<PrimitiveCase> {};

TEST_P(PrimitiveTest, SizeAndOutwardWinding) {
    const PrimitiveCase& c = GetParam();
    Mesh* m = Mesh::Primitive(c.type);
    ASSERT_NE(m, nullptr);
    // Asking twice must give the same pointer, because objects of one shape share a mesh.
    EXPECT_EQ(Mesh::Primitive(c.type), m) << "shared";
    ExpectNear(m->GetBounds().Size(), c.size, 1e-4f);
    ExpectNear(m->GetBounds().center, {0, 0, 0}, 1e-4f);
    ASSERT_EQ(m->Normals().size(), m->Vertices().size());
    const std::vector<int> tris = m->Triangles();
    ASSERT_FALSE(tris.empty());
    int faces = 0;
    for (size_t i = 0; i < tris.size(); i += 3) {
        const Vector3 a = m->Vertices()[tris[i]], b = m->Vertices()[tris[i + 1]],
                      d = m->Vertices()[tris[i + 2]];
        const Vector3 face = Vector3::Cross(b - a, d - a);
        // A collapsed triangle has a zero cross product, and the sign checks below would mean
        // nothing for it.
        ASSERT_GT(face.SqrMagnitude(), 0) << "degenerate triangle " << i / 3;
        // The triangle's middle point serves as the outward direction only because the bounds were
        // found to be centred on the origin above.
        const Vector3 out = c.facing.SqrMagnitude() > 0 ? c.facing : (a + b + d) / 3.0f;
        EXPECT_GT(Vector3::Dot(face, out), 0) << "triangle " << i / 3 << " faces inwards";
        // Stored normals agree with the winding.
        EXPECT_GT(Vector3::Dot(face, m->Normals()[tris[i]]), 0) << "triangle " << i / 3;
        ++faces;
    }
    EXPECT_GT(faces, 1);
}

// Naming each case after its shape lets a failure be read without counting table rows.
INSTANTIATE_TEST_SUITE_P(Table, PrimitiveTest, ::testing::ValuesIn(kPrimitives),
                         [](const auto& info) { return std::string(Primitives::Name(info.param.type)); });

TEST_F(MeshTest, PrimitiveObjectsHaveFilterAndRenderer) {
    GameObject* go = Primitives::Create(PrimitiveType::Sphere);
    EXPECT_EQ(go->GetName(), "Sphere");
    auto* filter = go->GetComponent<MeshFilter>();
    auto* renderer = go->GetComponent<MeshRenderer>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(filter->GetSharedMesh(), Mesh::Primitive(PrimitiveType::Sphere));
    EXPECT_EQ(renderer->GetSharedMaterial(), Material::Default());
    go->GetTransform()->SetPosition({10, 0, 0});
    go->GetTransform()->SetLocalScale({2, 4, 2});
    ExpectNear(renderer->GetBounds().center, {10, 0, 0}, 1e-5f);
    ExpectNear(renderer->GetBounds().Size(), {2, 4, 2}, 1e-4f);
}

TEST_F(MeshTest, RendererBoundsFollowRotation) {
    GameObject* go = Primitives::Create(PrimitiveType::Cube);
    go->GetTransform()->SetLocalScale({4, 1, 1});
    go->GetTransform()->SetEulerAngles({0, 90, 0});
    // A quarter turn about y swaps the x and z extents, so 4 x 1 x 1 becomes 1 x 1 x 4.
    ExpectNear(go->GetComponent<MeshRenderer>()->GetBounds().Size(), {1, 1, 4}, 1e-4f);
    go->GetTransform()->SetEulerAngles({0, 45, 0});
    // At 45 degrees both sides add their projection to the width: 4 / 1.414 + 1 / 1.414 is about
    // 3.54.
    const float diagonal = (4 + 1) / std::sqrt(2.0f);
    EXPECT_NEAR(go->GetComponent<MeshRenderer>()->GetBounds().Size().x, diagonal, 1e-4f);
}

// The world box is kept between frames: every change that moves what is drawn must show at once.
TEST_F(MeshTest, RendererBoundsFollowEveryChangeOfWhatIsDrawn) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* go = Primitives::Create(PrimitiveType::Cube);
    go->GetTransform()->SetParent(parent->GetTransform());
    auto* renderer = go->GetComponent<MeshRenderer>();
    auto* filter = go->GetComponent<MeshFilter>();
    // This first read gives the renderer a box to keep, so the moves below test that a kept box is
    // replaced.
    ExpectNear(renderer->GetBounds().center, {0, 0, 0}, 1e-5f);

    parent->GetTransform()->SetPosition({5, 0, 0});
    ExpectNear(renderer->GetBounds().center, {5, 0, 0}, 1e-5f);
    parent->GetTransform()->SetPosition({6, 0, 0});  // twice before anyone reads the child
    parent->GetTransform()->SetPosition({7, 0, 0});
    ExpectNear(renderer->GetBounds().center, {7, 0, 0}, 1e-5f);

    filter->SetSharedMesh(Mesh::Primitive(PrimitiveType::Plane));
    ExpectNear(renderer->GetBounds().Size(), {10, 0, 10}, 1e-4f);

    // GetMesh gives the filter its own copy, so the new bounds do not reach the shared plane.
    Mesh* own = filter->GetMesh();
    own->SetBounds(Bounds({0, 1, 0}, {2, 2, 2}));
    // The local centre (0, 1, 0) is carried by the parent's x of 7 to (7, 1, 0).
    ExpectNear(renderer->GetBounds().center, {7, 1, 0}, 1e-5f);
    ExpectNear(renderer->GetBounds().Size(), {2, 2, 2}, 1e-4f);

    Destroy(filter);
    Tick();
    // With no filter there is nothing to draw, and the box shrinks to zero size.
    ExpectNear(renderer->GetBounds().Size(), {0, 0, 0}, 1e-5f);
    // The renderer must also pick up a filter that was added after its first one went.
    auto* other = go->AddComponent<MeshFilter>();
    other->SetSharedMesh(Mesh::Primitive(PrimitiveType::Cube));
    ExpectNear(renderer->GetBounds().Size(), {1, 1, 1}, 1e-4f);
}

TEST_F(MeshTest, FilterMeshIsAnOwnCopy) {
    GameObject* go = Primitives::Create(PrimitiveType::Cube);
    auto* filter = go->GetComponent<MeshFilter>();
    Mesh* shared = filter->GetSharedMesh();
    Mesh* own = filter->GetMesh();
    EXPECT_NE(own, shared);
    EXPECT_EQ(filter->GetMesh(), own);
    own->SetVertices({});
    // Emptying the copy leaves the shared cube with its 6 faces of 4 corners.
    EXPECT_EQ(shared->VertexCount(), 24);
    // A Ref tests false once its mesh is destroyed, which a raw pointer could not show. The
    // filter's copy must go with its object.
    Ref<Mesh> ref = own;
    Destroy(go);
    Tick();
    EXPECT_FALSE(ref);
}

}  // namespace
