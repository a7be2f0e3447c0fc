/*
 * Tells the global component registry about the UI component types, pairing a name with a member
 * pointer for each field that content may set. RegisterUiComponents is the single entry point and
 * runs three helpers, for layout, graphics and controls, on its first call only.
 */
#include "engine/ui/UiComponents.h"

#include "engine/core/Registry.h"

namespace keldra::engine {

namespace {
// The strings are the names under which fields are known to the registry, so renaming a member in
// C++ need not change them. RectTransform's cached rect, matrices and versions are left out: they
// are derived from the fields listed here, and a new rect starts dirty.
void RegisterLayout(ComponentRegistry& registry) {
    registry.Register<RectTransform>("RectTransform")
        .Field("m_AnchorMin", &RectTransform::m_AnchorMin)
        .Field("m_AnchorMax", &RectTransform::m_AnchorMax)
        .Field("m_Pivot", &RectTransform::m_Pivot)
        .Field("m_AnchoredPosition", &RectTransform::m_AnchoredPosition)
        .Field("m_SizeDelta", &RectTransform::m_SizeDelta)
        .Field("m_ClipsChildren", &RectTransform::m_ClipsChildren);
    registry.Register<Canvas>("Canvas")
        .Field("m_RenderMode", &Canvas::m_RenderMode)
        .Field("m_SortOrder", &Canvas::m_SortOrder)
        .Field("m_PlaneDistance", &Canvas::m_PlaneDistance);
    registry.Register<CanvasGroup>("CanvasGroup")
        .Field("m_Alpha", &CanvasGroup::m_Alpha)
        .Field("m_Interactable", &CanvasGroup::m_Interactable)
        .Field("m_BlocksRaycasts", &CanvasGroup::m_BlocksRaycasts);
}

void RegisterGraphics(ComponentRegistry& registry) {
    registry.Register<Image>("Image")
        .Field("m_Color", &Image::m_Color)
        .Field("m_RaycastTarget", &Image::m_RaycastTarget)
        .Field("m_Sprite", &Image::m_Sprite)
        .Field("m_FillMethod", &Image::m_FillMethod)
        .Field("m_FillOrigin", &Image::m_FillOrigin)
        .Field("m_FillAmount", &Image::m_FillAmount)
        .Field("m_FillClockwise", &Image::m_FillClockwise)
        .Field("m_PreserveAspect", &Image::m_PreserveAspect)
        .Field("m_SliceBorder", &Image::m_SliceBorder);
    // m_Color and m_RaycastTarget are inherited, yet are listed in this chain just as they are for
    // Image. A new content field of Text needs a line here as well as its declaration; the layout
    // cache stays out because Layout rebuilds it.
    registry.Register<Text>("Text")
        .Field("m_Color", &Text::m_Color)
        .Field("m_RaycastTarget", &Text::m_RaycastTarget)
        .Field("m_Text", &Text::m_Text)
        .Field("m_FontSize", &Text::m_FontSize)
        .Field("m_Bold", &Text::m_Bold)
        .Field("m_Font", &Text::m_Font)
        .Field("m_Alignment", &Text::m_Alignment)
        .Field("m_BestFit", &Text::m_BestFit)
        .Field("m_MinSize", &Text::m_MinSize)
        .Field("m_MaxSize", &Text::m_MaxSize)
        .Field("m_WrapLines", &Text::m_WrapLines)
        .Field("m_RichText", &Text::m_RichText)
        .Field("m_LineSpacing", &Text::m_LineSpacing)
        .Field("m_OutlineWidth", &Text::m_OutlineWidth)
        .Field("m_OutlineColor", &Text::m_OutlineColor);
}

// Controls refer to other components through fields such as m_Content and m_Viewport. ScrollRect's
// drag state and velocity are runtime values and m_OnValueChanged is an event, so none of them is
// registered.
void RegisterControls(ComponentRegistry& registry) {
    registry.Register<Button>("Button")
        .Field("m_Interactable", &Button::m_Interactable)
        .Field("m_TargetGraphic", &Button::m_TargetGraphic)
        .Field("m_PressedTint", &Button::m_PressedTint)
        .Field("m_DisabledTint", &Button::m_DisabledTint)
        .Field("m_PressedScale", &Button::m_PressedScale);
    registry.Register<ScrollRect>("ScrollRect")
        .Field("m_Content", &ScrollRect::m_Content)
        .Field("m_Viewport", &ScrollRect::m_Viewport)
        .Field("m_Horizontal", &ScrollRect::m_Horizontal)
        .Field("m_Vertical", &ScrollRect::m_Vertical)
        .Field("m_MovementType", &ScrollRect::m_MovementType)
        .Field("m_Elasticity", &ScrollRect::m_Elasticity)
        .Field("m_Inertia", &ScrollRect::m_Inertia)
        .Field("m_DecelerationRate", &ScrollRect::m_DecelerationRate);
}
}  // namespace

// The static flag lasts for the whole program, so later calls return before touching the registry
// and no type is registered twice from here.
void RegisterUiComponents() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    ComponentRegistry& registry = ComponentRegistry::Global();
    RegisterLayout(registry);
    RegisterGraphics(registry);
    RegisterControls(registry);
}

}  // namespace keldra::engine
