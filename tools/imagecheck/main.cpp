// keldra_imagecheck FILE.png [MIN_COLOURS]: succeeds when the picture has at least MIN_COLOURS
// (default 8) distinct colours, so a smoke test can tell a drawn frame from a blank one.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <unordered_set>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: keldra_imagecheck FILE.png [MIN_COLOURS]\n");
        return 2;
    }
    long wanted = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 8;
    SDL_Surface* loaded = IMG_Load(argv[1]);
    if (loaded == nullptr) {
        std::fprintf(stderr, "%s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (image == nullptr) return 1;
    std::unordered_set<uint32_t> colours;
    for (int y = 0; y < image->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(image->pixels) + y * image->pitch);
        for (int x = 0; x < image->w; ++x) colours.insert(row[x]);
    }
    std::printf("%s: %dx%d, %zu colours\n", argv[1], image->w, image->h, colours.size());
    SDL_FreeSurface(image);
    return static_cast<long>(colours.size()) >= wanted ? 0 : 1;
}
