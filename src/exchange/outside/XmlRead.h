#pragma once
// Reading MORVA's XML answers: elements found at any depth, texts trimmed.
#include <QString>
#include <cstring>
#include <pugixml.hpp>
#include <vector>

namespace lmw::outside {

// The first element of that name at any depth below the node.
inline pugi::xml_node FirstBelow(pugi::xml_node n, const char* name) {
  return n.find_node([name](pugi::xml_node x) { return x.type() == pugi::node_element && std::strcmp(x.name(), name) == 0; });
}

// Every element of that name at any depth below the node, in document order.
inline void AllBelow(pugi::xml_node n, const char* name, std::vector<pugi::xml_node>& out) {
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (std::strcmp(c.name(), name) == 0) out.push_back(c);
    AllBelow(c, name, out);
  }
}

inline QString TextOf(pugi::xml_node n) { return QString::fromUtf8(n.text().get()).trimmed(); }

}  // namespace lmw::outside
