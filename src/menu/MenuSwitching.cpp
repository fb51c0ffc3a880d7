#include "menu/MenuSwitching.h"

#include <array>

namespace {

struct Row
{
    ObjectRef MenuObjects::*first;
    ObjectRef MenuObjects::*second; ///< switched with the first, or null
    /// One cell per moment, in the order of MenuSwitch: '+' shows, '-' hides, '.' leaves alone.
    const char* cells;
};

// Columns:                                          S0 S1 T1 TM TL Shop Boost Own Info V0 V1
constexpr std::array<Row, 13> kTable{{
    {&MenuObjects::scrollView, nullptr, "+---+..----"},
    {&MenuObjects::buyItemBtn, nullptr, ".+++-----++"},
    {&MenuObjects::boostBtn, nullptr, ".+++-----++"},
    {&MenuObjects::itemPosBtn, nullptr, ".+++-----++"},
    {&MenuObjects::adBtn, nullptr, ".+++-----++"},
    {&MenuObjects::adText, nullptr, ".+++-----.."},
    {&MenuObjects::playGameBtn, nullptr, ".++..----.+"},
    {&MenuObjects::gameInfoBtn, nullptr, ".+++-----+-"},
    {&MenuObjects::titleBtn, nullptr, "...+-----++"},
    {&MenuObjects::buyItemScreen, nullptr, "..-.-++--.-"},
    {&MenuObjects::AddBall, &MenuObjects::HP, ".....+-...."},
    {&MenuObjects::itemPoss, nullptr, "..---..+---"},
    {&MenuObjects::gameDes, &MenuObjects::poricyBtn, "..---...+.."},
}};

} // namespace

void SwitchMenu(const MenuObjects& objects, MenuSwitch moment)
{
    const auto column = static_cast<size_t>(moment);
    for (const Row& row : kTable) {
        const char cell = row.cells[column];
        if (cell == '.')
            continue;
        (objects.*row.first).SetActive(cell == '+');
        if (row.second)
            (objects.*row.second).SetActive(cell == '+');
    }
    if (moment == MenuSwitch::S1) {
        objects.reviewPanel.SetActive(false);
        objects.panel.SetActive(false);
    }
}
