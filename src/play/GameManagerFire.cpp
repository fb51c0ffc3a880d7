// Enemy fire schedules and meteor showers of GameManager.
#include "play/GameManager.h"

#include "engine/Engine.h"

void GameManager::StartFireSchedules() {}
void GameManager::StartUfoBeams() {}
void GameManager::StartMeteors() {}

Routine GameManager::BOSS_BULLET()
{
    co_return;
}
Routine GameManager::BossSub1_BULLET()
{
    co_return;
}
Routine GameManager::BossSub2_BULLET()
{
    co_return;
}
Routine GameManager::PG_BULLET(int)
{
    co_return;
}
Routine GameManager::UFO_Beam_Count()
{
    co_return;
}
Routine GameManager::BulletCount_BOSS()
{
    co_return;
}
Routine GameManager::BulletCount_BossSub(int)
{
    co_return;
}
Routine GameManager::BulletCount_PG(int)
{
    co_return;
}
Routine GameManager::UFO_Beam()
{
    co_return;
}
Routine GameManager::MeteoController()
{
    co_return;
}
Routine GameManager::MeteoCount()
{
    co_return;
}
