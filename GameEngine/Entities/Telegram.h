#pragma once
// A message between entities by id, delivered at once or at a dispatch time
// on the game clock.

// Message numbers (no message has the number 2).
enum EMessage
{
    MSG_RESCUE_SPAWN_TICK = 0,     // rescue point to itself: spawn one civilian
    MSG_CIVILIAN_BOARDED = 1,      // car to civilian
    MSG_ACTIVATE_TRIGGER = 3,      // activate a linked rescue point or safe house
    MSG_SURVIVORS_LEAVING = 4,     // rescue point to its hideout
    MSG_UNLOAD_PASSENGERS = 5,     // safe house to car; car at the safe house to mission
    MSG_GET_OUT = 6,               // to a passenger; passenger delivered (car, rescue point, mission)
    MSG_ALL_PASSENGERS_ABOARD = 7, // car to mission
    MSG_PASSENGERS_EXPECTED = 8,   // rescue point to car; extra: pointer to a 32-bit count
    MSG_ATTACKERS_ADDED = 9,       // to a hideout; extra: pointer to a 32-bit count
    MSG_ATTACKER_GONE = 10,        // dying zombie to its hideout
    MSG_DAMAGE = 11,               // extra: DamageInfo
    MSG_BURN_TICK = 12,            // burning zombie to itself
    MSG_HIDEOUT_FELL = 13          // hideout to mission
};

struct Telegram
{
    int sender = -1;
    int receiver = -1;
    int msg = -1;
    double dispatchTime = 0.0; // 0 for immediate delivery
    void* extraInfo = nullptr; // owned by the sender

    Telegram() = default;
    Telegram(double time, int senderId, int receiverId, int message, void* info)
        : sender(senderId), receiver(receiverId), msg(message), dispatchTime(time), extraInfo(info)
    {
    }
};

// Two telegrams to the same receiver from the same sender with the same
// number queued closer than this count as one.
constexpr double kTelegramMergeWindow = 0.00025;

inline bool SameTelegram(const Telegram& a, const Telegram& b)
{
    return a.sender == b.sender && a.receiver == b.receiver && a.msg == b.msg;
}
