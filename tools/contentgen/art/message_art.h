// The glyph sheet of the fields' floating messages: one cel per printable ASCII character (codes
// 32 to 126, in order, sixteen to a row), gold capitals and small letters with a dark rim and a
// soft shadow, each centred in its cel on the width it advances by.
#pragma once
#include <string>
#include <vector>

#include "tools/contentgen/content_art.h"

constexpr int message_first_code = 32;
constexpr int message_last_code = 126;

// The sheet as an image of the resource list.
const std::vector<art_image>& message_art();
// Its name, as "root/gmsg/img_fnt" gives it.
std::string message_glyph_image();
// The pixels character `code` advances by (32 to 126).
int message_glyph_advance(int code);
