#include "platform/app/KeyTranslator.h"

#include "platform/app/rt.h"

namespace Sexy {

void KeyTranslator::KeyPressed(int key, std::vector<InputEvent>& out) {
    out.push_back(InputEvent::Key(InputEvent::KEY_DOWN, key));
    if (key == VK_BACK || key == VK_RETURN || key == VK_ESCAPE)
        out.push_back(InputEvent::Char(char(key)));
}

void KeyTranslator::KeyReleased(int key, std::vector<InputEvent>& out) {
    out.push_back(InputEvent::Key(InputEvent::KEY_UP, key));
}

void KeyTranslator::Typed(const std::string& bytes, std::vector<InputEvent>& out) {
    for (char c : bytes)
        if (c != 0)
            out.push_back(InputEvent::Char(c));
}

void KeyTranslator::TypedUtf8(const std::string& utf8, int code_page, std::vector<InputEvent>& out) {
    // One character at a time, so that a character the code page lacks is dropped rather than
    // typed as the '?' the conversion puts in its place.
    size_t i = 0;
    while (i < utf8.size()) {
        unsigned char lead = static_cast<unsigned char>(utf8[i]);
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        if (i + length > utf8.size())
            length = utf8.size() - i;
        std::string one = utf8.substr(i, length);
        i += length;
        std::string byte = rt::from_utf8(one, code_page);
        if (byte.size() == 1 && (byte[0] != '?' || one == "?"))
            Typed(byte, out);
    }
}

} // namespace Sexy
