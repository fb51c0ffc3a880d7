#include "vocab/TextLanguage.h"

#include "engine/Platform.h"
#include "store/Keys.h"
#include "store/SaveStore.h"

#include <gtest/gtest.h>

namespace {

TEST(TextLanguage, DeviceLanguagesPickTheirColumn)
{
    const std::pair<const char*, TextColumn> cases[] = {
        {"ja", TextColumn::Jp},       {"en", TextColumn::En},
        {"en-GB", TextColumn::En},    {"ru", TextColumn::Ru},
        {"ko-KR", TextColumn::Ko},    {"es", TextColumn::Sp},
        {"ar", TextColumn::Ar},       {"pt_BR.UTF-8", TextColumn::Po},
        {"zh-Hant", TextColumn::Cn},  {"zh_TW", TextColumn::Cn},
        {"zh-HK", TextColumn::Cn},    {"zh-Hant-TW", TextColumn::Cn},
        {"zh", TextColumn::Other},    {"zh-Hans", TextColumn::Other},
        {"zh-CN", TextColumn::Other}, {"zh-Hans-HK", TextColumn::Other},
        {"fr", TextColumn::Other},    {"", TextColumn::Other},
        {"jp", TextColumn::Other}, // the text suffix is not a language code
    };
    for (const auto& [code, column] : cases)
        EXPECT_EQ(DeviceTextColumn(code), column) << code;
}

TEST(TextLanguage, AChosenLanguageWinsAndABadIndexChangesNothing)
{
    auto store = SaveStore::InMemory();
    SaveStore::SetCurrent(store.get());
    ScriptedDevice device;
    device.language = "fr";
    EXPECT_EQ(ChooseTextColumn(device), TextColumn::Other);

    SaveStore::WriteInt(Keys::Lan, 4); // ignored until a language is confirmed
    EXPECT_EQ(ChooseTextColumn(device), TextColumn::Other);

    SaveStore::WriteInt(Keys::TestLan, 1);
    for (int index = 0; index < 8; ++index) {
        SaveStore::WriteInt(Keys::Lan, index);
        EXPECT_EQ(ChooseTextColumn(device), static_cast<TextColumn>(index)) << index;
    }
    for (int index : {-1, 8, 2147483647}) {
        SaveStore::WriteInt(Keys::Lan, index);
        EXPECT_EQ(ChooseTextColumn(device), std::nullopt) << index;
    }
    SaveStore::SetCurrent(nullptr);
}

} // namespace
