/*
 * Builds an XML document in memory and writes it out in one step. Builders take root(), hang nodes
 * and attributes on it, and finish with save(). Numbers are formatted to text and pass through
 * add_text(). Errors from builders and from saving share one message, and once it is set save()
 * refuses to write.
 */
#include "tools/contentgen/content_tree.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/app/rt.h"

namespace {

// A tree starts from the bare header, so that it is valid and empty; nothing is read from disk.
constexpr char empty_file[] = "<?xml version = \"1.0\" ?>";

} // namespace

// m_tree is initialised from m_path, so m_path must stay declared before it in the class.
content_tree::content_tree(std::string path)
    : m_path(std::move(path)),
      m_tree(std::make_unique<xml_config>(m_path.c_str(), empty_file, int32_t(std::strlen(empty_file)))) {}

xml_node_link* content_tree::root() {
    // The node is kept because a second create_node() call would ask for another top-level
    // element.
    if (!m_root)
        m_root = m_tree->create_node(nullptr, "root");
    return m_root;
}

xml_node_link* content_tree::add_node(xml_node_link* parent, const std::string& name) {
    return m_tree->create_node(parent, name.c_str());
}

void content_tree::add_text(xml_node_link* element, const char* name, const std::string& value) {
    m_tree->create_attribute(element, name, value.c_str());
}

void content_tree::add_int(xml_node_link* element, const char* name, int value) {
    add_text(element, name, rt::format("%d", value));
}

void content_tree::add_float(xml_node_link* element, const char* name, double value) {
    add_text(element, name, rt::format("%g", value));
}

void content_tree::fail(const std::string& message) {
    if (m_error.empty())
        m_error = m_path + ": " + message;
}

bool content_tree::save(const std::string& install_folder) {
    if (failed())
        return false;
    const std::filesystem::path target = std::filesystem::path(install_folder) / m_path;
    std::error_code error;
    // A path such as "content/level/bonus.xml" needs content/level to exist first; folders already
    // there are no error.
    std::filesystem::create_directories(target.parent_path(), error);
    if (error) {
        fail("cannot create the folder " + target.parent_path().string() + ": " + error.message());
        return false;
    }
    if (!m_tree->write(target.string().c_str())) {
        fail("cannot write " + target.string());
        return false;
    }
    return true;
}
