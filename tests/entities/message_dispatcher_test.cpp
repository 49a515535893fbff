/*
 * Checks how telegrams get from SendTelegram to an entity's HandleMessage: within the call itself
 * when the delay is zero, otherwise through a queue that DeliverDueTelegrams works off as the
 * clock passes each dispatch time. The fixture installs a manual clock, so a test moves time by
 * exact steps. TestEntity records what arrives, and its onMessage hook lets a test send more from
 * inside a delivery. Dispatcher, entity manager and clock are global and are reset after each
 * test.
 */
#include "GameEngine/Entities/EntityManager.h"
#include "GameEngine/Entities/MessageDispatcher.h"
#include "GameEngine/GameClock.h"
#include "test_entities.h"

#include <gtest/gtest.h>

namespace
{
class DispatcherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A start other than zero keeps the dispatch time 0.0 of an immediate telegram distinct
        // from the current time.
        m_clock.now = 100.0;
        m_clock.Install();
        m_entity = new TestEntity;
    }
    void TearDown() override
    {
        GetMessageDispatcher().Clear();
        GetEntityManager().DeleteAllEntities();
        // The manual clock is a member of the fixture, so it is uninstalled before the fixture is
        // destroyed.
        VX::SetClock({});
    }
    int Id() const { return m_entity->GetID(); }
    CMessageDispatcher& Dispatcher() { return GetMessageDispatcher(); }

    VX::ManualClock m_clock;
    TestEntity* m_entity = nullptr;
};

TEST_F(DispatcherTest, ZeroDelayIsDeliveredBeforeSendReturns)
{
    int extra = 42;
    Dispatcher().SendTelegram(7, Id(), MSG_DAMAGE, &extra, 0.0);
    ASSERT_EQ(m_entity->received.size(), 1u);
    EXPECT_EQ(m_entity->received[0].sender, 7);
    EXPECT_EQ(m_entity->received[0].msg, MSG_DAMAGE);
    EXPECT_EQ(m_entity->received[0].dispatchTime, 0.0);
    EXPECT_EQ(m_entity->received[0].extraInfo, &extra);
    EXPECT_EQ(Dispatcher().GetQueuedCount(), 0u);
}

TEST_F(DispatcherTest, TinyDelayWaitsForAStrictlyLaterFrame)
{
    // Due at 100.000001 while the clock still reads 100.0, so the first delivery finds nothing; at
    // 100.001 it goes out.
    Dispatcher().SendTelegram(Id(), Id(), MSG_BURN_TICK, nullptr, 0.000001);
    Dispatcher().DeliverDueTelegrams();
    EXPECT_TRUE(m_entity->received.empty());
    m_clock.Advance(0.001);
    Dispatcher().DeliverDueTelegrams();
    EXPECT_EQ(m_entity->received.size(), 1u);
}

TEST_F(DispatcherTest, NearDuplicatesMergeAndDistantOnesStay)
{
    const struct
    {
        // Seconds between two otherwise equal sends. A gap of 0.0001 gives due times 101.0 and
        // 101.0001, which become one telegram; 0.0003 leaves two. The clock runs on from case to
        // case, which is harmless as only the gap counts.
        double gap;
        size_t delivered;
    } cases[] = {{0.0001, 1}, {0.0003, 2}};
    for (const auto& c : cases)
    {
        m_entity->received.clear();
        Dispatcher().SendTelegram(Id(), Id(), MSG_BURN_TICK, nullptr, 1.0);
        m_clock.Advance(c.gap);
        Dispatcher().SendTelegram(Id(), Id(), MSG_BURN_TICK, nullptr, 1.0);
        m_clock.Advance(2.0);
        Dispatcher().DeliverDueTelegrams();
        EXPECT_EQ(m_entity->received.size(), c.delivered) << "gap " << c.gap;
    }
}

TEST_F(DispatcherTest, OnlyEqualTelegramsMerge)
{
    TestEntity* other = new TestEntity;
    Dispatcher().SendTelegram(Id(), Id(), MSG_BURN_TICK, nullptr, 1.0);
    // This gap is small enough to merge equal telegrams, so a count of four shows that a different
    // number, sender or receiver keeps them apart.
    m_clock.Advance(0.0001);
    Dispatcher().SendTelegram(Id(), Id(), MSG_DAMAGE, nullptr, 1.0);     // other number
    Dispatcher().SendTelegram(other->GetID(), Id(), MSG_BURN_TICK, nullptr, 1.0); // other sender
    Dispatcher().SendTelegram(Id(), other->GetID(), MSG_BURN_TICK, nullptr, 1.0); // other receiver
    EXPECT_EQ(Dispatcher().GetQueuedCount(), 4u);
}

