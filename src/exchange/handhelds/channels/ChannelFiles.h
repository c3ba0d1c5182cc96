#pragma once
// What the handhelds' side channels write alike: the data-set XML (UTF-8,
// readable layout, empty elements open and closed) and whole files.
#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

namespace lmw::reps {

pugi::xml_node NewDataDoc(pugi::xml_document& doc, const char* root);
void AddText(pugi::xml_node n, const char* name, const QString& v);
QByteArray DataDocBytes(const pugi::xml_document& doc);
// Raises fs::IoError naming the file.
void WriteWholeFile(const QString& path, const QByteArray& bytes);

}  // namespace lmw::reps
