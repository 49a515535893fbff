#pragma once
// Dark strips a slipping tyre leaves on the road: a billboard chain that
// grows behind a tracked node, one chain per skid so that separate skids stay
// where they were laid. Each wheel owns one of these with all its chains
// allocated up front; a skid after the last chain wipes and reuses the
// oldest one.
#include <OgreBillboardChain.h>
#include <OgreMovableObject.h>
#include <OgreNode.h>

#include <functional>

class Skidmark : public Ogre::BillboardChain, public Ogre::Node::Listener
{
public:
    static const Ogre::String FACTORY_TYPE;

    Skidmark(const Ogre::String& name, size_t maxElements, size_t numberOfChains, bool useTextureCoords,
             bool useColours);
    ~Skidmark() override;

    // Starts following the node (and lays the start of a skid).
    virtual void addNode(Ogre::Node* node);
    virtual Ogre::Node* getTrackedNode() const { return m_trackedNode; }
    virtual void UpdateTrail();
    virtual void ResetChain(size_t chain, Ogre::Node* node);

    // A new skid on the next chain; nothing while one is already being laid.
    void StartSegment();
    // The tyre grips again: the current strip stops growing and stays.
    void StopSegment() { m_skidding = false; }

    bool IsSkidding() const { return m_skidding; }
    unsigned GetCurrentChain() const { return m_currentChain; }

    Ogre::Real getSquaredViewDepth(const Ogre::Camera* cam) const override;
    const Ogre::String& getMovableType() const override;

    void nodeUpdated(const Ogre::Node* node) override;
    void nodeDestroyed(const Ogre::Node* node) override;

private:
    Ogre::Vector3 TrackedPositionInOwnSpace() const;
    Element MakeElement(const Ogre::Vector3& position) const;

    Ogre::Node* m_trackedNode = nullptr;
    Ogre::Real m_elementLength = 20;
    Ogre::Real m_squaredElementLength = 400;
    Ogre::Real m_elementWidth = 5;
    Ogre::ColourValue m_elementColour = Ogre::ColourValue::White;
    unsigned m_currentChain = 0;
    bool m_skidding = false;
    bool m_updating = false;
};

class SkidmarkFactory : public Ogre::MovableObjectFactory
{
public:
    const Ogre::String& getType() const override;
    void destroyInstance(Ogre::MovableObject* obj) override;

protected:
    Ogre::MovableObject* createInstanceImpl(const Ogre::String& name,
                                            const Ogre::NameValuePairList* params) override;
};

// Raised while a skid grows; the audio system plays the tyre squeal from it.
// Empty until the audio system installs itself.
std::function<void()>& SkidmarkSkidNotifier();
