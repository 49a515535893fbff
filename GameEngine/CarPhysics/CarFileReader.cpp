/*
 * Turns the parsed XML of a car file into the settings of a CarPhysicsBuilder and the tuning of
 * the keyboard controller. Both public readers make a Reader for the file name and fetch values
 * through it; a failed lookup or parse throws, so the code after a read uses the value without
 * checking it again. Unit factors are applied during the read, not later in the builder. The
 * builder is filled as the reading goes on: a throw leaves it partly filled, and wheels, thrusters
 * and gears are appended, so each car needs a fresh builder.
 */
#include "GameEngine/CarPhysics/CarFileReader.h"

#include "GameEngine/CarPhysics/Characteristics.h"

#include <OgreException.h>
#include <OgreMath.h>
#include <OgreStringConverter.h>

#include <tinyxml.h>

#include <cmath>
#include <cstdlib>

namespace {

constexpr float METRES = 20.0f;
// 400 is METRES squared: a torque (kg m²/s²) carries length twice, so the two constants must
// change together. A max_torque of 300 becomes 120000.
constexpr float TORQUE = 400.0f;

// Holds nothing but the file name for messages. The path arguments only label errors and play no
// part in the lookup, so they must be kept in step with the element names by hand.
class Reader
{
public:
    explicit Reader(const std::string& fileName) : file(fileName) {}

    // Raises the same error code for a missing element and a malformed number, so a handler can
    // tell them apart only by the text. [[noreturn]] lets the methods below carry on after a check
    // without a dummy return.
    [[noreturn]] void Fail(const std::string& what) const
    {
        OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, "car file " + file + ": " + what, "LoadCarPhysics");
    }

    // Takes the first child of that name and ignores further ones. A null parent counts as a
    // missing child. The element belongs to the document, so the pointer is good only while the
    // document lives.
    const TiXmlElement* Child(const TiXmlElement* parent, const char* name, const std::string& path) const
    {
        const TiXmlElement* e = parent ? parent->FirstChildElement(name) : nullptr;
        if (!e)
            Fail("missing element \"" + path + "\"");
        return e;
    }

    float Number(const std::string& text, const std::string& path) const
    {
        const char* begin = text.c_str();
        char* end = nullptr;
        const float v = std::strtof(begin, &end);
        // strtof skips leading blanks itself but stops at trailing ones, so these are stepped over
        // before the end test: "0.35 " passes, while "0.35m" stops at the m and fails.
        while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r'))
            ++end;
        // isfinite turns away input that strtof itself takes: "nan", "inf" and overflowing values
        // such as "1e50".
        if (end == begin || (end && *end != '\0') || !std::isfinite(v))
            Fail("\"" + path + "\" is not a number: \"" + text + "\"");
        return v;
    }

    float Text(const TiXmlElement* parent, const char* name, const std::string& path) const
    {
        const TiXmlElement* e = Child(parent, name, path);
        // TinyXML gives the text only when it is the element's first child, so an element that
        // opens with a comment or a nested element counts as having no value, like an empty one.
        const char* t = e->GetText();
        if (!t || !*t)
            Fail("element \"" + path + "\" has no value");
        return Number(t, path);
    }

    // A missing numeric attribute reads as 0.
    float Attr(const TiXmlElement* e, const char* name, const std::string& path) const
    {
        const char* a = e->Attribute(name);
        // An empty attribute counts as missing too, but text that is not a number still fails in
        // Number.
        if (!a || !*a)
            return 0.0f;
        return Number(a, path + "@" + name);
    }

    int IntAttr(const TiXmlElement* e, const char* name, const std::string& path, int lowest, int highest) const
    {
        // Read as a float first, so "3" and "3.0" both pass and "3.5" is refused. A missing
        // attribute gives 0, which must then lie within the range.
        const float v = Attr(e, name, path);
        if (v != std::floor(v))
            Fail("\"" + path + "@" + name + "\" is not a whole number");
        // The range is tested before the cast, since casting a float that does not fit an int is
        // undefined.
        if (v < float(lowest) || v > float(highest))
            Fail("\"" + path + "@" + name + "\" value " + Ogre::StringConverter::toString(v) + " is outside "
                 + std::to_string(lowest) + ".." + std::to_string(highest));
        return static_cast<int>(v);
    }

