// Paddle shots and the boss-stage pickup drops of GameManager.
#include "play/GameManager.h"

#include "engine/Engine.h"

void GameManager::BulletLevel() {}
void GameManager::ItemSerect() {}

Routine GameManager::BulletCount()
{
    co_return;
}
Routine GameManager::ItemController()
{
    co_return;
}
