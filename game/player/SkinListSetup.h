#pragma once
// The skin catalogue, a data asset: every ball, theme and wall skin by index (index 0 of each kind
// is the default skin every player owns), the order in which the present gauge gives ball skins,
// and the prices.
//
//   {
//     "m_BallSkinList":  [{"m_ThumbnailSprite": "skins/ball_00", "m_Template": "skins/BallSkin00"}, ...],
//     "m_ThemeSkinList": [{"m_ThumbnailSprite": "skins/theme_00", "m_Material": "skins/Theme00",
//                          "texture": "skins/theme_00_tex"}, ...],
//     "m_WallSkinList":  [{"m_ThumbnailSprite": "skins/wall_00"}, ...],
//     "m_PresentSkinPriorityIndexes": [4, 2, 7],
//     "m_SkinPriceList": [0, 500, 1000, ...]
//   }
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/core/Template.h"
#include "game/player/SkinSetup.h"

namespace keldra {

struct SkinListSetup {
    std::vector<SkinSetupBall> m_BallSkinList;
    std::vector<SkinSetupTheme> m_ThemeSkinList;
    std::vector<SkinSetupTheme> m_WallSkinList;
    // Ball skin indices, first given first.
    std::vector<int32_t> m_PresentSkinPriorityIndexes;
    // Entry n: the price of the next skin of a kind when the player owns n skins of that kind.
    std::vector<int32_t> m_SkinPriceList;

    const std::vector<SkinSetupBall>& GetBallSkinList() const { return m_BallSkinList; }
    const std::vector<SkinSetupTheme>& GetThemeSkinList() const { return m_ThemeSkinList; }
    const std::vector<SkinSetupTheme>& GetWallSkinList() const { return m_WallSkinList; }
    std::span<const int32_t> GetPresentSkinPriorityIndexes() const { return m_PresentSkinPriorityIndexes; }
    // numHave must be an index of the price list; SkinManager::GetSkinPrice checks it.
    int32_t GetSkinPrice(int32_t numHave) const { return m_SkinPriceList[static_cast<size_t>(numHave)]; }

    // As a data asset named by content fields (see engine/core/Template.h).
    static engine::Result<SkinListSetup> ParseAsset(const engine::JsonValue& json,
                                                    const engine::AssetSource& source);
};

// Every field is required except a skin's "texture" and a wall skin's "m_Material". Besides the
// field types, the file must give each kind at least one skin, present indices that name ball
// skins, and prices that are not negative, at least as many as the longest skin list has skins.
// `file` only labels the errors.
engine::Result<SkinListSetup> ParseSkinListSetup(const engine::JsonValue& json);
engine::Result<SkinListSetup> LoadSkinListSetup(const std::filesystem::path& file);

}  // namespace keldra
