// The floating messages' record and list: one text that flies in from the left edge, holds in the
// middle of the screen and flies on to the right while it fades out.
#pragma once
#include <cstdint>

#include "shell/screens/record_list.h"

class g_string;

struct gmsg_item {
    g_string* m_text = nullptr;   // owned by the game widget: freed whenever the message goes
    float m_x = 0.0f;             // centre in widget pixels, before the configured offset
    float m_y = 0.0f;
    float m_alpha = 0.0f;         // 0 to 1
    int32_t m_state = 0;          // 0 arriving, 1 holding, 2 leaving
    int32_t m_state_time = 0;     // game time (truncated) at which it began to hold
    int32_t m_width = 0;          // text width in pixels as the last draw measured it
};

class gmsg_list : public record_list<gmsg_item> {};
