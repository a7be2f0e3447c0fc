/*
 * Turns the JSON of a skin catalogue into a filled SkinListSetup, or into the first error in a
 * fixed order of steps. Two readers append one skin per list entry, and three checks then compare
 * the filled lists with each other, so the reads have to come first. ParseSkinListSetup holds that
 * order, and both the file loader and the asset entry point end in it, so a catalogue meets the
 * same rules by either route.
 */
#include "game/player/SkinListSetup.h"

#include <algorithm>

#include "game/player/AssetFields.h"

namespace keldra {
namespace {

engine::Status ReadBallSkins(AssetObject& root, std::vector<SkinSetupBall>& out) {
    return root.ReadObjectList("m_BallSkinList", [&out](AssetObject& item) -> engine::Status {
        SkinSetupBall skin;
        if (engine::Status status = item.Read("m_ThumbnailSprite", skin.m_ThumbnailSprite); !status)
            return status;
        if (engine::Status status = item.Read("m_Template", skin.m_Template); !status) return status;
        // Reached only when both fields were read, so a half-read skin never enters the list.
        out.push_back(std::move(skin));
        return engine::Status::Ok();
    });
}

// Theme skins are background materials, so theirs is required; a wall skin is only its picture.
engine::Status ReadThemeSkins(AssetObject& root, std::string_view name, bool isMaterialRequired,
                              std::vector<SkinSetupTheme>& out) {
    return root.ReadObjectList(name, [&out, isMaterialRequired](AssetObject& item) -> engine::Status {
        SkinSetupTheme skin;
        if (engine::Status status = item.Read("m_ThumbnailSprite", skin.m_ThumbnailSprite); !status)
            return status;
        // Only the chosen read runs. A wall skin may still carry a material, which is then kept.
        engine::Status material = isMaterialRequired ? item.Read("m_Material", skin.m_Material)
                                                     : item.ReadOptional("m_Material", skin.m_Material);
        if (!material) return material;
        if (engine::Status status = item.ReadOptional("texture", skin.texture); !status) return status;
        out.push_back(std::move(skin));
        return engine::Status::Ok();
    });
}

engine::Status CheckEachKindHasDefault(const AssetObject& root, const SkinListSetup& setup) {
    if (setup.m_BallSkinList.empty())
        return root.Context("m_BallSkinList").Fail("needs at least the default skin");
    if (setup.m_ThemeSkinList.empty())
        return root.Context("m_ThemeSkinList").Fail("needs at least the default skin");
    if (setup.m_WallSkinList.empty())
        return root.Context("m_WallSkinList").Fail("needs at least the default skin");
    return engine::Status::Ok();
}

// An empty order passes, and so does an index listed twice.
engine::Status CheckPresentOrder(const AssetObject& root, const SkinListSetup& setup) {
    const auto& order = setup.m_PresentSkinPriorityIndexes;
    for (size_t i = 0; i < order.size(); ++i) {
        // With 8 ball skins, 0 to 7 pass, while 8 and -1 are refused.
        if (order[i] < 0 || static_cast<size_t>(order[i]) >= setup.m_BallSkinList.size()) {
            auto context = root.Context("m_PresentSkinPriorityIndexes");
            context.location += "[" + std::to_string(i) + "]";
            return context.Fail("ball skin " + std::to_string(order[i]) + " does not exist (the list has " +
                                std::to_string(setup.m_BallSkinList.size()) + ")");
        }
    }
    return engine::Status::Ok();
}

// The price of the next skin is looked up by the number already owned, which runs up to one less
// than the kind's number of skins.
engine::Status CheckPrices(const AssetObject& root, const SkinListSetup& setup) {
    const auto& prices = setup.m_SkinPriceList;
    // One price list serves all kinds, so the longest decides: 8 ball, 5 theme and 3 wall skins
    // need at least 8 prices, entry 7 being the price of the eighth ball skin.
    size_t longest =
        std::max({setup.m_BallSkinList.size(), setup.m_ThemeSkinList.size(), setup.m_WallSkinList.size()});
    if (prices.size() < longest)
        return root.Context("m_SkinPriceList")
            .Fail("has " + std::to_string(prices.size()) + " prices but the longest skin list has " +
                  std::to_string(longest) + " skins");
    // Surplus prices are allowed but must not be negative either.
    for (size_t i = 0; i < prices.size(); ++i) {
        if (prices[i] >= 0) continue;
        auto context = root.Context("m_SkinPriceList");
        context.location += "[" + std::to_string(i) + "]";
        return context.Fail("a price cannot be negative, got " + std::to_string(prices[i]));
    }
    return engine::Status::Ok();
}

}  // namespace

engine::Result<SkinListSetup> ParseSkinListSetup(const engine::JsonValue& json) {
    auto root = AssetObject::Open(json);
    if (!root) return root.GetError();
    SkinListSetup setup;
    // The braced list is built in full, left to right, before the loop sees its first status, so
    // every read and check runs even after a failure. A check must therefore cope with lists that
    // are empty or partly filled. The loop returns the earliest failure: if the ball list cannot
    // be read and stays empty, CheckEachKindHasDefault fails too, but the read error is the one
    // reported.
    for (engine::Status status :
         {ReadBallSkins(root.Value(), setup.m_BallSkinList),
          ReadThemeSkins(root.Value(), "m_ThemeSkinList", true, setup.m_ThemeSkinList),
          ReadThemeSkins(root.Value(), "m_WallSkinList", false, setup.m_WallSkinList),
          root->Read("m_PresentSkinPriorityIndexes", setup.m_PresentSkinPriorityIndexes),
          root->Read("m_SkinPriceList", setup.m_SkinPriceList), root->CheckNoOtherFields(),
          CheckEachKindHasDefault(root.Value(), setup), CheckPresentOrder(root.Value(), setup),
          CheckPrices(root.Value(), setup)}) {
        if (!status) return status.GetError();
    }
    return setup;
}

// The returned setup owns its strings and numbers, so it does not depend on the JSON document,
// which ends with this call.
engine::Result<SkinListSetup> LoadSkinListSetup(const std::filesystem::path& file) {
    auto json = ReadAssetJson(file);
    if (!json) return json.GetError();
    return ParseSkinListSetup(json->Root());
}

engine::Result<SkinListSetup> SkinListSetup::ParseAsset(const engine::JsonValue& json,
                                                        const engine::AssetSource&) {
    return ParseSkinListSetup(json);
}

}  // namespace keldra
