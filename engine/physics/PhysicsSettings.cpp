/*
 * Reads physics settings from JSON and turns the layer matrix into Box2D category and mask bits.
 * Load checks the file's size, parses its text and hands the root to Parse, which starts from the
 * defaults and replaces only what the keys present name. The first error ends the work and is
 * returned in place of settings, so a caller gets no half-read result. The collision masks are
 * written through SetLayersCollide, which sets both directions of a pair; Filters depends on that
 * symmetry when it merges layers into groups.
 */
#include "engine/physics/PhysicsSettings.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Json.h"
#include "engine/core/Template.h"

namespace keldra::engine {

namespace {
// A settings file is a few lines; anything far larger is not one.
constexpr std::uintmax_t MAX_SETTINGS_FILE_BYTES = 1 << 20;

// Unnamed layers are left out, so a "did you mean" hint cannot offer an empty name.
std::vector<std::string> LayerNames(const TagsAndLayers& names) {
    std::vector<std::string> known;
    for (int i = 0; i < TagsAndLayers::LAYER_COUNT; ++i) {
        if (!names.LayerName(i).empty()) known.push_back(names.LayerName(i));
    }
    return known;
}

Error UnknownLayer(const JsonValue& where, const std::string& name, const std::vector<std::string>& known) {
    return where.Fail("unknown layer '" + name + "'" + DidYouMean(name, known));
}

// The range is checked before the cast to int, so a number too large for an int is refused instead
// of being cut down to one that might pass.
Result<int> ParseIterations(const JsonValue& json) {
    auto iterations = json.WholeNumber64();
    if (!iterations || iterations.Value() < 1 || iterations.Value() > PhysicsSettings::MAX_ITERATIONS)
        return json.Fail("expected a whole number from 1 to " +
                         std::to_string(PhysicsSettings::MAX_ITERATIONS));
    return static_cast<int>(iterations.Value());
}

// Say Ball is layer 8, Wall is layer 9 and the matrix is {"Ball": ["Wall"]}. Row 8 becomes 1 << 9
// = 0x200 and row 9 stays all ones. Pair (8, 9) finds both bits set and collides; pair (8, 8)
// finds bit 8 of 0x200 clear and does not.
Status ParseMatrix(const JsonValue& json, const TagsAndLayers& names, PhysicsSettings& settings) {
    if (Status status = json.ExpectObject("an object of layer lists"); !status) return status;
    const std::vector<std::string> known = LayerNames(names);
    // Each listed row says what its layer accepts; the pair collides when both accept.
    std::array<uint32_t, PhysicsSettings::LAYER_COUNT> accepts{};
    // An unlisted layer keeps all ones and so leaves the decision to the other side. Starting from
    // zero would make it collide with nothing.
    accepts.fill(0xFFFFFFFFu);
    for (const auto& [rowName, list] : json.Members()) {
        int row = names.LayerIndex(rowName);
        if (row < 0) return UnknownLayer(json, rowName, known);
        if (!list.IsList())
            return list.Fail(std::string("expected a list of layer names, got ") + list.KindName());
        // An empty list leaves the mask at zero, so that layer collides with nothing. A name
        // listed twice just sets the same bit again.
        uint32_t mask = 0;
        for (size_t i = 0; i < list.Size(); ++i) {
            const JsonValue item = list.At(i);
            if (!item.IsText()) return item.Fail("expected a layer name");
            const std::string name = item.Text().Value();
            int layer = names.LayerIndex(name);
            if (layer < 0) return UnknownLayer(item, name, known);
            mask |= 1u << layer;
        }
        accepts[static_cast<size_t>(row)] = mask;
    }
    // Runs only after every row is read, because a pair depends on both of its rows. Each pair
    // comes up as (a, b) and as (b, a) with the same answer, so the second write changes nothing.
    for (int a = 0; a < PhysicsSettings::LAYER_COUNT; ++a) {
        for (int b = 0; b < PhysicsSettings::LAYER_COUNT; ++b) {
            bool collide =
                (accepts[static_cast<size_t>(a)] >> b & 1u) && (accepts[static_cast<size_t>(b)] >> a & 1u);
            settings.SetLayersCollide(a, b, collide);
        }
    }
    return {};
}
}  // namespace

bool PhysicsSettings::LayersCollide(int a, int b) const {
    // Keeps the index inside the array and the shift count valid; a layer out of range collides
    // with nothing.
    if (a < 0 || a >= LAYER_COUNT || b < 0 || b >= LAYER_COUNT) return false;
    return (collisionMasks[static_cast<size_t>(a)] >> b & 1u) != 0;
}

// Writes both mirrored bits so the matrix stays symmetric. With a equal to b, both writes hit the
// same bit. Indexes out of range are ignored.
void PhysicsSettings::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= LAYER_COUNT || b < 0 || b >= LAYER_COUNT) return;
    auto set = [collide](uint32_t& mask, int bit) {
        mask = collide ? mask | 1u << bit : mask & ~(1u << bit);
    };
    set(collisionMasks[static_cast<size_t>(a)], b);
    set(collisionMasks[static_cast<size_t>(b)], a);
}

