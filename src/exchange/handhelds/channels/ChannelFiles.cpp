#include "exchange/handhelds/channels/ChannelFiles.h"

#include <QFile>
#include <sstream>

#include "platform/fs/IoError.h"

namespace lmw::reps {

pugi::xml_node NewDataDoc(pugi::xml_document& doc, const char* root) {
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "utf-8";
  return doc.append_child(root);
}

void AddText(pugi::xml_node n, const char* name, const QString& v) {
  n.append_child(name).text().set(v.toUtf8().constData());
}

QByteArray DataDocBytes(const pugi::xml_document& doc) {
  std::ostringstream s;
  doc.save(s, "  ", pugi::format_indent | pugi::format_no_empty_element_tags, pugi::encoding_utf8);
  return QByteArray::fromStdString(s.str());
}

void WriteWholeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush())
    throw fs::IoError(QStringLiteral("Ошибка записи файла"), path, 0);
}

}  // namespace lmw::reps
