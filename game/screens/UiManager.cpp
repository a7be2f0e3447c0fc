/*
 * Turns each entry of the setup list into a screen: the class name is resolved to a type, the
 * template is copied under the canvas, and the copy is registered with UiSystem under that type.
 * The position converters share the canvas rect and UI camera references and fall back to (0, 0).
 * The codec at the end reads one setup entry from JSON.
 */
#include "game/screens/UiManager.h"

#include <string_view>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/screens/UiObject.h"
#include "game/screens/UiSystem.h"

namespace keldra {

using namespace keldra::engine;

// Both pointers are checked before the loop because CreateUiObject takes the canvas by reference
// and uses the UiSystem instance without a check of its own.
void UiManager::UiInitialize() {
    UiSystem* uiSystem = UiSystem::GetInstance();
    GameObject* canvas = m_CanvasTransform.Get();
    if (uiSystem == nullptr || canvas == nullptr) {
        if (GetRuntime().FirstReportOf("UiManager:UiInitialize"))
            LogError("UiManager:UiInitialize: ", uiSystem == nullptr ? "no UiSystem" : "no m_CanvasTransform",
                     "; no screen is created");
        return;
    }
    // The returned type is ignored, so an entry that fails does not stop the ones after it.
    for (const UiSetup& setup : m_UiObjectSetupList) CreateUiObject(setup, *canvas);
}

std::optional<std::type_index> UiManager::ResolveUiClass(const std::string& className) {
    const ComponentType* type = ComponentRegistry::Global().Find(className);
    if (type == nullptr) return std::nullopt;
    // Registered names include every component; only screens may be set up.
    auto probe = type->Create();
    // The probe is constructed just for this cast and is destroyed on return. Each lookup
    // therefore runs the component's constructor.
    if (dynamic_cast<UiObject*>(probe.get()) == nullptr) return std::nullopt;
    return type->TypeId();
}

// The class name and template are checked before Instantiate, so a setup rejected by either check
// adds no object to the scene.
std::optional<std::type_index> UiManager::CreateUiObject(const UiSetup& setup, GameObject& parent) {
    std::optional<std::type_index> type = ResolveUiClass(setup.m_ClassName);
    if (!type) {
        LogError(UNKNOWN_CLASS_ERROR, setup.m_ClassName);
        return std::nullopt;
    }
    if (!setup.m_UiObjectTemplate) {
        LogError("UiManager:CreateUiObject: the setup of ", setup.m_ClassName, " names no template");
        return std::nullopt;
    }
    GameObject& copy = Instantiate(GetScene(), *setup.m_UiObjectTemplate);
    copy.SetActive(false);
    UiObject* uiObject = copy.GetComponent<UiObject>();
    // The template's layout is meant inside the canvas: its local placement is kept.
    copy.GetTransform().SetParent(&parent.GetTransform(), false);
    if (uiObject == nullptr) {
        LogError("UiManager:CreateUiObject: ", setup.m_UiObjectTemplate->Name(), " carries no screen for ",
                 setup.m_ClassName);
        return std::nullopt;
    }
    // The key comes from the class name, while the component was found through the base class and
    // the two are not compared. A setup must therefore name the class that its template carries.
    UiSystem::GetInstance()->AddUiObject(*type, *uiObject);
    return type;
}

Vec2 UiManager::ConvertToCanvasPosition(Vec3 worldPosition) const {
    RectTransform* canvasRect = m_CanvasRectTransform.Get();
    if (canvasRect == nullptr) return {};
    return ConvertToCanvasPosition(worldPosition, *canvasRect);
}

Vec2 UiManager::ConvertToCanvasPosition(Vec3 worldPosition, RectTransform& rect) const {
    const Camera* camera = m_UiCamera.Get();
    if (camera == nullptr) return {};
    Vec3 screen = camera->WorldToScreenPoint(worldPosition);
    Vec2 local;
    if (!rect.LocalPointFromScreen(screen.XY(), local)) return {};
    return local;
}

// CanvasPivotPosition is in canvas space, and the inverse of the canvas rect's matrix takes it
// into that rect's own coordinates. If the matrix only doubled lengths, a pivot at (200, 100)
// would come out as (100, 50). A matrix without an inverse gives (0, 0).
Vec2 UiManager::ConvertToCanvasPosition(RectTransform& element) const {
    RectTransform* canvasRect = m_CanvasRectTransform.Get();
    if (canvasRect == nullptr) return {};
    UiAffine inverse;
    if (!canvasRect->CanvasMatrix().Inverse(inverse)) return {};
    return inverse.Apply(element.CanvasPivotPosition());
}

}  // namespace keldra

namespace keldra::engine {

Result<Producer<keldra::UiSetup>> FieldCodec<keldra::UiSetup>::Parse(const JsonValue& json,
                                                                     const ParseContext& context) {
    if (Status object = json.ExpectObject("a screen setup {\"m_ClassName\", \"m_UiObjectTemplate\"}");
        !object)
        return object.GetError();
    if (Status known = json.CheckKeys({"m_ClassName", "m_UiObjectTemplate"}); !known) return known.GetError();
    // Extends a copy of the context, so an error names the field it came from and the caller's
    // location stays unchanged.
    auto field = [&context](std::string_view name) {
        ParseContext inner = context;
        inner.location += '/';
        inner.location += name;
        return inner;
    };
    auto classJson = json.Required("m_ClassName");
    if (!classJson) return classJson.GetError();
    auto templateJson = json.Required("m_UiObjectTemplate");
    if (!templateJson) return templateJson.GetError();
    auto className = FieldCodec<std::string>::Parse(classJson.Value(), field("m_ClassName"));
    if (!className) return className.GetError();
    auto uiTemplate = FieldCodec<TemplatePtr>::Parse(templateJson.Value(), field("m_UiObjectTemplate"));
    if (!uiTemplate) return uiTemplate.GetError();
    // Both producers run here with an empty InstanceContext, so the finished setup cannot depend
    // on the instance that receives it.
    keldra::UiSetup setup{className.Value()(InstanceContext{}), uiTemplate.Value()(InstanceContext{})};
    return Constant(std::move(setup));
}

}  // namespace keldra::engine
