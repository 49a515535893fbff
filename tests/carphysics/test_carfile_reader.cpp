/*
 * Checks how car files become builder settings, and which errors bad files give. Most tests load a
 * real car file, change its tree in memory and read it back; the file on disk stays as it was, and
 * each case loads its own copy. Good input is judged by the builder's fields or the assembled
 * parts, bad input by the text that ErrorOf returns. That text should name the car file and the
 * element at fault, so the expected strings are tied to the reader's wording.
 */
#include "tests/carphysics/TestCar.h"

#include "GameEngine/CarPhysics/Engines.h"
#include "GameEngine/CarPhysics/Transmissions.h"

#include <OgreException.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// The element at a "/"-separated path below the root (first of each name).
TiXmlElement* Find(TiXmlDocument& doc, const std::string& path)
{
    // The root's own name is not part of the path. "physics/wheels/wheel/mass" therefore means the
    // mass of the first wheel, and a name that is not found ends the walk with null.
    TiXmlElement* e = doc.RootElement();
    std::istringstream parts(path);
    std::string part;
    while (e && std::getline(parts, part, '/'))
        e = e->FirstChildElement(part.c_str());
    return e;
}

void Remove(TiXmlDocument& doc, const std::string& path)
{
    TiXmlElement* e = Find(doc, path);
    ASSERT_TRUE(e) << path;
    // TinyXML deletes the child it removes, so `e` must not be used after this.
    e->Parent()->RemoveChild(e);
}

// Runs the three stages a car file must pass: the physics block, the controller block and the
// assembly. It returns the first Ogre error, or an empty string if all succeed. Assembly is
// included because some faults may only show when the parts are made. Exceptions of other types
// pass through and fail the test.
std::string ErrorOf(TiXmlDocument& doc)
{
    try
    {
        CarPhysicsBuilder b(nullptr, nullptr, nullptr);
        ReadCarPhysicsBlock(b, doc, "taxi.xml");
        ReadCarPhysicsControllerBlock(doc, "taxi.xml");
        AssembleOnTestBridge(b, kTestHull, 1.0f);
    }
    catch (const Ogre::Exception& e)
    {
        return e.getDescription();
    }
    return "";
}

} // namespace

TEST(CarFileReader, ScalesLengthsAndTorquesButTakesCogAsWritten)
{
    TiXmlDocument doc = LoadCarDocument("taxi");
    // A value other than zero is needed to tell the two treatments apart: scaled like the other
    // lengths, 2 would become 40.
    Find(doc, "physics/chassis/cog")->SetAttribute("y", "2");
    CarPhysicsBuilder b(nullptr, nullptr, nullptr);
    ReadCarPhysicsBlock(b, doc, "taxi.xml");
    EXPECT_EQ(b.centreOfMass, Ogre::Vector3(0, 2, 0));
    EXPECT_FLOAT_EQ(b.gravity.y, -9.8f * 20.0f);
    ASSERT_EQ(b.wheels.size(), 4u);
    // One metre is 20 units, so a radius of 0.33 m becomes 6.6.
    EXPECT_FLOAT_EQ(b.wheels[0].radius, 0.33f * 20.0f);
    EXPECT_FLOAT_EQ(b.wheels[0].localPosition.x, 1.35f * 20.0f);
    EXPECT_NEAR(b.wheels[0].maxSteeringAngle, Ogre::Degree(32).valueRadians(), 1e-6);
    EXPECT_FLOAT_EQ(b.wheels[2].handbrakeForce, 2000.0f);
    EXPECT_EQ(b.wheels[3].boneName, "wheel_rr");
    EXPECT_EQ(b.engineType, "normal");
    EXPECT_EQ(b.transmissionType, "automatic");
    EXPECT_FLOAT_EQ(b.upRpm, 5500.0f);
    // A smooth fit through the points: near the peak, not through it.
    EXPECT_NEAR(b.engineCharacteristic->Value(4000.0f), 200.0f * 400.0f, 0.1f * 200.0f * 400.0f);
    ASSERT_EQ(b.thrusterRecords.size(), 1u);
    EXPECT_FLOAT_EQ(b.thrusterRecords[0].position.x, -2.25f * 20.0f);
    EXPECT_EQ(b.thrusterRecords[0].forward, Ogre::Vector3(-1, 0, 0));
}

TEST(CarFileReader, EmptyEngineTypeAndNoTransmissionGiveSimpleParts)
{
    TiXmlDocument doc = LoadCarDocument("taxi");
    Find(doc, "physics/engine")->SetAttribute("type", "");
    Remove(doc, "physics/transmission");
    CarPhysicsBuilder b(nullptr, nullptr, nullptr);
    ReadCarPhysicsBlock(b, doc, "taxi.xml");
    EXPECT_EQ(b.engineType, "simple");
    // Torque holds length squared, so it scales by 20 * 20 = 400: 200 becomes 80000.
    EXPECT_FLOAT_EQ(b.maxTorque, 200.0f * 400.0f);
    TestCar t = AssembleOnTestBridge(b, kTestHull, 1.0f);
    EXPECT_TRUE(std::dynamic_pointer_cast<SimpleEngine>(t.car->GetEngine()));
    EXPECT_TRUE(std::dynamic_pointer_cast<SimpleTransmission>(t.car->GetTransmission()));
}

