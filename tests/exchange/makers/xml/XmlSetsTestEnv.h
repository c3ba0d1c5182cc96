#pragma once
// Readers of the XML sets as a peer would read them: xmllint, Python's
// ElementTree (every row's values by key, whether attributes, child
// elements or `attribute name=` children), unzip; a PATH without 7za.
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>

#include "exchange/makers/xml/XmlSets.h"
#include "support/TestUtil.h"

namespace lmw::test::xmlsets {

inline QString xmlJson() { return fixturePath(QStringLiteral("exchange/makers/xml/xmlsets.json")); }

// Empty when equal, else the first line that differs in each.
inline std::string firstDiff(const QByteArray& got, const QByteArray& want) {
  if (got == want) return {};
  const QList<QByteArray> g = got.split('\n'), w = want.split('\n');
  for (qsizetype i = 0; i < std::max(g.size(), w.size()); ++i) {
    const QByteArray a = i < g.size() ? g[i] : "<end>", b = i < w.size() ? w[i] : "<end>";
    if (a != b) return "line " + std::to_string(i + 1) + ": got " + a.toStdString() + " want " + b.toStdString();
  }
  return "differ";
}

// xmllint --noout's exit code over the files.
inline int xmllint(const QStringList& paths) {
  QProcess p;
  p.start(QStringLiteral("xmllint"), QStringList{QStringLiteral("--noout")} + paths);
  if (!p.waitForFinished(30000)) return -1;
  return p.exitCode();
}

// The rows of a file: for the request format every entity, otherwise the
// children of the element named row (anywhere), as {key: text}.
inline QJsonArray entities(const QString& path, const QString& row = QStringLiteral("entity")) {
  QProcess py;
  py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import json, sys
import xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
local = lambda t: t.split("}", 1)[-1]
out = []
for e in root.iter():
    if local(e.tag) != sys.argv[2]:
        continue
    d = {local(k): v for k, v in e.attrib.items()}
    for c in e:
        key = c.get("name") if local(c.tag) == "attribute" else local(c.tag)
        d[key] = c.text or ""
    out.append(d)
print(json.dumps(out))
)"), path, row});
  if (!py.waitForFinished(30000) || py.exitCode() != 0) {
    ADD_FAILURE() << "ElementTree: " << py.readAllStandardError().toStdString();
    return {};
  }
  return QJsonDocument::fromJson(py.readAllStandardOutput()).array();
}

// The names unzip -Z1 lists, sorted.
inline QStringList zipNames(const QString& zip) {
  QProcess p;
  p.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
  QStringList l = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  l.sort();
  return l;
}

// The reference's QLX documents with the identifiers the database keeps
// in place of its "{kind/key}" tokens.
inline void withQlxIdentifiers(QMap<QString, QByteArray>& ref) {
  maker::QlxGuids ids;
  static const QRegularExpression token(QStringLiteral("\\{(\\d+)/([^}]+)\\}"));
  for (auto it = ref.begin(); it != ref.end(); ++it) {
    const QString text = QString::fromUtf8(it.value());
    QString out;
    qsizetype at = 0;
    for (const QRegularExpressionMatch& m : token.globalMatch(text)) {
      out += text.mid(at, m.capturedStart() - at) + ids.Get(m.captured(1).toInt(), m.captured(2));
      at = m.capturedEnd();
    }
    it.value() = (out + text.mid(at)).toUtf8();
  }
}

// PATH of one folder only for the life of the object (no archiver found).
struct PathOnly {
  QByteArray old = qgetenv("PATH");
  explicit PathOnly(const QString& dir) { qputenv("PATH", QFile::encodeName(dir)); }
  ~PathOnly() { qputenv("PATH", old); }
};

}  // namespace lmw::test::xmlsets
