#pragma once
// Generic state machine over an owner type. The machine owns its states;
// one state object may sit in several slots (current and previous after a
// change to the same state), so a state is deleted only when no slot still
// holds it, and each distinct object exactly once.

template <class Owner>
class IBaseState
{
public:
    IBaseState() = default;
    explicit IBaseState(int id) : m_stateId(id) {}
    virtual ~IBaseState() = default;

    virtual void Enter(Owner* owner) {}
    virtual void Execute(Owner* owner, float dt) {}
    virtual void Exit(Owner* owner) {}

    int GetStateId() const { return m_stateId; }

protected:
    int m_stateId = -1;
};

template <class Owner>
class CStateMachine
{
public:
    using State = IBaseState<Owner>;

    explicit CStateMachine(Owner* owner) : m_owner(owner) {}
    virtual ~CStateMachine()
    {
        State* previous = m_previous;
        State* current = m_current;
        State* global = m_global;
        m_previous = m_current = m_global = nullptr;
        delete previous;
        if (current != previous)
            delete current;
        if (global != previous && global != current)
            delete global;
    }
    CStateMachine(const CStateMachine&) = delete;
    CStateMachine& operator=(const CStateMachine&) = delete;

    void Update(float dt)
    {
        if (m_global)
            m_global->Execute(m_owner, dt);
        if (m_current)
            m_current->Execute(m_owner, dt);
    }

    // Exits the current state; a different new state replaces (and deletes)
    // it; then enters the current one. The same state is exited and
    // re-entered, never deleted.
    void SetCurrentState(State* state)
    {
        if (m_current)
            m_current->Exit(m_owner);
        if (state != m_current)
        {
            State* old = m_current;
            m_current = state;
            Release(old);
        }
        if (m_current)
            m_current->Enter(m_owner);
    }

    // The current state becomes the previous one (the old previous state is
    // deleted unless it is the new state) and the new state is entered.
    void ChangeState(State* state)
    {
        if (m_previous && m_previous != state)
        {
            State* old = m_previous;
            m_previous = nullptr;
            Release(old);
        }
        if (m_current)
            m_current->Exit(m_owner);
        m_previous = m_current;
        m_current = state;
        if (m_current)
            m_current->Enter(m_owner);
    }

    void SetGlobalState(State* state)
    {
        State* old = m_global;
        m_global = state;
        if (old != state)
            Release(old);
    }
    void SetPreviousState(State* state)
    {
        State* old = m_previous;
        m_previous = state;
        if (old != state)
            Release(old);
    }

    State* GetCurrentState() const { return m_current; }
    State* GetPreviousState() const { return m_previous; }
    State* GetGlobalState() const { return m_global; }
    Owner* GetOwner() const { return m_owner; }
    bool IsInState(int stateId) const { return m_current && m_current->GetStateId() == stateId; }

private:
    // Deletes a state that has left its slot unless another slot holds it.
    void Release(State* state)
    {
        if (state && state != m_current && state != m_previous && state != m_global)
            delete state;
    }

    Owner* m_owner;
    State* m_current = nullptr;
    State* m_previous = nullptr;
    State* m_global = nullptr;
};
