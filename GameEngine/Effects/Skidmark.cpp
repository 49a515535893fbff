/*
 * Draws the mark a tracked scene node leaves on the ground, as a billboard chain lying flat. The
 * skid mark listens to its node, so an update of the node reaches UpdateTrail, which during a skid
 * stretches the current chain to the node's position and adds elements at a fixed spacing.
 * StartSegment moves on to the next chain, so earlier marks stay until their chain comes round
 * again. The factory builds skid marks from string parameters and deletes them for the scene
 * manager.
 */
#include "GameEngine/Effects/Skidmark.h"

#include <OgreCamera.h>
#include <OgreException.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>

const Ogre::String Skidmark::FACTORY_TYPE = "Skidmark";

// Shared by all skid marks and empty until assigned; UpdateTrail tests it first, since calling an
// empty std::function throws.
std::function<void()>& SkidmarkSkidNotifier()
{
    static std::function<void()> notifier;
    return notifier;
}

Skidmark::Skidmark(const Ogre::String& name, size_t maxElements, size_t numberOfChains, bool useTextureCoords,
                   bool useColours)
    : Ogre::BillboardChain(name, maxElements, numberOfChains, useTextureCoords, useColours, true)
{
    // Laid flat on the road rather than turned to the camera; the texture's
    // tread runs across the strip.
    setFaceCamera(false, Ogre::Vector3::UNIT_Y);
    setTextureCoordDirection(TCD_V);
}

Skidmark::~Skidmark()
{
    // Otherwise the node would go on calling a deleted listener. If the node dies first,
    // nodeDestroyed has already cleared m_trackedNode.
    if (m_trackedNode && m_trackedNode->getListener() == this)
        m_trackedNode->setListener(nullptr);
}

const Ogre::String& Skidmark::getMovableType() const
{
    // Our own type, so the scene manager hands it back to our factory.
    return FACTORY_TYPE;
}

Ogre::Real Skidmark::getSquaredViewDepth(const Ogre::Camera* cam) const
{
    return m_trackedNode ? m_trackedNode->getSquaredViewDepth(cam) : 0;
}

void Skidmark::addNode(Ogre::Node* node)
{
    if (node->getListener())
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    mName + " cannot monitor node " + node->getName() + " since it already has a listener.",
                    "RibbonTrail::addNode");
    m_trackedNode = node;
    StartSegment();
    node->setListener(this);
}

void Skidmark::StartSegment()
{
    if (m_skidding || !m_trackedNode)
        return;
    // From chain 2 of 3 this goes to 0 and reuses the oldest mark; with a single chain each new
    // skid erases the last one.
    m_currentChain = static_cast<unsigned>((m_currentChain + 1) % mChainCount);
    m_skidding = true;
    ResetChain(m_currentChain, m_trackedNode);
}

Ogre::BillboardChain::Element Skidmark::MakeElement(const Ogre::Vector3& position) const
{
    return Element(position, m_elementWidth, 0.0f, m_elementColour, Ogre::Quaternion::IDENTITY);
}

// Undoes the parent's position, rotation and scale: with the parent at (10, 0, 0), unrotated and
// scaled by 2, a tracked node at (14, 0, 0) gives (2, 0, 0).
Ogre::Vector3 Skidmark::TrackedPositionInOwnSpace() const
{
    Ogre::Vector3 p = m_trackedNode->_getDerivedPosition();
    if (Ogre::Node* parent = mParentNode)
        p = parent->_getDerivedOrientation().Inverse() * (p - parent->_getDerivedPosition()) /
            parent->_getDerivedScale();
    return p;
}

void Skidmark::ResetChain(size_t chain, Ogre::Node* node)
{
    // Read the position first: bringing the node up to date calls our
    // listener, which must not see a half-reset chain.
    Ogre::Node* saved = m_trackedNode;
    m_trackedNode = node;
    const Ogre::Vector3 p = TrackedPositionInOwnSpace();
    m_trackedNode = saved;
    clearChain(chain);
    // Two elements on the same spot: the first stays as the start of the mark, the second is the
    // head that UpdateTrail moves along.
    addChainElement(chain, MakeElement(p));
    addChainElement(chain, MakeElement(p));
}