TEST(CarFileReader, MissingRequiredPartsNameTheFileAndTheElement)
{
    // These must match the car files' own spelling, "longnitudal_force" included, or Remove finds
    // nothing and fails.
    const char* paths[] = {"physics/chassis/mass", "physics/wheels/wheel/radius", "physics/wheels/wheel/bone",
                           "physics/wheels/wheel/longnitudal_force", "physics/resistance",
                           "physics_controller/turning"};
    for (const char* path : paths)
    {
        TiXmlDocument doc = LoadCarDocument("taxi");
        Remove(doc, path);
        const std::string error = ErrorOf(doc);
        EXPECT_NE(error.find("taxi.xml"), std::string::npos) << path << ": " << error;
        // Only the last name is looked for, such as "radius", so the message may write the rest of
        // the path in its own way.
        const std::string leaf = std::string(path).substr(std::string(path).find_last_of('/') + 1);
        EXPECT_NE(error.find(leaf), std::string::npos) << path << ": " << error;
    }
    TiXmlDocument doc = LoadCarDocument("taxi");
    Find(doc, "physics/wheels/wheel/damper")->RemoveAttribute("type");
    // Attributes are reported as element@attribute.
    EXPECT_NE(ErrorOf(doc).find("damper@type"), std::string::npos);
}

TEST(CarFileReader, BadNumbersAndZeroMassesAreRefused)
{
    struct Row
    {
        const char* path;
        const char* text;
        const char* expect;
    };
    // Messages count wheels from 1, so the first wheel is wheel[1].
    for (const Row& r : {Row{"physics/chassis/mass", "0", "physics/chassis/mass must be above 0"},
                         Row{"physics/wheels/wheel/mass", "0", "wheel[1]/mass must be above 0"},
                         Row{"physics/chassis/mass", "heavy", "not a number"}})
    {
        TiXmlDocument doc = LoadCarDocument("taxi");
        TiXmlElement* e = Find(doc, r.path);
        e->Clear();
        // The document takes ownership of the new text node and deletes it later.
        e->LinkEndChild(new TiXmlText(r.text));
        EXPECT_NE(ErrorOf(doc).find(r.expect), std::string::npos) << r.path << ": " << ErrorOf(doc);
    }
}

TEST(CarFileReader, GearboxesThatCannotDriveAndHugeWholeNumbersAreRefused)
{
    struct Row
    {
        const char* what;
        // A plain function pointer is enough, since none of the lambdas captures anything.
        void (*edit)(TiXmlDocument&);
        const char* expect;
    };
    // The two huge numbers do not fit a 32-bit int, so the expected messages, which show them
    // unharmed, need the range check to come before any conversion.
    const Row rows[] = {
        {"rank 1e12", [](TiXmlDocument& d) { Find(d, "physics/engine/characteristic")->SetAttribute("rank", "1e12"); },
         "\"physics/engine/characteristic@rank\" value 1e+12 is outside -1000..10"},
        {"no upRpm", [](TiXmlDocument& d) { Find(d, "physics/transmission")->RemoveAttribute("upRpm"); },
         "missing attribute \"physics/transmission@upRpm\""},
        {"positive reverse", [](TiXmlDocument& d) { Find(d, "physics/transmission/gear")->SetAttribute("ratio", "12"); },
         "of gear -1 value 12 must be below 0"},
        {"no first gear",
         [](TiXmlDocument& d) {
             // Renumbers first gear as 6, which is still within -1..20. The range check passes,
             // and the missing first gear is what gets reported.
             for (TiXmlElement* g = Find(d, "physics/transmission/gear"); g; g = g->NextSiblingElement("gear"))
                 if (std::string(g->Attribute("no")) == "1")
                     g->SetAttribute("no", "6");
         },
         "\"physics/transmission\" of type \"automatic\" has no gear no=\"1\""},
        {"gear 3000000000", [](TiXmlDocument& d) { Find(d, "physics/transmission/gear")->SetAttribute("no", "3e9"); },
         "\"physics/transmission/gear@no\" value 3e+09 is outside -1..20"},
    };
    for (const Row& r : rows)
    {
        TiXmlDocument doc = LoadCarDocument("taxi");
        r.edit(doc);
        const std::string error = ErrorOf(doc);
        EXPECT_NE(error.find("taxi.xml"), std::string::npos) << r.what << ": " << error;
        EXPECT_NE(error.find(r.expect), std::string::npos) << r.what << ": " << error;
    }
}

TEST(CarFileReader, UnsolvableTorqueCurveIsReported)
{
    TiXmlDocument doc = LoadCarDocument("taxi");
    // 9 is inside the accepted range of -1000..10, so the error must come from fitting the curve,
    // not from the range check.
    Find(doc, "physics/engine/characteristic")->SetAttribute("rank", "9");
    const std::string error = ErrorOf(doc);
    EXPECT_NE(error.find("taxi.xml"), std::string::npos) << error;
    EXPECT_NE(error.find("characteristic"), std::string::npos) << error;
}

TEST(CarFileReader, HullNameKeepsThePartBeforeTheFirstDot)
{
    EXPECT_EQ(GetCarCollisionMeshName(GetCarFileName("Scripts/Cars/taxi.xml")), "ogre:Meshes/Cars/taxi_c1.nxs");
    // GetCarFileName strips the folders and the hull name then stops at the first dot, so
    // "bus_old.v2.xml" shares its hull with "bus_old.xml".
    EXPECT_EQ(GetCarCollisionMeshName(GetCarFileName("bus_old.v2.xml")), "ogre:Meshes/Cars/bus_old_c1.nxs");
    EXPECT_EQ(GetCarFileName("limo.xml"), "limo.xml");
}

TEST(CarFileReader, EverySevenCarFileReadsAndAssembles)
{
    for (const char* name : {"taxi", "sports", "limo", "bus_old", "ambulance", "police", "supercar"})
    {
        TiXmlDocument doc = LoadCarDocument(name);
        // An empty string means that reading, controller and assembly all went through.
        EXPECT_EQ(ErrorOf(doc), "") << name;
    }
}
