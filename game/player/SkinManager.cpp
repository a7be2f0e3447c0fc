/*
 * Looks skins and prices up in a catalogue held by shared pointer and hands a chosen skin to the
 * game through the PlayerHooks callbacks. Queries treat a missing catalogue as an empty one.
 * SetSkin goes through GetSkinSetup first, so a bad kind or index stops there before a hook runs.
 * Ball and background skins reach only the objects registered at that moment, so SetBall and
 * SetBackground must come before SetSkin.
 */
#include "game/player/SkinManager.h"

#include "engine/core/Log.h"
#include "game/player/PlayerHooks.h"
#include "game/player/UserDataManager.h"

namespace keldra {
namespace {

bool IsIndexOf(int32_t index, int32_t count) {
    return index >= 0 && index < count;
}

void ReportBadIndex(const char* operation, E_SKIN_TYPE skinType, int32_t index, int32_t count) {
    engine::LogError("SkinManager:", operation, ": skin ", index, " of kind ", static_cast<int>(skinType),
                     " does not exist (the catalogue has ", count, ")");
}

}  // namespace

// Null means either no catalogue or a kind other than THEME and WALL; BALL has its own element
// type and is handled by the callers.
const std::vector<SkinSetupTheme>* SkinManager::ThemeList(E_SKIN_TYPE skinType) const {
    if (!m_SkinListSetup) return nullptr;
    if (skinType == E_SKIN_TYPE::THEME) return &m_SkinListSetup->m_ThemeSkinList;
    if (skinType == E_SKIN_TYPE::WALL) return &m_SkinListSetup->m_WallSkinList;
    return nullptr;
}

int32_t SkinManager::GetNumSkin(E_SKIN_TYPE skinType) const {
    if (!m_SkinListSetup) return 0;
    if (skinType == E_SKIN_TYPE::BALL) return static_cast<int32_t>(m_SkinListSetup->m_BallSkinList.size());
    if (const auto* list = ThemeList(skinType)) return static_cast<int32_t>(list->size());
    return 0;
}

// The pointer refers into the catalogue and is valid only while that catalogue lives. Without one,
// BALL counts 0 skins and logs the index, while WALL and THEME return null silently.
const ISkinSetup* SkinManager::GetSkinSetup(E_SKIN_TYPE skinType, int32_t index) const {
    bool isKind = skinType == E_SKIN_TYPE::BALL || ThemeList(skinType) != nullptr;
    if (!isKind) return nullptr;
    int32_t count = GetNumSkin(skinType);
    if (!IsIndexOf(index, count)) {
        ReportBadIndex("GetSkinSetup", skinType, index, count);
        return nullptr;
    }
    if (skinType == E_SKIN_TYPE::BALL) return &m_SkinListSetup->m_BallSkinList[static_cast<size_t>(index)];
    return &(*ThemeList(skinType))[static_cast<size_t>(index)];
}

std::span<const int32_t> SkinManager::GetPresentSkinPriorityIndexes() const {
    if (!m_SkinListSetup) return {};
    return m_SkinListSetup->GetPresentSkinPriorityIndexes();
}

// With prices 0, 500, 1000, owning 2 skins gives 1000; owning 3 is past the end and gives
// UNAFFORDABLE_PRICE.
int32_t SkinManager::GetSkinPrice(int32_t numHaveSkins) const {
    int32_t count = m_SkinListSetup ? static_cast<int32_t>(m_SkinListSetup->m_SkinPriceList.size()) : 0;
    if (!IsIndexOf(numHaveSkins, count)) {
        engine::LogError("SkinManager:GetSkinPrice: no price for ", numHaveSkins,
                         " owned skins (the list has ", count, ")");
        return UNAFFORDABLE_PRICE;
    }
    return m_SkinListSetup->GetSkinPrice(numHaveSkins);
}

// Only skins in state RELEASE count as owned. Without a player record the price is entry 0.
int32_t SkinManager::CalcSkinPrice(E_SKIN_TYPE skinType) const {
    const UserDataManager* record = UserDataManager::GetInstance();
    return GetSkinPrice(record ? record->CalcNumHaveSkins(skinType) : 0);
}

void SkinManager::SetSkin(E_SKIN_TYPE skinType, int32_t index) {
    const ISkinSetup* setup = GetSkinSetup(skinType, index);
    if (!setup) return;
    switch (skinType) {
        case E_SKIN_TYPE::BALL: {
            if (!PlayerHooks::ApplyBallSkin) return;
            // The cast holds because GetSkinSetup takes BALL setups only from the ball list.
            const std::string& skinTemplate = static_cast<const SkinSetupBall*>(setup)->GetTemplate();
            for (const auto& ball : m_Ball) {
                if (ball) PlayerHooks::ApplyBallSkin(*ball, skinTemplate);
            }
            return;
        }
        case E_SKIN_TYPE::WALL:
            // Needs no registered object, so it can run at start-up before any wall exists.
            if (PlayerHooks::SetWallTexture)
                PlayerHooks::SetWallTexture(index == 0 ? "" : setup->GetThumbnailSprite());
            return;
        case E_SKIN_TYPE::THEME:
            if (m_Background && PlayerHooks::ApplyBackgroundMaterial)
                PlayerHooks::ApplyBackgroundMaterial(
                    *m_Background, static_cast<const SkinSetupTheme*>(setup)->GetMaterial());
            return;
    }
}

void SkinManager::BGcolor() {
    if (m_Background && PlayerHooks::SetRandomBackgroundColor)
        PlayerHooks::SetRandomBackgroundColor(*m_Background);
}

void SkinManager::BGcolor(engine::Color color) {
    if (m_Background && PlayerHooks::SetBackgroundColor)
        PlayerHooks::SetBackgroundColor(*m_Background, color);
}

}  // namespace keldra
