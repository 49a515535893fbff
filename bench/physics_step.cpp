// One fixed physics step of a city-sized scene: the static city mesh and
// ground plane, 300 kinematic zombie spheres walking, 50 debris bodies
// tumbling over the streets.
#include "GameEngine/Physics/PhysicsSceneSetup.h"
#include "Platform/Physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace VX::Physics;

namespace
{
// A 32000-unit square city: a gently rolling street grid and a box block
// of houses in every 800-unit block (about 110 000 triangles).
MeshData CityMesh()
{
    // Ground and houses share one vertex and index list, so the whole city becomes a single
    // triangle mesh; house indices must be offset past the ground vertices.
    MeshData d;
    d.type = MT_Triangle;
    const int n = 160;
    const float cell = 32000.0f / n;
    // The bounds are inclusive because 160 cells need 161 vertices a side. Rows run along z, so
    // vertex (x, z) has index z * 161 + x, which the index loop below relies on.
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x)
            d.vertices.emplace_back(-16000.0f + x * cell, 5.0f * std::sin(x * 0.3f) * std::cos(z * 0.2f),
                                    -16000.0f + z * cell);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
        {
            // a and b are neighbours along x, c and e the same pair one row further in z. The
            // orders a, c, b and b, c, e both turn counter-clockwise seen from above, so the
            // street normals point up.
            std::uint32_t a = std::uint32_t(z * (n + 1) + x), b = a + 1, c = a + std::uint32_t(n + 1), e = c + 1;
            d.indices.insert(d.indices.end(), {a, c, b, b, c, e});
        }
    for (int bz = 0; bz < 40; ++bz)
        for (int bx = 0; bx < 40; ++bx)
        {
            // Each house is 500 wide in an 800 block with a 150 margin, which leaves streets 300
            // wide centred on the block borders. Heights run from 200 to 380: bx = 1, bz = 0 gives
            // 200 + 20 * 7 = 340.
            Ogre::Vector3 lo(-16000.0f + bx * 800.0f + 150.0f, 0.0f, -16000.0f + bz * 800.0f + 150.0f);
            Ogre::Vector3 hi = lo + Ogre::Vector3(500.0f, 200.0f + 20.0f * float((bx * 7 + bz * 3) % 10), 500.0f);
            // Must be read before the eight corners are appended, since the face table counts from
            // the house's first corner.
            std::uint32_t base = std::uint32_t(d.vertices.size());
            // The bits of i pick the corner: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is
            // therefore hi.x, lo.y, hi.z. The table below depends on this numbering and winds its
            // triangles outwards.
            for (int i = 0; i < 8; ++i)
                d.vertices.emplace_back(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
            const std::uint32_t faces[] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                           2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
            for (std::uint32_t f : faces)
                d.indices.push_back(base + f);
        }
    return d;
}

struct CityScene
{
    CityScene()
    {
        scene = VX::CreatePhysicsScene(&world, nullptr, nullptr);
        Mesh* city = MeshManager::Get().Add("bench:city", CityMesh());
        auto* cityShape = new TriangleGeometry(city);
        cityShape->SetGroup(VX::CG_Static);
        cityShape->SetMaterial(scene->GetMaterial(0));
        scene->CreateSceneGeometry(cityShape, Ogre::Matrix4::IDENTITY, RigidBodyDescription());
        auto* plane = new PlaneGeometry(-2.0f, Ogre::Vector3::UNIT_Y);
        plane->SetGroup(VX::CG_Ground);
        RigidBodyDescription groundDescription;
        groundDescription.actorGroup = VX::CG_Ground;
        scene->CreateSceneGeometry(plane, Ogre::Matrix4::IDENTITY, groundDescription);

        // Zombies crowd a few streets near the car, as in play.
        std::srand(7);
        for (int i = 0; i < 300; ++i)
        {
            auto* s = new Sphere(10.0f);
            s->SetGroup(VX::CG_Zombie);
            RigidBodyDescription d;
            d.mass = 200.0f;
            d.actorGroup = VX::CG_Zombie;
            d.bodyFlags = BF_Kinematic;
            d.actorFlags = AF_DisableResponse;
            // Spawn points cover x and z from -2000 to 1999. The fixed seed above makes the crowd
            // repeatable between runs with the same C library.
            Ogre::Vector3 p(-2000.0f + float(std::rand() % 4000), 6.0f, -2000.0f + float(std::rand() % 4000));
            zombies.push_back(scene->CreateBody(p, s, Ogre::Quaternion::IDENTITY, d));
            headings.push_back(float(std::rand() % 628) * 0.01f);
        }
        // A box with one corner pulled in, so the hull is not symmetrical.
        MeshData debrisHull = MakeConvexHull({{-8, -4, -6}, {8, -4, -6}, {-8, 4, -6}, {8, 4, -6},
                                              {-8, -4, 6}, {8, -4, 6}, {-8, 4, 6}, {6, 6, 4}});
        Mesh* debrisMesh = MeshManager::Get().Add("bench:debris", debrisHull);
        for (int i = 0; i < 50; ++i)
        {
            auto* c = new Convex(debrisMesh);
            c->SetGroup(VX::CG_Debris);
            c->SetMaterial(scene->GetMaterial(2));
            RigidBodyDescription d;
            d.mass = 20.0f;
            d.actorGroup = VX::CG_Debris;
            d.linearDamping = 0.3f;
            d.angularDamping = 1.2f;
            // Ten columns 60 apart, five layers 30 apart. Body 37 starts at x = 120, y = 130, z =
            // 80.
            Ogre::Vector3 p(-300.0f + float(i % 10) * 60.0f, 40.0f + float(i / 10) * 30.0f, float(i % 7) * 40.0f);
            debris.push_back(scene->CreateBody(p, c, Ogre::Quaternion::IDENTITY, d));
        }
    }
    ~CityScene() { VX::DestroyPhysicsWorld(); }

