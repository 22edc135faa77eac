// Praise for a good run of play: the score the bricks bring is collected, and once it passes a
// message's limit that message is shown as the game widget's floating message, a limited number
// of times per level. The collected score drops after a pause in scoring and whenever a floating
// message ends.
#include <string>

#include "foundation/core/g_string.h"
#include "foundation/xml/xml_config.h"
#include "match3/game_field_match3.h"
#include "shell/app/app.h"
#include "shell/game/game.h"

void game_field_match3::load_score_messages(const xml_config* common) {
    free_score_messages();
    if (!common)
        return;
    for (int i = 0; i < common->get_int("root/gmsg/qty"); ++i) {
        const std::string entry = "root/gmsg/" + std::to_string(i) + "/";
        score_message m;
        m.text = text_copy(common->get_string((entry + "text").c_str()));
        m.text->to_upper();
        m.score_limit = common->get_int((entry + "score_lim").c_str());
        m.show_limit = common->get_int((entry + "show_lim").c_str());
        m_score_messages.push_back(m);
    }
    m_gmsg_reset_time = common->get_int("root/gmsg/reset_time");
}

void game_field_match3::collect_score(int score) {
    m_collected_score += score;
    m_last_score_time = int(now());
}

void game_field_match3::update_score_messages(float /*steps*/) {
    if (int(now()) - m_last_score_time > m_gmsg_reset_time)
        m_collected_score = 0;
    bool queued = floating_message_queued();
    if (m_gmsg_was_showing && !queued)
        m_collected_score = 0;
    if (!queued) {
        // The first message in table order that may still show and whose limit is reached.
        for (int i = 0; i < m_score_messages.size(); ++i) {
            score_message& m = m_score_messages[i];
            if (m.shown < m.show_limit && m_collected_score >= m.score_limit) {
                m_collected_score = 0;
                queue_floating_message(m.text->c_str(), false);
                ++m.shown;
                break;
            }
        }
        queued = floating_message_queued();
    }
    m_gmsg_was_showing = queued;
}

void game_field_match3::free_score_messages() {
    for (int i = 0; i < m_score_messages.size(); ++i)
        delete m_score_messages[i].text;
    m_score_messages.clear();
}

// The floating messages are the game widget's: the field only asks it to show one and whether
// one is still on screen.
bool game_field_match3::floating_message_queued() const {
    const Sexy::game* widget = m_app ? m_app->get_game() : nullptr;
    return widget && widget->has_gmsg();
}

void game_field_match3::queue_floating_message(const char* text, bool force) {
    if (Sexy::game* widget = m_app ? m_app->get_game() : nullptr)
        widget->add_gmsg(text, force);
}
