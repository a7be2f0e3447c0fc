#pragma once
// Creates every screen of the game once at start-up from the setup list of the scene, and
// converts positions into the canvas for effects that fly across the screen.
//
// Content (on the manager's object in the main scene):
//   {"type": "UiManager", "fields": {
//       "m_CanvasTransform": "Canvas", "m_CanvasRectTransform": "Canvas", "m_UiCamera": "Main Camera",
//       "m_UiObjectSetupList": [
//           {"m_ClassName": "UiHome", "m_UiObjectTemplate": "prefabs/screens/UiHome"}, ...]}}
//
// A class name resolves through the component registry to a registered screen class (one
// derived from UiObject). An unknown name logs
//   UiManager:CreateUiObject:存在しないクラス名です<name>
// and creation goes on with the next setup.
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Singleton.h"

namespace keldra {

class UiObject;

struct UiSetup {
    std::string m_ClassName;
    engine::TemplatePtr m_UiObjectTemplate;  // a template whose root carries the screen
};

class UiManager : public Singleton<UiManager> {
public:
    static constexpr const char* UNKNOWN_CLASS_ERROR = "UiManager:CreateUiObject:存在しないクラス名です";

    engine::Ref<engine::GameObject> m_CanvasTransform;
    engine::Ref<engine::RectTransform> m_CanvasRectTransform;
    engine::Ref<engine::Camera> m_UiCamera;
    std::vector<UiSetup> m_UiObjectSetupList;

    // Creates and registers every screen of the list, in order, inactive and not initialised.
    // UiSystem's registry must have been started first.
    void UiInitialize();

    engine::RectTransform* GetCanvasRectTransform() const { return m_CanvasRectTransform.Get(); }
    engine::Camera* GetUiCamera() const { return m_UiCamera.Get(); }

    // A world point seen through the UI camera, in the canvas rect's own coordinates: canvas
    // units from its bottom-left corner, the anchored position of a child anchored at (0, 0)
    // in a rect that covers the canvas. (0, 0) when it cannot be converted.
    engine::Vec2 ConvertToCanvasPosition(engine::Vec3 worldPosition) const;
    // The same in the coordinates of another rect.
    engine::Vec2 ConvertToCanvasPosition(engine::Vec3 worldPosition, engine::RectTransform& rect) const;
    // Where a UI element's pivot sits, in the canvas rect's coordinates: a UI element has no
    // world position of its own, its place comes from its rect.
    engine::Vec2 ConvertToCanvasPosition(engine::RectTransform& element) const;

    // The screen class registered under this component name, or nothing when the name is not
    // a registered class derived from UiObject.
    static std::optional<std::type_index> ResolveUiClass(const std::string& className);

private:
    std::optional<std::type_index> CreateUiObject(const UiSetup& setup, engine::GameObject& parent);
};

}  // namespace keldra

namespace keldra::engine {
// {"m_ClassName": "UiResult", "m_UiObjectTemplate": "prefabs/screens/UiResult"}
template <>
struct FieldCodec<keldra::UiSetup> {
    static Result<Producer<keldra::UiSetup>> Parse(const JsonValue& json, const ParseContext& context);
};
}  // namespace keldra::engine