TEST_F(DispatcherTest, TelegramsAtTheSameTimeAreAllKeptInOrder)
{
    // All three are due at exactly 100.5. Identical times do not merge, even for the two equal
    // MSG_GET_OUT telegrams, unlike times that differ slightly.
    for (int msg : {MSG_GET_OUT, MSG_DAMAGE, MSG_GET_OUT})
        Dispatcher().SendTelegram(Id(), Id(), msg, nullptr, 0.5);
    m_clock.Advance(1.0);
    Dispatcher().DeliverDueTelegrams();
    ASSERT_EQ(m_entity->received.size(), 3u);
    EXPECT_EQ(m_entity->received[1].msg, MSG_DAMAGE);
}

TEST_F(DispatcherTest, DeliveryFollowsTimeNotSendingOrder)
{
    // Due at 101.5, 100.75 and 103.0. With the clock at 102.0 the second goes first, then the
    // first, and the third stays queued.
    Dispatcher().SendTelegram(Id(), Id(), 1, nullptr, 1.5);
    Dispatcher().SendTelegram(Id(), Id(), 2, nullptr, 0.75);
    Dispatcher().SendTelegram(Id(), Id(), 3, nullptr, 3.0);
    m_clock.Advance(2.0);
    Dispatcher().DeliverDueTelegrams();
    ASSERT_EQ(m_entity->received.size(), 2u);
    EXPECT_EQ(m_entity->received[0].msg, 2);
    EXPECT_EQ(m_entity->received[1].msg, 1);
    EXPECT_EQ(Dispatcher().GetQueuedCount(), 1u);
}

TEST_F(DispatcherTest, GoneReceiversGetNothing)
{
    // An unknown receiver is dropped at sending, so the delayed telegram never enters the queue
    // either.
    Dispatcher().SendTelegram(Id(), 999999, MSG_DAMAGE, nullptr, 0.0);
    Dispatcher().SendTelegram(Id(), 999999, MSG_DAMAGE, nullptr, 1.0);
    EXPECT_EQ(Dispatcher().GetQueuedCount(), 0u);

    TestEntity* doomed = new TestEntity;
    // Counted in a local, since the entity and its received list are deleted before the telegram
    // falls due.
    int deliveries = 0;
    doomed->onMessage = [&](const Telegram&) { ++deliveries; };
    Dispatcher().SendTelegram(Id(), doomed->GetID(), MSG_DAMAGE, nullptr, 1.0);
    GetEntityManager().MarkForCleanUp(doomed->GetID());
    GetEntityManager().CleanUp();
    m_clock.Advance(2.0);
    Dispatcher().DeliverDueTelegrams();
    EXPECT_EQ(deliveries, 0);
    EXPECT_EQ(Dispatcher().GetQueuedCount(), 0u);
}

TEST_F(DispatcherTest, HandlersMaySendMore)
{
    // A rescue point's tick queues the next one; an immediate reply nests.
    TestEntity* replier = new TestEntity;
    replier->onMessage = [&](const Telegram& t) {
        if (t.msg == MSG_RESCUE_SPAWN_TICK)
        {
            // Sent at 101.0 from within DeliverDueTelegrams and due at 101.75, so the running pass
            // leaves it in the queue. The advance to 102.0 then delivers it.
            Dispatcher().SendTelegram(replier->GetID(), replier->GetID(), MSG_RESCUE_SPAWN_TICK, nullptr, 0.75);
            Dispatcher().SendTelegram(replier->GetID(), Id(), MSG_GET_OUT, nullptr, 0.0);
        }
    };
    Dispatcher().SendTelegram(Id(), replier->GetID(), MSG_RESCUE_SPAWN_TICK, nullptr, 0.75);
    m_clock.Advance(1.0);
    Dispatcher().DeliverDueTelegrams();
    EXPECT_EQ(replier->received.size(), 1u);
    EXPECT_EQ(m_entity->received.size(), 1u);
    EXPECT_EQ(Dispatcher().GetQueuedCount(), 1u);
    m_clock.Advance(1.0);
    Dispatcher().DeliverDueTelegrams();
    EXPECT_EQ(replier->received.size(), 2u);
}
} // namespace