    // Attr cannot tell a missing attribute from a written 0; this can, for attributes that must be
    // present.
    bool Has(const TiXmlElement* e, const char* name) const
    {
        const char* a = e->Attribute(name);
        return a && *a;
    }

    std::string StringAttr(const TiXmlElement* e, const char* name, const std::string& path) const
    {
        const char* a = e->Attribute(name);
        if (!a || !*a)
            Fail("missing attribute \"" + path + "@" + name + "\"");
        return a;
    }

    // Absent components are 0, so x="1" alone gives (1, 0, 0). No unit factor is applied; callers
    // scale the result where it needs it.
    Ogre::Vector3 Vector(const TiXmlElement* e, const std::string& path) const
    {
        return Ogre::Vector3(Attr(e, "x", path), Attr(e, "y", path), Attr(e, "z", path));
    }

    const TiXmlElement* Car(const TiXmlDocument& document) const
    {
        const TiXmlElement* root = document.RootElement();
        if (!root || std::string(root->Value()) != "car")
            Fail("missing root element \"car\"");
        return root;
    }

    std::string file;
};

std::shared_ptr<IVarCharacteristic> Trapezoid(const Reader& r, const TiXmlElement* e, const std::string& path)
{
    return std::make_shared<TrapezoidalCharacteristic>(r.Attr(e, "max", path), r.Attr(e, "slope", path));
}

CarPhysicsBuilder::WheelRecord ReadWheel(const Reader& r, const TiXmlElement* w, const std::string& p)
{
    CarPhysicsBuilder::WheelRecord wheel;
    wheel.radius = r.Text(w, "radius", p + "/radius") * METRES;
    wheel.height = r.Text(w, "height", p + "/height") * METRES;
    wheel.mass = r.Text(w, "mass", p + "/mass");
    wheel.torqueDistribution = r.Text(w, "torque_distribution", p + "/torque_distribution");
    // The file gives degrees and the record wants radians: 30 becomes about 0.524.
    wheel.maxSteeringAngle =
        Ogre::Degree(r.Text(w, "max_steering_angle", p + "/max_steering_angle")).valueRadians();
    wheel.handbrakeSlip = r.Text(w, "handbrake_slip", p + "/handbrake_slip");
    // A force carries length once, so it takes METRES and not TORQUE.
    wheel.handbrakeForce = r.Text(w, "handbrake_force", p + "/handbrake_force") * METRES;
    wheel.handbrakeVelDumping = r.Text(w, "handbrake_vel_dumping", p + "/handbrake_vel_dumping");
    wheel.lateralCharacteristic = Trapezoid(r, r.Child(w, "lateral_force", p + "/lateral_force"), p + "/lateral_force");
    // The lookup matches this spelling exactly; changing it here would refuse car files that use
    // it.
    wheel.longitudinalCharacteristic =
        Trapezoid(r, r.Child(w, "longnitudal_force", p + "/longnitudal_force"), p + "/longnitudal_force");
    const TiXmlElement* lp = r.Child(w, "local_position", p + "/local_position");
    const std::string lpp = p + "/local_position";
    // Unlike Vector, this reads child elements, so x, y and z must all be written, even when 0.
    wheel.localPosition = Ogre::Vector3(r.Text(lp, "x", lpp + "/x"), r.Text(lp, "y", lpp + "/y"),
                                        r.Text(lp, "z", lpp + "/z")) * METRES;
    const TiXmlElement* damper = r.Child(w, "damper", p + "/damper");
    wheel.damperType = r.StringAttr(damper, "type", p + "/damper");
    // These three are taken as written, without a unit factor, and are 0 when absent; only the
    // damper's type is compulsory.
    wheel.k = r.Attr(damper, "k", p + "/damper");
    wheel.c = r.Attr(damper, "c", p + "/damper");
    wheel.L = r.Attr(damper, "L", p + "/damper");
    wheel.boneName = r.StringAttr(r.Child(w, "bone", p + "/bone"), "name", p + "/bone");
    return wheel;
}

} // namespace

std::string GetCarFileName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    // "cars/a.xml" gives "a.xml", and a path ending in "/" gives an empty name. Backslashes do not
    // split.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string GetCarCollisionMeshName(const std::string& fileName)
{
    // Without a "." find returns npos and substr keeps the whole name. Directories are not
    // removed, so the name should come from GetCarFileName first.
    return "ogre:Meshes/Cars/" + fileName.substr(0, fileName.find('.')) + "_c1.nxs";
}