void Skidmark::UpdateTrail()
{
    if (!m_skidding || !m_trackedNode || m_updating)
        return;
    const size_t index = m_currentChain;
    ChainSegment& seg = mChainSegmentList[index];
    if (seg.head == SEGMENT_EMPTY)
        return;
    // Reading the node's derived position may update it, which calls us back.
    struct Guard
    {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(m_updating);
    bool done = false;
    while (!done)
    {
        Element& head = mChainElementList[seg.start + seg.head];
        size_t nextIndex = seg.head + 1;
        if (nextIndex == mMaxElementsPerChain)
            nextIndex = 0;
        Element& next = mChainElementList[seg.start + nextIndex];

        const Ogre::Vector3 newPos = TrackedPositionInOwnSpace();
        Ogre::Vector3 diff = newPos - next.position;
        const Ogre::Real sqlen = diff.squaredLength();
        // With an element length of 1 and the node 2.5 from next, the head is fixed at 1 and a new
        // head put at 2.5. The remaining 1.5 is still too long, so a second pass fixes one at 2,
        // and the last 0.5 ends the loop.
        if (sqlen >= m_squaredElementLength)
        {
            // Bake the head at one element's length and grow a new head.
            head.position = next.position + diff * (m_elementLength / Ogre::Math::Sqrt(sqlen));
            addChainElement(index, MakeElement(newPos));
            // The reference still names the element just fixed, although seg.head has moved on to
            // the new one.
            diff = newPos - head.position;
            if (diff.squaredLength() <= m_squaredElementLength)
                done = true;
        }
        else
        {
            head.position = newPos;
            done = true;
        }

        if ((seg.tail + 1) % mMaxElementsPerChain == seg.head)
        {
            // Full: pull the tail in as far as the head grew.
            Element& tail = mChainElementList[seg.start + seg.tail];
            const size_t preTailIndex = seg.tail == 0 ? mMaxElementsPerChain - 1 : seg.tail - 1;
            Element& preTail = mChainElementList[seg.start + preTailIndex];
            Ogre::Vector3 tailDiff = tail.position - preTail.position;
            const Ogre::Real tailLength = tailDiff.length();
            if (tailLength > 1e-06)
            {
                // With an element length of 1 and the head 0.25 past the last fixed element, the
                // tail segment shrinks to 0.75.
                tailDiff *= (m_elementLength - diff.length()) / tailLength;
                tail.position = preTail.position + tailDiff;
            }
        }
    }
    // Positions were written straight into the element list, so the base class has to be told to
    // refresh its bounds and vertices.
    mBoundsDirty = true;
    mVertexContentDirty = true;
    // We are inside the scene graph's update here; a direct needUpdate
    // would re-enter it.
    if (mParentNode)
        Ogre::Node::queueNeedUpdate(getParentSceneNode());
    if (SkidmarkSkidNotifier())
        SkidmarkSkidNotifier()();
}

void Skidmark::nodeUpdated(const Ogre::Node*)
{
    UpdateTrail();
}

void Skidmark::nodeDestroyed(const Ogre::Node*)
{
    // Cleared first so the destructor leaves the dying node alone. destroyMovableObject then
    // deletes this object, so nothing may touch it afterwards.
    m_trackedNode = nullptr;
    if (mManager)
        mManager->destroyMovableObject(this);
}

const Ogre::String& SkidmarkFactory::getType() const
{
    return Skidmark::FACTORY_TYPE;
}

Ogre::MovableObject* SkidmarkFactory::createInstanceImpl(const Ogre::String& name,
                                                         const Ogre::NameValuePairList* params)
{
    size_t maxElements = 20;
    size_t numberOfChains = 1;
    bool useTex = true;
    bool useCol = true;
    if (params)
    {
        auto get = [params](const char* key) -> const Ogre::String* {
            auto it = params->find(key);
            return it == params->end() ? nullptr : &it->second;
        };
        if (auto v = get("maxElements"))
            maxElements = Ogre::StringConverter::parseUnsignedInt(*v, 20);
        if (auto v = get("numberOfChains"))
            numberOfChains = Ogre::StringConverter::parseUnsignedInt(*v, 1);
        if (auto v = get("useTextureCoords"))
            useTex = Ogre::StringConverter::parseBool(*v, true);
        if (auto v = get("useVertexColours"))
            useCol = Ogre::StringConverter::parseBool(*v, true);
    }
    // A chain needs room for its two start elements; a skid mark needs a chain.
    maxElements = std::max<size_t>(maxElements, 2);
    // StartSegment takes a modulo by this count, so zero must not get through.
    numberOfChains = std::max<size_t>(numberOfChains, 1);
    return new Skidmark(name, maxElements, numberOfChains, useTex, useCol);
}

void SkidmarkFactory::destroyInstance(Ogre::MovableObject* obj)
{
    delete obj;
}
