#pragma once
// Registers every UI component type and its content fields; safe to call more than once.
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace keldra::engine {

void RegisterUiComponents();

}  // namespace keldra::engine
