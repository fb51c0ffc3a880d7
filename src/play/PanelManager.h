#pragma once
#include "engine/Behaviour.h"
#include "engine/Ui.h"

/// Owns the end panel: the stage-clear tally, the completion tally that
/// leads to the end roll, or the game-over panel.
class PanelManager final : public Behaviour
{
public:
    void Start() override;

    void Playgame();
    /// Opens the end panel in the form the stage ended in; called at every stage end.
    void Stopgame();

    ObjectRef GOPanel;
    ObjectRef Con_Button;
    ObjectRef Title_Button;
    ObjectRef ITemBuyBtn;
    Text* gameClearMessage = nullptr;
    Text* scoreText = nullptr;
    Text* stageBonusText = nullptr;
    Text* coinText = nullptr;
    int clear = 0;
    int second = 0, score = 0, clearStage = 0, bonus = 0, complete = 0, coin = 0, newCoin = 0;

    static constexpr Color kClearColor{0, 0, 1, 1};
    static constexpr Color kCompleteColor{1, 0.9215686f, 0.0156863f, 1};

private:
    Routine StageClearText();
    Routine GameComplete();
    enum class Tally
    {
        Score,
        Bonus,
        Coin
    };
    Routine CountUp(Tally line, int start, int end, int duration);
    void TallyScore();
    void TallyBonus(int amount);
    void TallyCoins();
    void SetPanelColor(const Color& c);
};
