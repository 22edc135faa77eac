// The map's road: a Catmull-Rom curve through hand-set waypoints that snakes over the screen in
// three rows (left to right, back, and right again), sampled into the whole-pixel points the game
// stores. The checkpoints divide its length evenly; each land owns five of them.
#include "tools/contentgen/files/map_layout.h"

#include <algorithm>
#include <cmath>

#include "tools/contentgen/interface/gui_layout.h"

namespace gui_content {

namespace {

// The road's waypoints, in screen pixels of the 1024 x 768 map.
const art::point waypoints[] = {
    {74, 196},  {200, 150}, {330, 204}, {462, 148}, {592, 200}, {722, 150}, {850, 190},
    {944, 252}, {948, 336}, {872, 396},
    {748, 432}, {618, 382}, {490, 432}, {362, 380}, {236, 428}, {130, 412},
    {72, 470},  {84, 552},  {164, 604},
    {292, 640}, {420, 590}, {550, 640}, {680, 590}, {800, 632}, {912, 604},
};
constexpr int samples_per_span = 8;

art::point catmull_rom(const art::point& p0, const art::point& p1, const art::point& p2, const art::point& p3,
                       double t) {
    const double t2 = t * t, t3 = t2 * t;
    auto axis = [&](double a, double b, double c, double d) {
        return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
    };
    return {axis(p0.x, p1.x, p2.x, p3.x), axis(p0.y, p1.y, p2.y, p3.y)};
}

double distance(const art::point& a, const art::point& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

const std::vector<art::point>& map_road() {
    static const std::vector<art::point> road = [] {
        const int n = int(std::size(waypoints));
        std::vector<art::point> points;
        auto at = [&](int i) { return waypoints[std::clamp(i, 0, n - 1)]; };
        for (int i = 0; i + 1 < n; ++i)
            for (int s = 0; s < samples_per_span; ++s) {
                const art::point p = catmull_rom(at(i - 1), at(i), at(i + 1), at(i + 2), double(s) / samples_per_span);
                const art::point whole{std::round(p.x), std::round(p.y)};
                if (points.empty() || distance(points.back(), whole) > 0.5)
                    points.push_back(whole);
            }
        points.push_back(waypoints[n - 1]);
        return points;
    }();
    return road;
}

// The same walk along the segments as the game's path does (in single precision there, which
// differs from this by far less than a pixel).
art::point map_road_point(double perc) {
    const std::vector<art::point>& road = map_road();
    std::vector<double> lengths;
    double total = 0.0;
    for (size_t i = 0; i + 1 < road.size(); ++i) {
        lengths.push_back(distance(road[i], road[i + 1]));
        total += lengths.back();
    }
    const double d = std::clamp(perc, 0.0, 1.0) * total;
    size_t i = 0;
    double before = 0.0;
    for (; i + 1 < lengths.size() && before + lengths[i] < d; ++i)
        before += lengths[i];
    const double f = (d - before) / lengths[i];
    return {road[i].x + (road[i + 1].x - road[i].x) * f, road[i].y + (road[i + 1].y - road[i].y) * f};
}

double map_checkpoint_perc(int level) {
    return double(std::clamp(level, 0, map_checkpoints - 1)) / (map_checkpoints - 1);
}

art::point map_checkpoint_point(int level) {
    return map_road_point(map_checkpoint_perc(level));
}

double map_hero_scale(int level) {
    const double y = map_checkpoint_point(level).y;
    return 0.85 + 0.3 * std::clamp((y - 150.0) / 490.0, 0.0, 1.0);
}

const std::vector<map_land>& map_lands_layout() {
    static const std::vector<map_land> lands = [] {
        std::vector<map_land> list;
        for (int j = 0; j < map_lands; ++j) {
            art::point centre{0, 0};
            for (int k = 0; k < map_levels_per_land; ++k) {
                const art::point p = map_checkpoint_point(map_levels_per_land * j + k);
                centre.x += p.x / map_levels_per_land;
                centre.y += p.y / map_levels_per_land;
            }
            list.push_back({centre, 0, 0, 0, 0});
        }
        // Each land's mist spans the screen pixels it has a share of, a margin included.
        for (int j = 0; j < map_lands; ++j) {
            int x0 = screen_width, y0 = screen_height, x1 = 0, y1 = 0;
            for (int y = 0; y < screen_height; y += 8)
                for (int x = 0; x < screen_width; x += 8)
                    if (map_land_share(j, x, y) > 0.02) {
                        x0 = std::min(x0, x), y0 = std::min(y0, y);
                        x1 = std::max(x1, x + 8), y1 = std::max(y1, y + 8);
                    }
            list[size_t(j)].x = x0;
            list[size_t(j)].y = y0;
            list[size_t(j)].w = std::max(8, x1 - x0);
            list[size_t(j)].h = std::max(8, y1 - y0);
        }
        return list;
    }();
    return lands;
}

// A soft nearest-centre share: each land's weight falls with its distance to the point, sharply
// enough that a land rules its own ground and blends only along its borders.
double map_land_share(int land, double x, double y) {
    static std::vector<art::point> centres;
    if (centres.empty())
        for (int j = 0; j < map_lands; ++j) {
            art::point c{0, 0};
            for (int k = 0; k < map_levels_per_land; ++k) {
                const art::point p = map_checkpoint_point(map_levels_per_land * j + k);
                c.x += p.x / map_levels_per_land;
                c.y += p.y / map_levels_per_land;
            }
            centres.push_back(c);
        }
    double nearest = 1e18;
    for (const art::point& c : centres)
        nearest = std::min(nearest, std::hypot(x - c.x, y - c.y));
    double sum = 0.0, own = 0.0;
    for (int j = 0; j < map_lands; ++j) {
        const double d = std::hypot(x - centres[size_t(j)].x, y - centres[size_t(j)].y) - nearest;
        const double w = std::exp(-d / 28.0);
        sum += w;
        if (j == land)
            own = w;
    }
    return own / sum;
}

const std::vector<std::string>& map_image_names() {
    static const std::vector<std::string> names = {
        "content/map/map_land.png",     "content/map/map_trees.png",   "content/map/map_flash.png",
        "content/map/map_bird_left.png", "content/map/map_bird_right.png", "content/map/map_cloud_0.png",
        "content/map/map_cloud_1.png",  "content/map/map_cloud_2.png", "content/map/map_cloud_3.png",
        "content/map/map_frame.png",    "content/map/map_passed.png",  "content/map/map_passed.png",
        "content/map/map_glint.png",    "content/map/map_ahead.png",
    };
    return names;
}

} // namespace gui_content