void ReadCarPhysicsBlock(CarPhysicsBuilder& b, const TiXmlDocument& document, const std::string& fileName)
{
    const Reader r(fileName);
    const TiXmlElement* physics = r.Child(r.Car(document), "physics", "car/physics");
    b.sourceName = fileName;

    const TiXmlElement* resistance = r.Child(physics, "resistance", "physics/resistance");
    const float air = r.Attr(resistance, "air", "physics/resistance");
    const float ground = r.Attr(resistance, "ground", "physics/resistance");

    const TiXmlElement* chassis = r.Child(physics, "chassis", "physics/chassis");
    const float mass = r.Text(chassis, "mass", "physics/chassis/mass");

    const TiXmlElement* engine = r.Child(physics, "engine", "physics/engine");
    const char* typeAttr = engine->Attribute("type");
    // An absent or empty type means "simple".
    const std::string engineType = typeAttr && *typeAttr ? typeAttr : "simple";
    b.SetEngineType(engineType);
    // Read before the branch, so max_torque is required for every engine type, although only the
    // else branch stores it.
    const float maxTorque = r.Text(engine, "max_torque", "physics/engine/max_torque") * TORQUE;
    if (engineType == "normal")
    {
        const TiXmlElement* ch = r.Child(engine, "characteristic", "physics/engine/characteristic");
        // The range lets 0 and negative ranks through so that the test below can word their error:
        // a missing rank reads as 0 and gets "must be above 0", while 11 fails here.
        const int rank = r.IntAttr(ch, "rank", "physics/engine/characteristic", -1000, 10);
        LeastSquaresApproxCharacteristic::Points points;
        // Points keep their file order; y is a torque and is scaled, x is taken as written.
        for (const TiXmlElement* p = ch->FirstChildElement("point"); p; p = p->NextSiblingElement("point"))
            points.emplace_back(r.Attr(p, "x", "physics/engine/characteristic/point"),
                                r.Attr(p, "y", "physics/engine/characteristic/point") * TORQUE);
        if (rank <= 0)
            r.Fail("\"physics/engine/characteristic@rank\" must be above 0");
        try
        {
            b.SetEngineCharacteristic(std::make_shared<LeastSquaresApproxCharacteristic>(points, rank));
        }
        catch (const CharacteristicFitError& e)
        {
            // The fit's own error is raised again as an Ogre exception, so a failed fit reaches
            // the caller like other read errors, with the file name added.
            OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                        "car file " + fileName + ": \"physics/engine/characteristic\": " + e.what(),
                        "LoadCarPhysics");
        }
    }
    else
    {
        // Reached for every type but "normal"; an unknown name is not refused here.
        b.maxTorque = maxTorque;
    }
    b.mass = mass;
    b.groundResistance = ground;
    b.airResistance = air;

    const TiXmlElement* wheels = r.Child(physics, "wheels", "physics/wheels");
    int index = 0;
    for (const TiXmlElement* w = wheels->FirstChildElement("wheel"); w; w = w->NextSiblingElement("wheel"))
        b.AddTire(ReadWheel(r, w, "physics/wheels/wheel[" + std::to_string(++index) + "]"));

    if (const TiXmlElement* thrusters = physics->FirstChildElement("thrusters"))
    {
        index = 0;
        for (const TiXmlElement* t = thrusters->FirstChildElement("thruster"); t;
             t = t->NextSiblingElement("thruster"))
        {
            const std::string p = "physics/thrusters/thruster[" + std::to_string(++index) + "]";
            CarPhysicsBuilder::ThrusterRecord rec;
            rec.power = r.Attr(t, "power", p);
            rec.position = r.Vector(r.Child(t, "position", p + "/position"), p + "/position") * METRES;
            // A direction, so it is not scaled like the position. Absent components replace the
            // record's default with 0.
            rec.forward = r.Vector(r.Child(t, "forward", p + "/forward"), p + "/forward");
            rec.airResistance = r.Attr(r.Child(t, "resistance", p + "/resistance"), "air", p + "/resistance");
            b.AddThruster(rec);
        }
    }

    if (const TiXmlElement* tr = physics->FirstChildElement("transmission"))
    {
        const char* t = tr->Attribute("type");
        const std::string type = t && *t ? t : "simple";
        b.SetTransmissionType(type);
        bool firstGear = false;
        for (const TiXmlElement* g = tr->FirstChildElement("gear"); g; g = g->NextSiblingElement("gear"))
        {
            // Gear numbers run from -1 to 20, and a gear without "no" counts as gear 0, whose
            // ratio is not tested below.
            const int no = r.IntAttr(g, "no", "physics/transmission/gear", -1, 20);
            const float ratio = r.Attr(g, "ratio", "physics/transmission/gear");
            const std::string where = "\"physics/transmission/gear@ratio\" of gear " + std::to_string(no) + " value "
                                      + Ogre::StringConverter::toString(ratio);
            // The reverse gear turns the wheels backwards, the others forwards.
            if (no < 0 && !(ratio < 0))
                r.Fail(where + " must be below 0");
            if (no > 0 && !(ratio > 0))
                r.Fail(where + " must be above 0");
            firstGear = firstGear || no == 1;
            b.AddGear(no, ratio);
        }
        // A gearbox starts in first gear.
        if ((type == "automatic" || type == "manual") && !firstGear)
            r.Fail("\"physics/transmission\" of type \"" + type + "\" has no gear no=\"1\"");
        if (type == "automatic")
        {
            // Tested apart from the values so that the message names the missing attribute, not a
            // wrong order. Other gearbox types keep the builder's 6000 and 1000.
            for (const char* rpm : {"upRpm", "downRpm"})
                if (!r.Has(tr, rpm))
                    r.Fail("missing attribute \"physics/transmission@" + std::string(rpm) + "\"");
            b.upRpm = r.Attr(tr, "upRpm", "physics/transmission");
            b.downRpm = r.Attr(tr, "downRpm", "physics/transmission");
            // Equal values are refused too: 1000 and 6000 pass, 3000 and 3000 do not.
            if (!(b.downRpm > 0) || !(b.upRpm > b.downRpm))
                r.Fail("\"physics/transmission\" needs 0 < downRpm < upRpm, not downRpm "
                       + Ogre::StringConverter::toString(b.downRpm) + " and upRpm "
                       + Ogre::StringConverter::toString(b.upRpm));
        }
    }
    else
    {
        // The builder's type starts out empty, so it must be set even when the file has no
        // transmission.
        b.SetTransmissionType("simple");
    }

    if (const TiXmlElement* cog = chassis->FirstChildElement("cog"))
        b.centreOfMass = r.Vector(cog, "physics/chassis/cog");
    // A y of -9.81 becomes -196.2. Without this element the builder's zero stays, and since Build
    // turns the scene's gravity off for the body, the car then has none.
    if (const TiXmlElement* g = chassis->FirstChildElement("gravity"))
        b.gravity = r.Vector(g, "physics/chassis/gravity") * METRES;
}

