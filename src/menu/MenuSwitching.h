#pragma once
#include "engine/GameObject.h"

/// The menu objects that the menu's buttons show and hide in fixed sets. Each
/// switching behaviour holds the references it needs (scene content wires them).
struct MenuObjects
{
    ObjectRef scrollView;    ///< the stage list
    ObjectRef buyItemBtn;    ///< item-shop button
    ObjectRef boostBtn;      ///< boost button
    ObjectRef itemPosBtn;    ///< owned-items button
    ObjectRef adBtn;         ///< rewarded-video button
    ObjectRef adText;        ///< reward caption
    ObjectRef playGameBtn;   ///< next-stage button
    ObjectRef gameInfoBtn;   ///< game-info button
    ObjectRef titleBtn;      ///< back-to-title button
    ObjectRef buyItemScreen; ///< the shop screen of the item shop and the boosts
    ObjectRef AddBall;       ///< the extra-ball row of the shop screen
    ObjectRef HP;            ///< the life row of the shop screen
    ObjectRef itemPoss;      ///< owned-items panel
    ObjectRef gameDes;       ///< game description panel
    ObjectRef poricyBtn;     ///< privacy button, shown with the description
    ObjectRef reviewPanel;   ///< review prompt
    ObjectRef panel;         ///< the review prompt's backdrop
};

/// The moments that switch the menu's objects: the menu's start in normal (S0)
/// and after-clear mode (S1); the toggle in after-clear mode (T1), from the
/// stage list to the menu (TM) and back (TL); the item shop, the boosts, the
/// owned items, the game description; the rewarded video in normal (V0) and
/// after-clear mode (V1).
enum class MenuSwitch
{
    S0,
    S1,
    T1,
    TM,
    TL,
    Shop,
    Boost,
    Own,
    Info,
    V0,
    V1
};

/// Shows and hides the objects as the moment's column of the switching table
/// says; objects the column leaves alone keep their state. The review prompt
/// of S0 is shown by the menu start itself, only when due.
void SwitchMenu(const MenuObjects& objects, MenuSwitch moment);
