/*
 * Gives each test its own world and scene plus short ways to fill them with spheres, boxes and a
 * ground plane. Set-up must succeed before bodies are made, since the helpers create them through
 * the scene pointer, and tear-down frees the world because only one may exist at a time. Shapes
 * are made with new and handed to the scene, and the helpers don't delete them.
 */
#pragma once
// A game-configured scene for the physics tests, torn down after each test.
#include "GameEngine/Physics/PhysicsSceneSetup.h"
#include "Platform/Physics/PhysicsWorld.h"

#include <gtest/gtest.h>

class PhysicsSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scene = VX::CreatePhysicsScene(&world, nullptr, nullptr);
        ASSERT_NE(scene, nullptr);
    }
    void TearDown() override { VX::DestroyPhysicsWorld(); }

    static Ogre::Matrix4 At(const Ogre::Vector3& p, const Ogre::Vector3& scale = Ogre::Vector3::UNIT_SCALE,
                            const Ogre::Quaternion& q = Ogre::Quaternion::IDENTITY)
    {
        Ogre::Matrix4 m;
        m.makeTransform(p, scale, q);
        return m;
    }

    // The group goes on both the shape and the actor: the shape's group decides collisions and ray
    // masks, the actor's the pair flags.
    VX::Physics::Body* Sphere(const Ogre::Vector3& p, float radius, int group, float mass = 10.0f)
    {
        auto* s = new VX::Physics::Sphere(radius);
        s->SetGroup(group);
        VX::Physics::RigidBodyDescription d;
        d.mass = mass;
        d.actorGroup = group;
        return scene->CreateBody(p, s, Ogre::Quaternion::IDENTITY, d);
    }

    // size is the full edge length: 50 high and centred at y = 25 puts the top at 50.
    VX::Physics::SceneGeometry* StaticBox(const Ogre::Vector3& p, const Ogre::Vector3& size, int group,
                                          const Ogre::Vector3& scale = Ogre::Vector3::UNIT_SCALE)
    {
        auto* b = new VX::Physics::Box(size);
        b->SetGroup(group);
        VX::Physics::RigidBodyDescription d;
        d.actorGroup = group;
        return scene->CreateSceneGeometry(b, At(p, scale), d);
    }

    VX::Physics::SceneGeometry* GroundPlane()
    {
        auto* plane = new VX::Physics::PlaneGeometry(0.0f, Ogre::Vector3::UNIT_Y);
        plane->SetGroup(8);
        VX::Physics::RigidBodyDescription d;
        d.actorGroup = 8;
        return scene->CreateSceneGeometry(plane, Ogre::Matrix4::IDENTITY, d);
    }

    // The time passed matches the fixed step, so n calls run n steps.
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i)
            scene->Simulate(1.0f / 30.0f);
    }

    VX::Physics::World* world = nullptr;
    VX::Physics::Scene* scene = nullptr;
};

// Stands in for a game entity behind an owner link (never dereferenced).
inline CWorldEntity* FakeOwner(int n) { return reinterpret_cast<CWorldEntity*>(static_cast<std::uintptr_t>(0x1000 + n * 16)); }
