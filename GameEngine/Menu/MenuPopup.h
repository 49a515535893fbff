#pragma once
// The yes/no question in an overlay of its own (P + "/Yes", P + "/No", their
// "_highlight"s, P + "_container" with P + "_bg"), shown over the black
// filter "Menu/FSFilterBlack"; and the menu entries that ask one.
#include "GameEngine/Menu/MenuItem.h"

class CMenuPopup
{
public:
    explicit CMenuPopup(const std::string& popupName);
    virtual ~CMenuPopup() = default;

    virtual void OnConfirm();
    virtual bool KeyPressed(const OIS::KeyEvent& e);
    virtual bool MousePressed(const OIS::MouseEvent& e, OIS::MouseButtonID button);
    virtual bool MouseReleased(const OIS::MouseEvent& e, OIS::MouseButtonID button);
    bool MouseMoved(const OIS::MouseEvent& e);

    void Open();
    void Close();
    void SetChoice(int choice);
    bool IsOpen() const { return m_open; }
    int GetChoice() const { return m_choice; }
    const std::string& GetPopupName() const { return m_popupName; }

private:
    bool AnswerContains(int answer, float x, float y) const;

    bool m_open = false;
    std::string m_popupName;
    int m_choice = 0; // 0 Yes, 1 No
    VX::Menu::IMenuElement* m_answer[2] = {nullptr, nullptr};
    VX::Menu::IMenuElement* m_answerHighlight[2] = {nullptr, nullptr};
};

class CMenuItem_Query : public CMenuItem_TextArea, public CMenuPopup
{
public:
    CMenuItem_Query(const std::string& name, const std::string& popupName);
    bool KeyPressed(const OIS::KeyEvent& e) override { return CMenuPopup::KeyPressed(e); }
    bool MouseMoved(const OIS::MouseEvent& e) override { return CMenuPopup::MouseMoved(e); }
    bool MousePressed(const OIS::MouseEvent&, OIS::MouseButtonID) override { return true; }
    bool MouseReleased(const OIS::MouseEvent& e, OIS::MouseButtonID button) override
    {
        return CMenuPopup::MouseReleased(e, button);
    }
};

// Starting a new story asks only when there is a save file to lose.
class CMenuItem_Query_NewGame : public CMenuItem_Query
{
public:
    using CMenuItem_Query::CMenuItem_Query;
    bool KeyPressed(const OIS::KeyEvent& e) override;
    bool MouseReleased(const OIS::MouseEvent& e, OIS::MouseButtonID button) override;
};
