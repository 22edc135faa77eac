// The records of the XML tree (xml_config.h): elements with their attributes, held in doubly
// linked lists that keep the order of the file or of creation. Links and attributes are the
// handles that lookups and creations hand out; the tree owns them all.
#pragma once
#include <cstdint>

class g_string;
struct xml_node;

// A list header: head and tail cells and the number of cells.
template <class Cell>
struct xml_list {
    Cell* head = nullptr;
    Cell* tail = nullptr;
    int32_t count = 0;
};

// One element's place in its list (the top level or a parent's children).
struct xml_node_link {
    xml_node_link* next = nullptr;
    xml_node_link* previous = nullptr;
    xml_node* node = nullptr;
    xml_list<xml_node_link>* list = nullptr;
};

// One attribute in its element's list.
struct xml_attribute {
    xml_attribute* next = nullptr;
    xml_attribute* previous = nullptr;
    g_string* name = nullptr;
    g_string* value = nullptr;
    xml_list<xml_attribute>* list = nullptr;
};

using xml_node_list = xml_list<xml_node_link>;
using xml_attribute_list = xml_list<xml_attribute>;

// An element: a tracked block (mem.h) holding its name and its two lists, which always exist.
struct xml_node {
    g_string* name;
    xml_node_list* children;
    xml_attribute_list* attributes;
};