// The four elements are required, but an absent attribute overwrites the Tuning's initial value
// with 0. Values are passed on unscaled and without a range check.
KeyboardCarPhysicsController::Tuning ReadCarPhysicsControllerBlock(const TiXmlDocument& document,
                                                                   const std::string& fileName)
{
    const Reader r(fileName);
    const TiXmlElement* block = r.Child(r.Car(document), "physics_controller", "car/physics_controller");
    KeyboardCarPhysicsController::Tuning t;
    const TiXmlElement* turning = r.Child(block, "turning", "physics_controller/turning");
    t.turnSpeed = r.Attr(turning, "speed", "physics_controller/turning");
    t.turnAcceleration = r.Attr(turning, "acceleration", "physics_controller/turning");
    t.maxSteerForward = r.Attr(turning, "max_forward", "physics_controller/turning");
    t.maxSteerReverse = r.Attr(turning, "max_reverse", "physics_controller/turning");
    const TiXmlElement* throttle = r.Child(block, "throttle", "physics_controller/throttle");
    t.maxForwardThrottle = r.Attr(throttle, "max_forward", "physics_controller/throttle");
    t.maxReverseThrottle = r.Attr(throttle, "max_reverse", "physics_controller/throttle");
    t.brakePower = r.Attr(r.Child(block, "brake", "physics_controller/brake"), "power", "physics_controller/brake");
    t.autoBrakePower =
        r.Attr(r.Child(block, "auto_brake", "physics_controller/auto_brake"), "power", "physics_controller/auto_brake");
    return t;
}
