/*
 * Pins down the order in which CStateMachine calls Enter, Execute and Exit, and the moment it
 * deletes a state. The machine owns the states passed to it as raw pointers, and one object may be
 * global, current and previous at once, yet must be deleted a single time. LoggingState writes a
 * mark into the owner's log for each event, so a test can compare a whole history as one string.
 */
#include "GameEngine/Entities/StateMachine.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct Owner
{
    std::string log;
};

// Writes "<name>+" on Enter, "<name>-" on Exit, "<name>x" on Execute and
// "<name>~" when deleted.
class LoggingState : public IBaseState<Owner>
{
public:
    LoggingState(Owner& owner, char name) : m_owner(owner), m_name(name) {}
    ~LoggingState() override { m_owner.log += std::string(1, m_name) + "~"; }
    void Enter(Owner* o) override { o->log += std::string(1, m_name) + "+"; }
    void Execute(Owner* o, float) override { o->log += std::string(1, m_name) + "x"; }
    void Exit(Owner* o) override { o->log += std::string(1, m_name) + "-"; }

private:
    // Kept because a destructor receives no owner; the owner must outlive the machine that deletes
    // this state.
    Owner& m_owner;
    char m_name;
};

class StateMachineTest : public ::testing::Test
{
protected:
    LoggingState* State(char name) { return new LoggingState(m_owner, name); }
    Owner m_owner;
};

TEST_F(StateMachineTest, UpdateRunsGlobalThenCurrent)
{
    CStateMachine<Owner> fsm(&m_owner);
    fsm.SetGlobalState(State('G'));
    fsm.SetCurrentState(State('A'));
    m_owner.log.clear();
    fsm.Update(0.1f);
    EXPECT_EQ(m_owner.log, "GxAx");
}

TEST_F(StateMachineTest, SetCurrentStateWithTheSameStateReentersIt)
{
    CStateMachine<Owner> fsm(&m_owner);
    LoggingState* a = State('A');
    fsm.SetCurrentState(a);
    fsm.SetCurrentState(a);
    EXPECT_EQ(m_owner.log, "A+A-A+");
    EXPECT_EQ(fsm.GetCurrentState(), a);
    fsm.SetCurrentState(State('B'));
    // SetCurrentState deletes the state it replaces at once, whereas ChangeState keeps it as the
    // previous one. Setting the same state again only exits and enters it.
    EXPECT_EQ(m_owner.log, "A+A-A+A-A~B+");
}

TEST_F(StateMachineTest, ChangeStateTwiceDeletesTheFirst)
{
    {
        CStateMachine<Owner> fsm(&m_owner);
        fsm.SetCurrentState(State('A'));
        fsm.ChangeState(State('B'));
        fsm.ChangeState(State('C'));
        // A survives the first change as the previous state. The second change deletes it before B
        // exits, since B needs that place.
        EXPECT_EQ(m_owner.log, "A+A-B+A~B-C+");
        m_owner.log.clear();
    }
    EXPECT_EQ(m_owner.log, "B~C~");
}

TEST_F(StateMachineTest, ChangeStateToTheCurrentStateThenAnotherDeletesNothingTwice)
{
    {
        CStateMachine<Owner> fsm(&m_owner);
        LoggingState* a = State('A');
        fsm.SetCurrentState(a);
        fsm.ChangeState(a);
        EXPECT_EQ(fsm.GetPreviousState(), a);
        EXPECT_EQ(fsm.GetCurrentState(), a);
        // A is pushed out as previous but returns to that place as the state just left, so it must
        // survive until C arrives.
        fsm.ChangeState(State('B'));
        EXPECT_EQ(fsm.GetPreviousState(), a);
        fsm.ChangeState(State('C'));
        EXPECT_EQ(m_owner.log, "A+A-A+A-B+A~B-C+");
        m_owner.log.clear();
    }
    EXPECT_EQ(m_owner.log, "B~C~");
}

TEST_F(StateMachineTest, SetCurrentStateWhilePreviousIsTheSameObject)
{
    {
        CStateMachine<Owner> fsm(&m_owner);
        LoggingState* a = State('A');
        fsm.SetCurrentState(a);
        fsm.ChangeState(a);             // a is current and previous
        // Replacing the current state would normally delete it, but here the previous slot still
        // refers to it, so deletion waits for the destructor.
        fsm.SetCurrentState(State('B')); // a stays as the previous state
        EXPECT_EQ(fsm.GetPreviousState(), a);
        EXPECT_EQ(m_owner.log.find("A~"), std::string::npos);
        m_owner.log.clear();
    }
    EXPECT_EQ(m_owner.log, "A~B~");
}

TEST_F(StateMachineTest, DestructorDeletesEachDistinctStateOnce)
{
    {
        CStateMachine<Owner> fsm(&m_owner);
        LoggingState* a = State('A');
        fsm.SetGlobalState(a);
        fsm.SetCurrentState(a);
        fsm.ChangeState(a);
        m_owner.log.clear();
    }
    EXPECT_EQ(m_owner.log, "A~");
}

TEST_F(StateMachineTest, StateIds)
{
    // Overrides nothing, as the base class can be created as it stands; its default id is -1.
    struct Numbered : IBaseState<Owner>
    {
        Numbered() : IBaseState<Owner>(7) {}
    };
    CStateMachine<Owner> fsm(&m_owner);
    EXPECT_EQ(IBaseState<Owner>().GetStateId(), -1);
    fsm.SetCurrentState(new Numbered);
    EXPECT_TRUE(fsm.IsInState(7));
}
} // namespace
