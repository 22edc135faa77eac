// One generated XML file while it is being built: an xml_config tree held in memory, filled with
// elements and attributes in the order they are to stand in the file, and saved through the game's
// own writer so that every file is in the layout the game reads and writes itself.
//
// A builder that meets data it cannot write (a text outside the code page, say) records an error
// with fail(); such a tree is never saved.
#pragma once
#include <memory>
#include <string>

#include "foundation/xml/xml_config.h"

class content_tree {
public:
    // `path` is the file's name inside the installation folder, as the game opens it
    // ("content/game_app.xml").
    explicit content_tree(std::string path);

    const std::string& path() const { return m_path; }
    const xml_config& tree() const { return *m_tree; }

    // The top-level element "root", created on the first call.
    xml_node_link* root();
    // A new child element of `parent`, after its earlier children.
    xml_node_link* add_node(xml_node_link* parent, const std::string& name);
    // A new attribute of `element`, after its earlier ones. Floats are written in the "%g" form
    // (six significant digits, "." as the point), which reads as the game's floats do.
    void add_text(xml_node_link* element, const char* name, const std::string& value);
    void add_int(xml_node_link* element, const char* name, int value);
    void add_float(xml_node_link* element, const char* name, double value);

    // Marks the tree as unusable; the first message is kept.
    void fail(const std::string& message);
    bool failed() const { return !m_error.empty(); }
    const std::string& error() const { return m_error; }

    // Writes the file under `install_folder`, creating its folders, coded or plain as the
    // data-file layer's coding flag stands. False, with error() set, when it could not be written.
    bool save(const std::string& install_folder);

private:
    std::string m_path;
    std::unique_ptr<xml_config> m_tree;
    xml_node_link* m_root = nullptr;
    std::string m_error;
};
