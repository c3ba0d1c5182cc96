/*
 * Runs the blanks named in a package file one after another and returns their output files with
 * print settings, writing a log on the way. Names are read as Windows-1251 and resolved against
 * the package's own folder; blank lines and names that are no file are passed over. The log gets
 * one line per run first and the full text of the outputs last.
 */
#include "print/forms/BlankPackage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "print/forms/RunBlank.h"
#include "print/text/TextPrint.h"

namespace lmw {

namespace {

// The lines of a text file, each cut to 255 bytes as the package reader
// takes them.
QList<QByteArray> lines255(const QString& path) {
  QList<QByteArray> out;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return out;
  QByteArray all = f.readAll();
  all.replace("\r\n", "\n");
  // Drops just the final line end, which would otherwise give split an extra empty last line;
  // empty lines inside the file stay.
  if (all.endsWith('\n')) all.chop(1);
  if (all.isEmpty()) return out;
  for (const QByteArray& l : all.split('\n')) out << l.left(255);
  return out;
}

}  // namespace

std::vector<std::pair<QString, TRecPrintParam>> RunBlankPackage(const QString& package, const QString& log,
                                                                int32_t& status) {
  std::vector<std::pair<QString, TRecPrintParam>> out;
  if (!QFileInfo::exists(package)) return out;
  QFile lf(log);
  const bool logging = lf.open(QIODevice::WriteOnly | QIODevice::Truncate);
  const auto put = [&](const QByteArray& line) {
    // When the log cannot be opened the blanks still run and the files are still returned.
    if (logging) lf.write(line + "\r\n");
  };
  put(cp::toCp1251(QStringLiteral("Печать пакета документов.")));
  put({});
  const QDir folder = QFileInfo(package).absoluteDir();
  for (const QByteArray& line : lines255(package)) {
    const QString name = cp::fromCp1251(line).trimmed();
    if (name.isEmpty()) continue;
    const QString blank = folder.filePath(name);
    if (!QFileInfo(blank).isFile()) continue;
    const QString outFile = QDir(globals().DirTemp).filePath(NewGuidStr() + QStringLiteral(".txt"));
    RunBlank(blank, outFile, status);
    // Read before the next blank runs, because the runs share this one TextPrint object.
    const print::TFormPrint& tp = print::TextPrint();
    const QString orient = tp.DefOrient == printer::Orientation::Landscape ? QStringLiteral("L") : QStringLiteral("P");
    out.emplace_back(outFile, TRecPrintParam::CreateNew(tp.DefSize, orient));
    put(cp::toCp1251(blank + QStringLiteral(" -> ") + outFile + QLatin1Char(' ') + orient + QLatin1Char(' ') +
                     QString::number(tp.DefSize)));
  }
  for (const auto& [file, param] : out) {
    put({});
    for (const QByteArray& l : lines255(file)) put(l);
  }
  return out;
}

}  // namespace lmw
