// The interface's music and its own sound effects, synthesised: four gentle loops that the
// groups of the interface file name as their tracks (menu, play, map, victory), and the page
// turn, finale, chime and lost-stage sounds its groups play. Everything is made from notes
// written out here, played by a handful of synthesised instruments with a soft room around them;
// the same call gives the same samples.
//
// A loop is exactly seamless: every note and every echo that runs past its end comes back in at
// its start, so the track restarts where it ends without a seam.
#pragma once
#include <string>
#include <vector>

#include "tools/contentgen/content_files.h"

namespace gui_content {

// The interleaved stereo samples (at sound_rate) of a track that tracks() names; empty for
// another name.
std::vector<float> music_loop(const std::string& track);

// Mono sound effects of the interface, at sound_rate.
std::vector<float> page_turn_sound();
std::vector<float> finale_sound();
std::vector<float> chime_sound();
std::vector<float> stage_lost_sound();

} // namespace gui_content
