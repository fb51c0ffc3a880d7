#pragma once
#include "engine/Behaviour.h"
#include "vocab/ItemKinds.h"

#include <cstdint>

/// A block of the layout that carries one pickup. It takes hits like a block
/// but never changes its look or plays a sound; when it breaks it releases
/// its pickup, provided it bears its kind's tag.
class ItemBlock : public Behaviour
{
public:
    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;

    /// Sets the kind's pickup template field.
    void SetPickupTemplate(ObjectRef pickup) { PickupTemplate() = pickup; }

    int8_t HP = 2;

protected:
    explicit ItemBlock(ItemKind kind) : tag_(ItemKinds::Of(kind).blockTag) {}
    /// The kind's pickup template field.
    virtual ObjectRef& PickupTemplate() = 0;
    /// The release operation: clones the pickup at the origin; the pickup
    /// moves itself to its column when it starts.
    void Release();

private:
    const char* tag_;
};

class ItemBallTag final : public ItemBlock
{
public:
    ItemBallTag() : ItemBlock(ItemKind::AddBall) {}
    void ItemBall() { Release(); }
    ObjectRef Item_Ball;

private:
    ObjectRef& PickupTemplate() override { return Item_Ball; }
};

class ItemBallSpeedUPTag final : public ItemBlock
{
public:
    ItemBallSpeedUPTag() : ItemBlock(ItemKind::SpeedUP) {}
    void ItemBallSpeedUP() { Release(); }
    ObjectRef Item_BallUP;

private:
    ObjectRef& PickupTemplate() override { return Item_BallUP; }
};

/// Its release operation bears the extra-ball block's name.
class ItemSpeedDWTag final : public ItemBlock
{
public:
    ItemSpeedDWTag() : ItemBlock(ItemKind::SpeedDW) {}
    void ItemBall() { Release(); }
    ObjectRef Item_BallDW;

private:
    ObjectRef& PickupTemplate() override { return Item_BallDW; }
};

class ItemPlayerLongTag final : public ItemBlock
{
public:
    ItemPlayerLongTag() : ItemBlock(ItemKind::Long) {}
    void ItemLong() { Release(); }
    ObjectRef Item_Long;

private:
    ObjectRef& PickupTemplate() override { return Item_Long; }
};

class ItemBulletTag final : public ItemBlock
{
public:
    ItemBulletTag() : ItemBlock(ItemKind::Bullet) {}
    void ItemBullet() { Release(); }
    ObjectRef Item_Bullet;

private:
    ObjectRef& PickupTemplate() override { return Item_Bullet; }
};

class ItemLifeTag final : public ItemBlock
{
public:
    ItemLifeTag() : ItemBlock(ItemKind::HP) {}
    void ItemLife() { Release(); }
    ObjectRef Item_Life;

private:
    ObjectRef& PickupTemplate() override { return Item_Life; }
};
