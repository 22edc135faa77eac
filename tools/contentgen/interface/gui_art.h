// The interface's pictures: every picture the layout of gui_layout.h names (its kind, size,
// variant and state), drawn with the art library in the interface's one style: a twilight sky,
// warm parchment in gilded frames, glossy jewel-coloured buttons. The families below share the
// palette and the helpers declared here:
//
//   gui_art.cpp            the table of pictures, the palette and the shared helpers
//   gui_art_controls.cpp   buttons, their shimmer and frost, check boxes, sliders, level medals
//   gui_art_frames.cpp     panels, ribbons, wells, plates, frames, rows and the bonus choice
//   gui_art_scenes.cpp     backdrops, the logo, the map's mist and traveller, emblems, artifacts
//   gui_art_pictures.cpp   the pictures of the help and the story pages
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/ImageLib.h"
#include "tools/artgen/canvas.h"
#include "tools/artgen/effects.h"
#include "tools/artgen/paint.h"
#include "tools/contentgen/content_art.h"
#include "tools/contentgen/interface/gui_layout.h"

namespace gui_content {

// Draws one picture of the layout at its size.
ImageLib::Image draw_picture(const picture& p);

// The families, by kind (each draws the kinds its source file lists).
ImageLib::Image draw_control(const picture& p);
ImageLib::Image draw_frame(const picture& p);
ImageLib::Image draw_scene(const picture& p);
ImageLib::Image draw_page_picture(const picture& p);

namespace palette {
extern const art::rgba gold_light, gold, gold_dark, gold_deep;
extern const art::rgba parchment_light, parchment, parchment_dark;
extern const art::rgba ink;
extern const art::rgba night_top, night_middle, night_low, dusk;
extern const art::rgba shadow;
// The face colour of a button of hue 0 blue, 1 green, 2 red.
art::rgba button_hue(int hue);
} // namespace palette

// A rounded rectangle as a shape of the art library.
art::shape rounded(double x, double y, double w, double h, double radius);
art::shape circle(double cx, double cy, double r);

// A vertical gold gradient from `top` to `bottom`, bright and polished.
void set_gold(cairo_t* cr, double top, double bottom);
// A gilded rim: the ring between `outer` and `inner` in polished gold, with a dark line on each
// side. Both shapes are traced by the caller's functions.
void gold_rim(art::canvas& target, const art::shape& outer, const art::shape& inner, double top, double bottom);
// Fills `outline` with what `source` makes the context's source (a colour, a gradient).
using source = std::function<void(cairo_t*)>;
void fill(cairo_t* cr, const art::shape& outline, const source& paint);
// A gilded setting: the soft shadow `outer` casts `lift` pixels down (none for 0), the rim between
// `outer` and `inner` (gold_rim), and, with `face`, the inside filled.
void gilded(art::canvas& target, const art::shape& outer, const art::shape& inner, double top, double bottom,
            double lift, const source& face = {});
// Parchment inside `outline`: warm, faintly mottled, darker toward its edges.
void parchment(art::canvas& target, const art::shape& outline, uint32_t seed);

// Text drawn from a TrueType file of Debian's DejaVu fonts; (x, y) is the centre of the text's
// ink box.
extern const char* const serif_bold;
extern const char* const serif_italic;
extern const char* const sans;
extern const char* const sans_bold;
struct lettering {
    const char* ttf = serif_bold;
    double size = 20.0;
};
// The path of the text centred on (x, y), left in the context (fill or stroke it).
void text_path(cairo_t* cr, const std::string& text, const lettering& font, double x, double y);
// The text filled in one colour.
void draw_text(cairo_t* cr, const std::string& text, const lettering& font, double x, double y, const art::rgba& colour);

// Scenery that the backdrops and the story pictures share. Each paints over what is there.
enum class sky { night, dusk, storm, dawn };
// The sky over the whole canvas, its stars where it is dark.
void paint_sky(art::canvas& c, sky kind, uint32_t seed);
// A moon (or, with `sun`, a low sun) with its halo.
void paint_moon(art::canvas& c, double cx, double cy, double r, bool sun = false);
// One range of hills across the canvas: its ridge about `ridge` from the top, waving by `swell`,
// filled down to the bottom in `colour` with a faint lit edge.
void paint_hills(art::canvas& c, double ridge, double swell, const art::rgba& colour, uint32_t seed);
// A band of mist across the canvas at `y`, `height` thick.
void paint_mist(art::canvas& c, double y, double height, double alpha, uint32_t seed);
// A castle standing on `ground`, centred on x, `scale` 1 about 160 pixels wide; lit windows glow.
void paint_castle(art::canvas& c, double x, double ground, double scale, const art::rgba& colour, bool lit);
// The traveller of the map and the story, standing on (x, feet), `scale` 1 about 56 x 76 pixels.
void paint_traveller(art::canvas& c, double x, double feet, double scale);

// Deterministic pseudo-random numbers for scattering stars, sparkles and mist.
class scatter {
public:
    explicit scatter(uint32_t seed) : m_state(seed * 2654435761u + 1u) {}
    double next();                          // 0 .. 1
    double between(double low, double high);

private:
    uint32_t m_state;
};

} // namespace gui_content
