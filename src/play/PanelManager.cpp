#include "play/PanelManager.h"

#include "engine/Engine.h"
#include "engine/Format.h"
#include "play/GameManager.h"
#include "vocab/Tags.h"
#include "services/AnalyticsManager.h"
#include "services/BGM.h"
#include "services/SeManager.h"
#include "store/Keys.h"
#include "store/SaveStore.h"
#include "vocab/RoutineNames.h"

namespace {
void SetShown(Text* t, bool shown)
{
    if (t)
        t->gameObject().SetActive(shown);
}

void Fire(Text* t, const char* trigger)
{
    if (t)
        if (auto* a = t->gameObject().GetComponent<Animator>())
            a->SetTrigger(trigger);
}
} // namespace

void PanelManager::Start()
{
    engine().clock().timeScale = 1;
    Playgame();
}

void PanelManager::Playgame()
{
    GOPanel.SetActive(false);
}

void PanelManager::SetPanelColor(const Color& c)
{
    if (GOPanel)
        if (auto* img = GOPanel->GetComponent<Image>())
            img->color = c;
}

void PanelManager::Stopgame()
{
    BGM::Instance()->StopBGM();
    // A stage end is a moment the save must reach the disk.
    SaveStore::Current().CommitSoon();
    clear = SaveStore::ReadInt(Keys::IsGameClear, 0);
    int stage = SaveStore::ReadInt(Keys::StageLevel, 0);
    if (stage < kStageCount && clear == 1) {
        SeManager::Instance()->SettingPlaySE_GameClear();
        SetPanelColor(kClearColor);
        GOPanel.SetActive(true);
        Fire(gameClearMessage, "GameClear");
        StartRoutine("StageClearText", StageClearText());
    } else if (clear == 1 && stage == 50) {
        SeManager::Instance()->SettingPlaySE_GameClear();
        AnalyticsManager::Instance()->LogGameClear();
        StartRoutine("GameComplete", GameComplete());
    }
    if (clear != 0)
        return;
    SeManager::Instance()->SettingPlaySE_GameOver();
    GOPanel.SetActive(true);
    SetShown(gameClearMessage, true);
    Fire(gameClearMessage, "GameOver");
    if (gameClearMessage)
        gameClearMessage->SetText("Game Over");
    Con_Button.SetActive(true);
    Title_Button.SetActive(true);
}

void PanelManager::TallyScore()
{
    SetShown(scoreText, true);
    second = SaveStore::ReadInt(Keys::Second, 0);
    score = SaturatingMul(second, 10);
    StartRoutine("ScoreAnimation", CountUp(Tally::Score, 0, score, 1));
    SeManager::Instance()->SettingPlaySE_Coin();
}

void PanelManager::TallyBonus(int amount)
{
    SetShown(stageBonusText, true);
    bonus = amount;
    StartRoutine("BonusAnimation", CountUp(Tally::Bonus, 0, bonus, 1));
    SeManager::Instance()->SettingPlaySE_Coin();
}

void PanelManager::TallyCoins()
{
    coin = SaveStore::ReadInt(Keys::Coin, 0);
    newCoin = SaturatingAdd(coin, static_cast<long long>(score) + bonus);
    SaveStore::WriteInt(Keys::Coin, newCoin);
    StartRoutine("CoinAnimation", CountUp(Tally::Coin, coin, newCoin, 1));
    SeManager::Instance()->SettingPlaySE_Coin();
}

Routine PanelManager::StageClearText()
{
    SetShown(gameClearMessage, true);
    if (GameObject* banner = engine().Find(ObjectNames::GameOver))
        if (auto* a = banner->GetComponent<Animator>())
            a->SetTrigger("GameClear");
    if (gameClearMessage)
        gameClearMessage->SetText("Stage Clear");
    co_await Wait(1.0f);
    co_await Wait(1.0f);
    TallyScore();
    co_await Wait(1.0f);
    clearStage = SaveStore::ReadInt(Keys::ClearStageNon, 0);
    TallyBonus(SaturatingMul(clearStage, 100));
    co_await Wait(1.0f);
    TallyCoins();
    co_await Wait(1.0f);
    Con_Button.SetActive(true);
    Title_Button.SetActive(true);
    ITemBuyBtn.SetActive(true);
    if (Con_Button)
        if (auto* caption = Con_Button->GetComponentInChildren<Text>())
            caption->SetText("NEXT STAGE");
    co_await Wait(1.0f);
}

Routine PanelManager::GameComplete()
{
    SetPanelColor(kCompleteColor);
    GOPanel.SetActive(true);
    Fire(gameClearMessage, "GameClear");
    if (gameClearMessage)
        gameClearMessage->SetText("Complete");
    SaveStore::WriteInt(Keys::IsGameClear, 1);
    complete = SaturatingAdd(SaveStore::ReadInt(Keys::Complete, 0), 1);
    SaveStore::WriteInt(Keys::Complete, complete);
    if (GameObject* gm = engine().Find(ObjectNames::GameManager))
        if (auto* manager = gm->GetComponent<GameManager>())
            manager->StopRoutine(RoutineNames::MeteoController);
    co_await Wait(1.0f);
    co_await Wait(1.0f);
    TallyScore();
    co_await Wait(1.0f);
    clearStage = SaveStore::ReadInt(Keys::ClearStageNon, 0);
    complete = SaveStore::ReadInt(Keys::Complete, 0);
    TallyBonus(SaturatingMul(clearStage, complete == 1 ? 10000 : 1000));
    co_await Wait(1.0f);
    TallyCoins();
    co_await Wait(1.0f);
    engine().LoadScene(SceneNames::Complete);
}

Routine PanelManager::CountUp(Tally line, int start, int end, int duration)
{
    const double t0 = engine().clock().time;
    const double t1 = t0 + duration;
    Text* label = line == Tally::Score ? scoreText : line == Tally::Bonus ? stageBonusText : coinText;
    for (;;) {
        double now = engine().clock().time;
        if (now >= t1) {
            if (label)
                label->SetText(line == Tally::Score   ? "SCORE  " + std::to_string(score)
                               : line == Tally::Bonus ? "STAGE BONUS  " + std::to_string(bonus)
                                                      : FormatN0(newCoin));
            co_return;
        }
        auto v = static_cast<long long>(start + (now - t0) / duration * (static_cast<double>(end) - start));
        if (label)
            // Every number of the game is grouped the same way, the coin line's way.
            label->SetText(line == Tally::Score   ? "SCORE " + FormatF0(v)
                           : line == Tally::Bonus ? "STAGE BONUS  " + FormatF0(v)
                                                  : FormatN0(v));
        co_await NextFrame();
    }
}
