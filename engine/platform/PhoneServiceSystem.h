#pragma once
// The services' place in the frame. Right after input is polled it lets real time pass for the
// desktop stand-ins, delivers every service answer that waited (ServiceCallbackQueue), and shows
// or removes the stand-ins' placeholder screens (advert card, banner strip, review card), which
// are content templates under prefabs/services/. It can also add templates to every scene that
// loads (the developer tools of --debug-tools).
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace keldra::engine {

class GameObject;

class PhoneServiceSystem final : public EngineSystem {
public:
    static constexpr const char* ADVERT_CARD_TEMPLATE = "prefabs/services/AdvertCard";
    static constexpr const char* BANNER_STRIP_TEMPLATE = "prefabs/services/BannerStrip";
    static constexpr const char* REVIEW_CARD_TEMPLATE = "prefabs/services/ReviewCard";

    explicit PhoneServiceSystem(Runtime& runtime) : m_Runtime(&runtime) {}

    // Instantiated into every scene from the next load on.
    void AddTemplateToEveryScene(std::string name);

    void PollInput() override;
    void OnSceneLoaded(Scene& scene) override;
    void OnSceneUnloading(Scene& scene) override;

private:
    struct Screen {
        const char* templateName;
        Ref<GameObject> object;
        bool failed = false;  // the template did not load: said once, not tried again
    };
    void Present(Screen& screen, bool wanted);
    void AddEverySceneTemplate(Scene& scene, const std::string& name);

    Runtime* m_Runtime;
    Screen m_AdvertCard{ADVERT_CARD_TEMPLATE, {}};
    Screen m_BannerStrip{BANNER_STRIP_TEMPLATE, {}};
    Screen m_ReviewCard{REVIEW_CARD_TEMPLATE, {}};
    std::vector<std::string> m_EverySceneTemplates;
};

}  // namespace keldra::engine