// Takes two passes: the first numbers the distinct rows, the second writes bits by group number.
// If layer 8 collides only with layer 9 and the rest collide freely, layer 0 opens group 0, layer
// 8 group 1 and layer 9 group 2. Their category bits are 1, 2 and 4, and their masks are 5, 4 and
// 7.
Result<std::array<PhysicsSettings::Filter, PhysicsSettings::LAYER_COUNT>> PhysicsSettings::Filters() const {
    // Two layers with the same row collide with exactly the same layers (the matrix is
    // symmetric), so they are interchangeable and can share one category bit.
    std::array<int, LAYER_COUNT> group{};
    std::vector<uint32_t> groupRows;
    for (int layer = 0; layer < LAYER_COUNT; ++layer) {
        uint32_t row = collisionMasks[static_cast<size_t>(layer)];
        size_t found = 0;
        while (found < groupRows.size() && groupRows[found] != row) ++found;
        if (found == groupRows.size()) {
            // Checked before a new group is added, so group numbers stop at 15 and 1 << 15 still
            // fits the 16-bit category.
            if (groupRows.size() == MAX_LAYER_GROUPS)
                return Error{"collisionMatrix: more than " + std::to_string(MAX_LAYER_GROUPS) +
                             " layers collide differently; Box2D filters only that many groups"};
            groupRows.push_back(row);
        }
        group[static_cast<size_t>(layer)] = static_cast<int>(found);
    }
    std::array<Filter, LAYER_COUNT> filters{};
    // Needs the finished group table, since a layer's mask can name the group of a layer with a
    // higher index.
    for (int layer = 0; layer < LAYER_COUNT; ++layer) {
        Filter& filter = filters[static_cast<size_t>(layer)];
        filter.categoryBits = static_cast<uint16_t>(1u << group[static_cast<size_t>(layer)]);
        filter.maskBits = 0;
        for (int other = 0; other < LAYER_COUNT; ++other) {
            // Layers of one group are accepted or refused together, so setting the group's bit
            // cannot let in a layer the matrix rules out.
            if (LayersCollide(layer, other))
                filter.maskBits =
                    static_cast<uint16_t>(filter.maskBits | 1u << group[static_cast<size_t>(other)]);
        }
    }
    return filters;
}

Result<PhysicsSettings> PhysicsSettings::Parse(const JsonValue& json, const TagsAndLayers& names) {
    if (Status status = json.ExpectObject(); !status) return status.GetError();
    if (Status known = json.CheckKeys(
            {"gravity", "velocityIterations", "positionIterations", "collisionMatrix"}, "setting");
        !known)
        return known.GetError();
    PhysicsSettings settings;
    if (auto gravity = json.Find("gravity")) {
        float v[2] = {0, 0};
        ParseContext context{json.File(), gravity->Path(), {}, {}};
        if (!gravity->IsList() || gravity->Size() != 2 || !ReadNumbers(*gravity, context, 2, 2, v))
            return gravity->Fail("expected [x, y] in metres per second squared");
        settings.gravity = {v[0], v[1]};
    }
    // Each key is paired with the field it fills, so both share one range check; a missing key
    // leaves its default.
    for (auto [key, iterations] : {std::pair{"velocityIterations", &settings.velocityIterations},
                                   std::pair{"positionIterations", &settings.positionIterations}}) {
        auto value = json.Find(key);
        if (!value) continue;
        auto parsed = ParseIterations(*value);
        if (!parsed) return parsed.GetError();
        *iterations = parsed.Value();
    }
    if (auto matrix = json.Find("collisionMatrix")) {
        if (Status status = ParseMatrix(*matrix, names, settings); !status) return status.GetError();
    }
    // Called only for its error; the bits are dropped. A matrix with too many groups thus fails
    // here, where the message can still point at the JSON it came from.
    if (auto filters = settings.Filters(); !filters) return json.Fail(filters.ErrorMessage());
    return settings;
}

Result<PhysicsSettings> PhysicsSettings::Load(const std::filesystem::path& path, std::string_view file,
                                              const TagsAndLayers& names) {
    // The error_code overload reports a missing file through `error` instead of throwing.
    // Measuring the size first keeps an oversized file from being read into memory; `file` serves
    // only to name it in messages.
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return Error{std::string(file) + ": cannot read the file"};
    if (size > MAX_SETTINGS_FILE_BYTES) return Error{std::string(file) + ": too large for a settings file"};
    std::ifstream stream(path, std::ios::binary);
    std::stringstream text;
    text << stream.rdbuf();
    auto document = ParseJson(text.str(), std::string(file), MAX_SETTINGS_FILE_BYTES);
    if (!document) return document.GetError();
    return Parse(document->Root(), names);
}

}  // namespace keldra::engine
