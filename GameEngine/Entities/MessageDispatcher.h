#pragma once
// Delivers telegrams between entities by id: at once for a delay of 0 or
// less, else at the first frame after the dispatch time.
#include <cstddef>
#include <cstdint>
#include <set>

#include "GameEngine/Entities/Telegram.h"

// Queue order: dispatch time, then the order of sending. A strict weak
// ordering, so the queue never relies on undefined behaviour; duplicates
// are found explicitly when a telegram is queued.
struct TelegramLess
{
    struct Entry
    {
        Telegram telegram;
        uint64_t sequence;
    };
    bool operator()(const Entry& a, const Entry& b) const
    {
        if (a.telegram.dispatchTime != b.telegram.dispatchTime)
            return a.telegram.dispatchTime < b.telegram.dispatchTime;
        return a.sequence < b.sequence;
    }
};

class CMessageDispatcher
{
public:
    void SendTelegram(int sender, int receiver, int msg, void* extraInfo = nullptr, double delay = 0.0);
    void DeliverDueTelegrams();

    size_t GetQueuedCount() const { return m_queue.size(); }
    // Drops every queued telegram (used when the program shuts down).
    void Clear() { m_queue.clear(); }

private:
    using Queue = std::set<TelegramLess::Entry, TelegramLess>;

    // A telegram with the same sender, receiver and number already queued
    // less than kTelegramMergeWindow away (but not at the very same time).
    bool HasDuplicate(const Telegram& t) const;

    Queue m_queue;
    uint64_t m_sequence = 0;
};

CMessageDispatcher& GetMessageDispatcher();
