#include "menu/BuyBtn.h"

#include "engine/Format.h"
#include "services/SeManager.h"
#include "store/SaveStore.h"

#include <string>

std::optional<int> BoostLevelPrice(int level)
{
    if (level < 1 || level > 9)
        return std::nullopt;
    return 200 << (level - 1);
}

std::string OpeningLevelLabel(const ItemKindInfo& row, int level)
{
    return (row.spacedLevelLabel ? "LEVEL " : "LEVEL") + std::to_string(level);
}

void BuyBtn::BoostCoin()
{
    if (auto p = BoostLevelPrice(level))
        boostPrice = *p;
}

void BuyBtn::Update()
{
    if (!buyButton)
        return;
    coin = SaveStore::ReadInt(Keys::Coin, 0);
    if (!dualMode()) {
        buyButton->interactable = coin >= price;
        return;
    }
    buy = SaveStore::ReadInt(Keys::Buy, 0);
    boost = SaveStore::ReadInt(Keys::Boost, 0);
    if (buy == 1) {
        buyButton->interactable = coin >= price;
    } else if (boost == 1) {
        level = SaveStore::ReadInt(row_->levelKey, 1);
        BoostCoin();
        // A level without a price (the top, or a stored value out of range) cannot be bought.
        buyButton->interactable = BoostLevelPrice(level) && coin >= boostPrice;
    }
}

void BuyBtn::OnClick()
{
    if (!dualMode()) {
        BuyItem();
        return;
    }
    buy = SaveStore::ReadInt(Keys::Buy, 0);
    boost = SaveStore::ReadInt(Keys::Boost, 0);
    if (buy == 1)
        BuyItem();
    if (boost == 1)
        BuyLevel();
}

void BuyBtn::BuyItem()
{
    coin = SaveStore::ReadInt(Keys::Coin, 0);
    // The enabled state may be a frame old: a press the coins no longer cover does nothing.
    if (coin < price)
        return;
    SeManager::Instance()->SettingPlaySE_OK();
    quantity = SaveStore::ReadInt(row_->stockKey, 0);
    coin -= price;
    quantity = SaturatingAdd(quantity, 1);
    if (coin_Text)
        coin_Text->SetText(FormatN0(coin));
    SaveStore::WriteInt(Keys::Coin, coin);
    SaveStore::WriteInt(row_->stockKey, quantity);
    SaveStore::Current().CommitSoon();
}

void BuyBtn::BuyLevel()
{
    level = SaveStore::ReadInt(row_->levelKey, 1);
    coin = SaveStore::ReadInt(Keys::Coin, 0);
    const auto cost = BoostLevelPrice(level);
    if (!cost || coin < *cost)
        return;
    SeManager::Instance()->SettingPlaySE_OK();
    boostPrice = *cost;
    coin -= boostPrice;
    level += 1;
    SaveStore::WriteInt(row_->levelKey, level);
    SaveStore::WriteInt(Keys::Coin, coin);
    SaveStore::Current().CommitSoon();
    if (priceText) {
        if (level == 10) {
            priceText->SetText("");
        } else {
            BoostCoin();
            priceText->SetText(std::to_string(boostPrice));
        }
    }
    if (levelText)
        levelText->SetText("LEVEL: " + std::to_string(level));
    if (coin_Text)
        coin_Text->SetText(FormatN0(coin));
}
