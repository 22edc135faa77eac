// The particle effects, written with the game's own writer of particle-system files. Each is
// designed for a role on the board or in the interface: a burst of twinkles, a brick bursting into
// sparks, its dust, the shock ring of a blast, a swirl of magic, a soft endless glow, a chain
// snapping, a stone falling apart, ice bursting, the trail a flying letter leaves and the trail
// that follows the mouse.
//
// Every effect runs on real time (seconds): the game steps it 30 times a second, speeds are pixels
// per step, accelerations pixels per step per second, spins radians per second, lives and
// durations seconds. Textures are the white particle images, tinted by each particle's colour.
#include <numbers>

#include "foundation/particles/particle_file_writer.h"
#include "tools/contentgen/content_files.h"

namespace {

constexpr float full_turn = float(2.0 * std::numbers::pi);

// A burst ends after one emission step (a step lasts 1/30 second); the emission rate then says how
// many particles it makes (rate / 30 per step).
constexpr float one_step_burst = 0.05f;
constexpr float endless = -1.0f;

struct range {
    float min, max;
};

// What an effect's head says, in the order a designer thinks of it.
struct effect_design {
    int32_t rate;
    float duration;
    range life;
    float direction, spread;
    bool relative;
    range speed, gravity, radial, tangential;
    float scale_start, scale_end, scale_var;
    float spin_start, spin_end, spin_var;
    color4f color_start, color_end;
    float color_var, alpha_var;
    const char* texture;
    bool additive;
};

std::vector<uint8_t> file_of(const effect_design& d) {
    ps_header h;
    h.m_emission_rate = d.rate;
    h.m_duration = d.duration;
    h.m_life_min = d.life.min;
    h.m_life_max = d.life.max;
    h.m_direction = d.direction;
    h.m_spread = d.spread;
    h.m_relative = d.relative ? 1 : 0;
    h.m_speed_min = d.speed.min;
    h.m_speed_max = d.speed.max;
    h.m_gravity_min = d.gravity.min;
    h.m_gravity_max = d.gravity.max;
    h.m_radial_min = d.radial.min;
    h.m_radial_max = d.radial.max;
    h.m_tangential_min = d.tangential.min;
    h.m_tangential_max = d.tangential.max;
    h.m_scale_start = d.scale_start;
    h.m_scale_end = d.scale_end;
    h.m_scale_var = d.scale_var;
    h.m_spin_start = d.spin_start;
    h.m_spin_end = d.spin_end;
    h.m_spin_var = d.spin_var;
    h.m_color_start = d.color_start;
    h.m_color_end = d.color_end;
    h.m_color_var = d.color_var;
    h.m_alpha_var = d.alpha_var;
    particle_file_writer writer(h);
    writer.additive(d.additive).texture(d.texture);
    return writer.data();
}

// Golden twinkles that spring out and settle: a letter placed, a pair found, a bonus appearing.
const effect_design sparkle = {
    150, 0.12f, {0.45f, 0.8f}, 0.0f, full_turn, false,
    {1.0f, 3.2f}, {1.0f, 2.0f}, {-2.0f, -1.2f}, {0.0f, 0.0f},
    1.1f, 0.25f, 0.4f, 1.0f, 3.0f, 1.0f,
    {1.0f, 0.95f, 0.7f, 1.0f}, {1.0f, 0.75f, 0.3f, 0.0f}, 0.3f, 0.2f,
    "content/particle/star.png", true};

// A brick bursting: hot sparks flung out, slowing, falling and cooling to red. They stay close
// to the brick and linger long enough to be seen over the falling bricks. Twenty-seven of them:
// for their first steps they lie on one another in a single white-hot flash, which more sparks
// would not brighten, only make dearer to draw when many bricks burst at once.
const effect_design explosion = {
    800, one_step_burst, {0.4f, 0.75f}, 0.0f, full_turn, false,
    {0.8f, 2.6f}, {6.0f, 10.0f}, {-2.4f, -1.6f}, {0.0f, 0.0f},
    1.5f, 0.3f, 0.3f, 0.0f, 0.0f, 0.0f,
    {1.0f, 0.95f, 0.8f, 1.0f}, {1.0f, 0.45f, 0.1f, 0.0f}, 0.2f, 0.1f,
    "content/particle/spark.png", true};

// Dust of a broken stone: grey puffs that drift up, spread and thin out. They do not spin: soft
// and lying on one another, a puff's turn does not show, and an unturned puff draws as cheaply as
// a stretched one.
const effect_design smoke = {
    300, one_step_burst, {0.6f, 1.0f}, 0.0f, full_turn, false,
    {0.4f, 1.4f}, {-1.5f, -0.5f}, {-1.0f, -0.5f}, {0.0f, 0.0f},
    0.3f, 1.1f, 0.3f, 0.0f, 0.0f, 0.0f,
    {0.75f, 0.72f, 0.68f, 0.55f}, {0.6f, 0.58f, 0.55f, 0.0f}, 0.15f, 0.2f,
    "content/particle/smoke.png", false};

// The shock of a blast: one bright ring that grows and fades.
const effect_design shockwave = {
    40, one_step_burst, {0.35f, 0.35f}, 0.0f, 0.0f, false,
    {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f},
    0.25f, 1.8f, 0.0f, 0.0f, 0.0f, 0.0f,
    {1.0f, 1.0f, 1.0f, 0.9f}, {0.7f, 0.85f, 1.0f, 0.0f}, 0.0f, 0.0f,
    "content/particle/ring.png", true};

// Magic: violet and blue stars whirling round the point as they fly out.
const effect_design swirl = {
    200, 0.2f, {0.6f, 1.0f}, 0.0f, full_turn, false,
    {1.5f, 3.0f}, {0.0f, 0.0f}, {-3.0f, -2.0f}, {8.0f, 12.0f},
    0.7f, 0.1f, 0.3f, 2.0f, 4.0f, 0.5f,
    {0.75f, 0.55f, 1.0f, 1.0f}, {0.4f, 0.6f, 1.0f, 0.0f}, 0.5f, 0.2f,
    "content/particle/star.png", true};

// An artifact's power let loose: a burst of gold stars flung wide from the icon, turning as they
// fade, with a few slow ones left hanging round it.
const effect_design artifact_realize = {
    400, one_step_burst, {0.6f, 1.1f}, 0.0f, full_turn, false,
    {0.5f, 4.5f}, {1.0f, 2.0f}, {-2.5f, -1.5f}, {4.0f, 8.0f},
    1.2f, 0.2f, 0.3f, 1.0f, 3.0f, 0.5f,
    {1.0f, 0.95f, 0.6f, 1.0f}, {1.0f, 0.6f, 0.2f, 0.0f}, 0.3f, 0.2f,
    "content/particle/star.png", true};

// A soft endless halo that breathes; moved about, it leaves a faint wake.
const effect_design glow = {
    24, endless, {0.5f, 0.8f}, 0.0f, full_turn, false,
    {0.0f, 0.15f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f},
    0.5f, 0.9f, 0.2f, 0.0f, 0.0f, 0.0f,
    {0.7f, 0.85f, 1.0f, 0.5f}, {0.5f, 0.7f, 1.0f, 0.0f}, 0.2f, 0.2f,
    "content/particle/glow.png", true};

// The wake of something flying (a letter to its place): warm glows shed behind it.
const effect_design trail = {
    70, endless, {0.35f, 0.6f}, 0.0f, 0.6f, true,
    {0.2f, 0.8f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f},
    0.7f, 0.05f, 0.2f, 0.0f, 0.0f, 0.0f,
    {1.0f, 0.9f, 0.55f, 0.9f}, {1.0f, 0.6f, 0.2f, 0.0f}, 0.2f, 0.1f,
    "content/particle/glow.png", true};

// The mouse's wake: small golden sparks, lighter than a letter's trail.
const effect_design mouse_trail = {
    45, endless, {0.3f, 0.55f}, 0.0f, 1.2f, true,
    {0.1f, 0.5f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f},
    0.8f, 0.1f, 0.3f, 0.0f, 0.0f, 0.0f,
    {1.0f, 0.92f, 0.6f, 0.85f}, {1.0f, 0.7f, 0.25f, 0.0f}, 0.25f, 0.15f,
    "content/particle/spark.png", true};

// A chain snapping: bright steel splinters flung out, falling fast and dulling to grey.
const effect_design chain_break = {
    900, one_step_burst, {0.3f, 0.55f}, 0.0f, full_turn, false,
    {1.5f, 3.5f}, {10.0f, 14.0f}, {-1.0f, -0.5f}, {0.0f, 0.0f},
    0.9f, 0.4f, 0.3f, 0.0f, 0.0f, 0.0f,
    {0.95f, 0.97f, 1.0f, 1.0f}, {0.45f, 0.48f, 0.55f, 0.0f}, 0.1f, 0.1f,
    "content/particle/spark.png", true};

// A stone falling apart: grey chips tumbling down out of the cell.
const effect_design stone_chips = {
    600, one_step_burst, {0.5f, 0.8f}, -1.5707964f, 2.4f, false,
    {1.0f, 2.6f}, {12.0f, 16.0f}, {0.0f, 0.0f}, {0.0f, 0.0f},
    1.3f, 0.9f, 0.4f, 0.0f, 0.0f, 0.0f,
    {0.72f, 0.7f, 0.66f, 1.0f}, {0.45f, 0.43f, 0.4f, 0.0f}, 0.15f, 0.1f,
    "content/particle/smoke.png", false};

// Ice bursting off the board: pale blue shards and cold glitter.
const effect_design ice_shards = {
    900, one_step_burst, {0.4f, 0.8f}, 0.0f, full_turn, false,
    {1.5f, 4.0f}, {4.0f, 8.0f}, {-1.5f, -0.8f}, {0.0f, 0.0f},
    1.0f, 0.2f, 0.4f, 1.0f, 4.0f, 1.0f,
    {0.85f, 0.95f, 1.0f, 1.0f}, {0.5f, 0.8f, 1.0f, 0.0f}, 0.2f, 0.1f,
    "content/particle/star.png", true};

// A ghost's body: a pale veil of soft glows rising off it as it drifts.
const effect_design ghost_body = {
    45, endless, {0.6f, 1.0f}, 0.0f, full_turn, false,
    {0.1f, 0.5f}, {-1.2f, -0.6f}, {0.0f, 0.0f}, {0.0f, 0.0f},
    1.7f, 0.5f, 0.2f, 0.0f, 0.0f, 0.0f,
    {0.8f, 0.92f, 1.0f, 0.45f}, {0.45f, 0.65f, 1.0f, 0.0f}, 0.1f, 0.15f,
    "content/particle/glow.png", true};

// The wisp a ghost-catching task releases: the same veil in embers.
const effect_design wisp_body = {
    45, endless, {0.5f, 0.9f}, 0.0f, full_turn, false,
    {0.1f, 0.6f}, {-1.6f, -0.8f}, {0.0f, 0.0f}, {0.0f, 0.0f},
    1.5f, 0.4f, 0.2f, 0.0f, 0.0f, 0.0f,
    {1.0f, 0.75f, 0.35f, 0.55f}, {1.0f, 0.3f, 0.1f, 0.0f}, 0.1f, 0.15f,
    "content/particle/glow.png", true};

// The bright heart of a ghost: a steady twinkle.
const effect_design ghost_eyes = {
    12, endless, {0.35f, 0.5f}, 0.0f, full_turn, false,
    {0.0f, 0.05f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f},
    0.55f, 0.45f, 0.1f, 0.5f, 1.0f, 0.5f,
    {1.0f, 1.0f, 1.0f, 0.9f}, {0.85f, 0.95f, 1.0f, 0.0f}, 0.0f, 0.1f,
    "content/particle/star.png", true};

// A lit timer label of a task: a few golden sparks.
const effect_design timer_spark = {
    10, endless, {0.3f, 0.5f}, 0.0f, full_turn, false,
    {0.1f, 0.4f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f},
    0.4f, 0.1f, 0.1f, 0.0f, 0.0f, 0.0f,
    {1.0f, 0.9f, 0.55f, 0.8f}, {1.0f, 0.6f, 0.2f, 0.0f}, 0.1f, 0.1f,
    "content/particle/spark.png", true};

// A running task's icon on its plate: the icon itself, shown by still particles, each renewed
// before the last one ends.
template <int type>
const effect_design task_icon = {
    10, endless, {0.2f, 0.2f}, 0.0f, 0.0f, false,
    {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f},
    1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
    {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, 0.0f, 0.0f,
    type == 0 ? "content/image/task/icon_0.png" : type == 1 ? "content/image/task/icon_1.png"
                                             : type == 2 ? "content/image/task/icon_2.png" : "content/image/task/icon_3.png",
    false};

template <const effect_design& design>
std::vector<uint8_t> file() {
    return file_of(design);
}

} // namespace

const std::vector<particle_effect>& particle_effects() {
    // The mouse trail is drawn by the interface itself, over everything; a flying letter's trail
    // passes over the interface too. The others play on the board, under the interface.
    static const std::vector<particle_effect> effects = {
        {"content/particle/sparkle.ps", false, 0, file<sparkle>},
        {"content/particle/explosion.ps", false, 0, file<explosion>},
        {"content/particle/smoke.ps", false, 0, file<smoke>},
        {"content/particle/shockwave.ps", false, 0, file<shockwave>},
        {"content/particle/swirl.ps", false, 0, file<swirl>},
        {"content/particle/glow.ps", false, 0, file<glow>},
        {"content/particle/chain_break.ps", false, 0, file<chain_break>},
        {"content/particle/stone_chips.ps", false, 0, file<stone_chips>},
        {"content/particle/ice_shards.ps", false, 0, file<ice_shards>},
        {"content/particle/trail.ps", false, 1, file<trail>},
        {"content/particle/mouse_trail.ps", true, 1, file<mouse_trail>},
        // Ghosts are drawn by the field, under the board or over it as the level says.
        {"content/particle/ghost_body.ps", true, 0, file<ghost_body>},
        {"content/particle/wisp_body.ps", true, 0, file<wisp_body>},
        {"content/particle/ghost_eyes.ps", true, 0, file<ghost_eyes>},
        {"content/particle/timer_spark.ps", false, 0, file<timer_spark>},
        {"content/particle/task_icon_0.ps", false, 0, file<task_icon<0>>},
        {"content/particle/task_icon_1.ps", false, 0, file<task_icon<1>>},
        {"content/particle/task_icon_2.ps", false, 0, file<task_icon<2>>},
        {"content/particle/task_icon_3.ps", false, 0, file<task_icon<3>>},
        {"content/particle/artifact_realize.ps", false, 0, file<artifact_realize>},
    };
    return effects;
}
