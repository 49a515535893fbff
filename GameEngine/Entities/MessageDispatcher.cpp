/*
 * Passes messages between entities by id, either straight into the receiver's handler or through a
 * queue sorted by time. The receiver is looked up when sending and again when delivering, so a
 * delayed telegram whose receiver has gone is dropped.
 */
#include "GameEngine/Entities/MessageDispatcher.h"

#include "GameEngine/Entities/BaseEntity.h"
#include "GameEngine/Entities/EntityManager.h"
#include "GameEngine/GameClock.h"

#include <cmath>

void CMessageDispatcher::SendTelegram(int sender, int receiver, int msg, void* extraInfo, double delay)
{
    CBaseEntity* target = GetEntityManager().GetEntityById(receiver);
    if (!target)
        return;
    Telegram telegram(0.0, sender, receiver, msg, extraInfo);
    if (delay <= 0.0)
    {
        // The handler runs before SendTelegram returns, and no duplicate check applies here.
        target->HandleMessage(telegram);
        return;
    }
    telegram.dispatchTime = VX::NowSeconds() + delay;
    if (HasDuplicate(telegram))
        return;
    m_queue.insert(TelegramLess::Entry{telegram, m_sequence++});
}

bool CMessageDispatcher::HasDuplicate(const Telegram& t) const
{
    Telegram low = t;
    low.dispatchTime = t.dispatchTime - kTelegramMergeWindow;
    // Sequence 0 sorts before any other entry of the same time, so the search starts at the very
    // first telegram in the window.
    for (auto it = m_queue.lower_bound(TelegramLess::Entry{low, 0}); it != m_queue.end(); ++it)
    {
        const Telegram& q = it->telegram;
        if (q.dispatchTime >= t.dispatchTime + kTelegramMergeWindow)
            break;
        // Identical times are separate telegrams that happen together.
        if (q.dispatchTime != t.dispatchTime && std::fabs(q.dispatchTime - t.dispatchTime) < kTelegramMergeWindow
            && SameTelegram(q, t))
            return true;
    }
    return false;
}

void CMessageDispatcher::DeliverDueTelegrams()
{
    const double now = VX::NowSeconds();
    while (!m_queue.empty())
    {
        const auto first = m_queue.begin();
        // A copy, because erasing the entry destroys the original before the handler reads it.
        const Telegram telegram = first->telegram;
        if (!(now > telegram.dispatchTime && telegram.dispatchTime > 0.0))
            break;
        // Taken out before delivery: the handler may queue new telegrams.
        m_queue.erase(first);
        if (CBaseEntity* target = GetEntityManager().GetEntityById(telegram.receiver))
            target->HandleMessage(telegram);
    }
}

CMessageDispatcher& GetMessageDispatcher()
{
    static CMessageDispatcher dispatcher;
    return dispatcher;
}
