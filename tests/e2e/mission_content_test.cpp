// The seventeen mission files against the content and the story: each
// objective's dialogue picture exists, every pickup can appear to a player
// who has the main rewards of the missions before it, and a kill zone holds
// the zombies it sends.
#include <tinyxml.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace
{
std::string Slurp(const fs::path& p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

fs::path MissionFile(const std::string& name) { return fs::path(VX_MEDIA_DIR) / "Scripts" / "Missions" / name; }

// QueryIntAttribute leaves v alone when the attribute is absent or isn't a number, so both cases
// read as 0. The element itself must not be null.
int Int(const TiXmlElement* e, const char* name)
{
    int v = 0;
    e->QueryIntAttribute(name, &v);
    return v;
}

// The upgrade kind a pickup needs: its weapon's, the machine gun's for any
// other weapon name.
std::string KindOfPickup(const TiXmlElement* pickup)
{
    // The element name alone decides here, so a turbo pickup needs no type attribute.
    if (std::string(pickup->Value()) == "pickupTurbo")
        return "turbo";
    // A pickup without a type becomes an empty string and falls through to the machine gun.
    const std::string type = pickup->Attribute("type") ? pickup->Attribute("type") : "";
    // The pickup's word and the reward's word differ: the returned kind has to match what
    // GiveMainRewards leaves after stripping the digits.
    if (type == "rocket")
        return "rockets";
    if (type == "railgun")
        return "railgun";
    if (type == "flameThrower")
        return "flamethrower";
    return "machinegun";
}

// The kinds with a level above 0 once mission n's main rewards are given.
void GiveMainRewards(const TiXmlElement* rewards, int n, std::set<std::string>& kinds)
{
    const TiXmlElement* m = rewards->FirstChildElement(("mission" + std::to_string(n)).c_str());
    // A mission with no entry in the rewards file adds nothing, and the kinds gathered so far
    // stay.
    if (!m)
        return;
    for (const TiXmlElement* r = m->FirstChildElement("reward"); r; r = r->NextSiblingElement("reward"))
        if (r->Attribute("type") && std::string(r->Attribute("type")) == "upgrade")
        {
            std::string value = r->Attribute("value");
            // Only the kind matters, so the level at the end is cut off: "rockets2" would become
            // "rockets". The cast is needed because isdigit is undefined for negative char values.
            while (!value.empty() && std::isdigit(static_cast<unsigned char>(value.back())))
                value.pop_back();
            kinds.insert(value);
        }
}
} // namespace

TEST(MissionContent, TheSeventeenMissionsInStoryOrder)
{
    TiXmlDocument rewardsDoc;
    ASSERT_TRUE(rewardsDoc.LoadFile(MissionFile("mission_rewards.mis").string()));
    const std::string dialogues = Slurp(fs::path(VX_MEDIA_DIR) / "Hud" / "Dialogues.material");
    // Carried from one mission to the next, which is why the loop has to run in story order. It is
    // empty for mission 1.
    std::set<std::string> unlocked;
    int objectives = 0;
    for (int n = 1; n <= 17; ++n)
    {
        SCOPED_TRACE("mission " + std::to_string(n));
        TiXmlDocument doc;
        ASSERT_TRUE(doc.LoadFile(MissionFile("mission_" + std::to_string(n) + ".mis").string()));
        const TiXmlElement* root = doc.RootElement();
        ASSERT_NE(root, nullptr);

        if (const TiXmlElement* list = root->FirstChildElement("objectives"))
        {
            for (const TiXmlElement* o = list->FirstChildElement("objective"); o; o = o->NextSiblingElement("objective"))
            {
                // Objective id 2 of mission 3 gives dialogue_3_2, the name of both the picture and
                // its material.
                const std::string name = "dialogue_" + std::to_string(n) + "_" + std::to_string(Int(o, "id"));
                EXPECT_TRUE(fs::exists(fs::path(VX_CONTENT_DIR) / "Hud" / (name + ".png"))) << name;
                // The newline ends the name, so that dialogue_1_1 is not found inside
                // dialogue_1_10.
                EXPECT_NE(dialogues.find("material HUD/" + name + "\n"), std::string::npos) << name;
                ++objectives;
            }
            for (const TiXmlElement* sub = list->FirstChildElement("subObjective"); sub;
                 sub = sub->NextSiblingElement("subObjective"))
                for (const TiXmlElement* area = sub->FirstChildElement("triggerArea"); area;
                     area = area->NextSiblingElement("triggerArea"))
                {
                    const double cx = Int(area, "x"), cy = Int(area, "y"), radius = Int(area, "radius");
                    for (const TiXmlElement* zs = area->FirstChildElement("zombies"); zs;
                         zs = zs->NextSiblingElement("zombies"))
                        for (const TiXmlElement* z = zs->FirstChildElement("zombie"); z;
                             z = z->NextSiblingElement("zombie"))
                        {
                            const TiXmlElement* origin = z->FirstChildElement("origin");
                            const TiXmlElement* spread = z->FirstChildElement("spread");
                            // Int would dereference a null element below, so a group lacking
                            // either one ends the whole test here.
                            ASSERT_TRUE(origin && spread);
                            // The spawner spreads a group over origin + spread
                            // (the file's y counts the other way from the world's z).
                            for (int corner = 0; corner < 4; ++corner)
                            {
                                // Bit 0 of corner adds the x spread and bit 1 takes off the y
                                // spread. With origin 100, 200 and spread 30, 40, corner 3 is 130,
                                // 160.
                                const double x = Int(origin, "x") + (corner & 1 ? Int(spread, "x") : 0);
                                const double y = Int(origin, "y") - (corner & 2 ? Int(spread, "y") : 0);
                                // A circle is convex, so when the four corners lie inside it the
                                // whole rectangle between them does too. A corner exactly on the
                                // edge fails.
                                EXPECT_LT(std::hypot(x - cx, y - cy), radius)
                                    << "a zombie of the kill zone can start outside it, at " << x << ", " << y;
                            }
                        }
                }
        }

        if (const TiXmlElement* pickups = root->FirstChildElement("pickups"))
            for (const TiXmlElement* p = pickups->FirstChildElement(); p; p = p->NextSiblingElement())
            {
                const std::string element = p->Value();
                // Other kinds of pickup depend on no upgrade level and are passed over.
                if (element != "pickupWeapon" && element != "pickupTurbo")
                    continue;
                // A dummy must be skipped before the lookup, since KindOfPickup would take it for
                // a machine gun pickup.
                if (p->Attribute("type") && std::string(p->Attribute("type")) == "dummy")
                    continue;
                EXPECT_TRUE(unlocked.count(KindOfPickup(p)))
                    << element << " " << (p->Attribute("type") ? p->Attribute("type") : "")
                    << " needs a level no mission before this one gives";
            }
        // This comes after the pickup check on purpose: done earlier, a mission's own reward would
        // count as already owned while that mission is played.
        GiveMainRewards(rewardsDoc.RootElement(), n, unlocked);
    }
    // Missing lists are skipped silently above, so this total keeps the test from passing with
    // hardly an objective checked. It is a sum, not one per mission.
    EXPECT_GE(objectives, 17);
}