    void Step()
    {
        // Counted before the launch test, so the first launch comes at step 60 and not on the very
        // first step.
        ++tick;
        for (std::size_t i = 0; i < zombies.size(); ++i)
        {
            // Turning 0.02 rad per 3-unit stride makes each zombie walk a circle of radius about
            // 150, closed after some 314 steps. The crowd stays in its area however many
            // iterations are run.
            headings[i] += 0.02f;
            Ogre::Vector3 p = zombies[i]->GetGlobalPosition();
            zombies[i]->MoveGlobalPosition(p + Ogre::Vector3(std::sin(headings[i]), 0, std::cos(headings[i])) * 3.0f);
        }
        // Keep the debris flying: a new launch every two seconds.
        if (tick % 60 == 0)
            for (std::size_t i = 0; i < debris.size(); ++i)
                debris[i]->AddForce(Ogre::Vector3(float(i % 5) * 400.0f - 800.0f, 6000.0f, 300.0f), FM_Impulse);
        scene->Simulate(1.0f / 30.0f);
    }

    World* world = nullptr;
    Scene* scene = nullptr;
    std::vector<Body*> zombies, debris;
    // Runs parallel to zombies: headings[i] is the direction of zombies[i] in radians.
    std::vector<float> headings;
    long tick = 0;
};
} // namespace

static void BM_FixedStepCity(benchmark::State& state)
{
    // Building the scene and the warm-up stay outside the timed loop.
    CityScene city;
    for (int i = 0; i < 30; ++i)
        city.Step();  // let the debris land first
    for (auto _ : state)
        city.Step();
    state.counters["bodies"] = double(city.scene->GetBodies().size());
}
BENCHMARK(BM_FixedStepCity)->Unit(benchmark::kMicrosecond);

static void BM_GroundRaycast(benchmark::State& state)
{
    CityScene city;
    float x = 0;
    for (auto _ : state)
    {
        // The ray sweeps along z = 0, the middle of a street, so it meets no house. From y = 30
        // with a reach of 60 it ends at y = -30, well below the street's lowest dip of -5. No step
        // is run here, so the bodies keep their spawn poses.
        x += 1.0f;
        benchmark::DoNotOptimize(city.scene->RaycastClosestShape(Ogre::Vector3(std::fmod(x, 3000.0f), 30, 0),
                                                                 Ogre::Vector3(0, -1, 0), ST_All, VX::kGroundRayMask,
                                                                 60.0f));
    }
}
BENCHMARK(BM_GroundRaycast);
