#pragma once
// One closed box of the treasure panel. It wobbles now and then while it waits; pressed with a
// key left, it shakes and shrinks away, and what it held pops up in its place: the prize skin's
// thumbnail, or the coin amount it pays (which flies into the coin counter).
//
// Content (prefabs/screens/TreasureBoxPanel.json, one per box): the object carries a Button whose
// click calls PushBox(); `box` is the closed box, `prize` and `coin` what it reveals, `coinTex`
// the amount and `prizeImage` the prize's thumbnail.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace keldra::engine {
class Image;
class Text;
}  // namespace keldra::engine

namespace keldra {

class TreasureBoxController;

class TreasureBox : public engine::Component {
public:
    // The waiting wobble: a 2-degree punch, then a pause drawn once per showing.
    static constexpr float WOBBLE_DEGREES = 2;
    static constexpr float WOBBLE_TIME = 0.5f;
    static constexpr float PAUSE_MIN = 1;
    static constexpr float PAUSE_MAX = 7;
    // Opening: the box shakes by 5 degrees and shrinks away, the content pops up a little later.
    static constexpr float OPEN_DEGREES = 5;
    static constexpr float OPEN_TIME = 0.5f;
    static constexpr float REVEAL_DELAY = 0.4f;
    static constexpr float REVEAL_TIME = 0.5f;

    engine::Ref<engine::GameObject> box;
    engine::Ref<engine::GameObject> prize;
    engine::Ref<engine::GameObject> coin;
    engine::Ref<engine::Text> coinTex;
    engine::Ref<engine::Image> prizeImage;
    engine::Ref<TreasureBoxController> treasureBoxController;
    bool opened = false;

    // Readies the box for a showing of `treasure`, with the prize thumbnail `prizeI`.
    void Init(TreasureBoxController& treasure, const std::string& prizeI);
    // The box's button: opens it when a key is left and it is still closed.
    void PushBox();

private:
    void StartWobble();
};

}  // namespace keldra
