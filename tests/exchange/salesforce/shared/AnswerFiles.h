#pragma once
// Answer files of the sales-force systems written by Python, apart from the
// program: the ОПТИМУМ "DMT_Get_*.res" pair ("|"-separated, Windows-1251,
// fields at their positions) and Агент+ order files (UTF-8 XML).
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

#include "base/text/CodePage.h"
#include "base/text/DataSetXml.h"

namespace lmw::test {

inline bool runPython(const char* script, const QStringList& args, QString* out = nullptr) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) {
    if (out) *out = QString::fromUtf8(p.readAllStandardError());
    return false;
  }
  if (out) *out = QString::fromUtf8(p.readAllStandardOutput());
  return true;
}

// docs: [{"id", "state", "agent", "date", "client", "org", "note"}],
// items: [{"code", "kol", "price", "sale", "doc", "agent"}].
inline bool writeCdcAnswers(const QString& dir, const QJsonArray& docs, const QJsonArray& items) {
  static const char* kScript = R"(
import json, os, sys
d, docs, items = sys.argv[1], json.loads(sys.argv[2]), json.loads(sys.argv[3])
def line(n, at):
    f = [""] * n
    for k, v in at.items():
        f[k] = str(v)
    return "|".join(f)
with open(os.path.join(d, "DMT_Get_DocumentsEx.res"), "wb") as f:
    for x in docs:
        f.write((line(27, {0: x["id"], 4: x.get("state", "0"), 6: x["agent"], 11: x.get("date", ""),
                           17: x["client"], 21: x.get("org", ""), 25: x.get("note", "")}) + "\r\n").encode("cp1251"))
with open(os.path.join(d, "DMT_Get_DocItemsEx.res"), "wb") as f:
    for x in items:
        f.write((line(22, {0: x["code"], 1: x["kol"], 9: x["price"], 12: x.get("sale", "0"), 19: x["doc"],
                           20: x["agent"]}) + "\r\n").encode("cp1251"))
)";
  return runPython(kScript, {dir, QString::fromUtf8(QJsonDocument(docs).toJson(QJsonDocument::Compact)),
                             QString::fromUtf8(QJsonDocument(items).toJson(QJsonDocument::Compact))});
}

// An Агент+ order file: items [{"KontragKod", "NumDoc", "Comment",
// "PayShedule", "rows": [{"NomKod", "Kolvo", "Price", "NomName"}]}].
inline bool writeAgentOrders(const QString& path, const QJsonArray& items) {
  static const char* kScript = R"(
import json, sys
import xml.etree.ElementTree as ET
path, items = sys.argv[1], json.loads(sys.argv[2])
root = ET.Element("DOCUMENT")
els = ET.SubElement(root, "ELEMENTS")
for it in items:
    e = ET.SubElement(els, "ITEM", {k: v for k, v in it.items() if k != "rows"})
    t = ET.SubElement(e, "TABLE")
    for r in it.get("rows", []):
        ET.SubElement(t, "ROW", r)
ET.ElementTree(root).write(path, encoding="utf-8", xml_declaration=True)
)";
  return runPython(kScript, {path, QString::fromUtf8(QJsonDocument(items).toJson(QJsonDocument::Compact))});
}

// The rows of a package as the program's data-set reader gives them back,
// each row's values in field order.
inline QList<QStringList> packageRows(const QString& xml, const QString& row, const QStringList& fields) {
  const QString csv = xml + QStringLiteral(".csv");
  XmlDataSetToCsv(csv, xml, row, fields, false);
  QFile f(csv);
  QList<QStringList> out;
  if (!f.open(QIODevice::ReadOnly)) return out;
  for (const QString& l : cp::fromCp1251(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
    QStringList v = l.split(QLatin1Char(';'));
    v.removeLast();  // each value ends with ";"
    out << v;
  }
  f.close();
  QFile::remove(csv);
  return out;
}

// Whether xmllint takes the file as well-formed XML.
inline bool xmllintOk(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
  return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace lmw::test
