/*
 * Keeps the table of shipped forms, reads their texts from the program's resources and fills a
 * blank folder that has no register. InstallShippedBlanks walks the table, has ShippedBlankBytes
 * convert each missing form and writeWhole store it, and gathers the encoded records on the way.
 * Those records become the register file.
 */
#include "print/forms/ShippedBlanks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "print/forms/BlankRegister.h"

// Stands outside the namespace because Q_INIT_RESOURCE declares an external function and cannot be
// used inside one.
static void initShippedForms() { Q_INIT_RESOURCE(shipped_forms); }

namespace lmw::print {

const std::vector<ShippedBlank>& ShippedBlanks() {
  static const std::vector<ShippedBlank> list = {
      {"Товарная накладная", "nakl.txt", 2},
      {"Приходная накладная", "prh.txt", 1},
      {"Внутренняя накладная", "vnk.txt", 3},
      {"Денежная операция", "money.txt", 7},
      {"Обороты по учетным счетам", "analob.txt", 21},
      {"Остатки по учетным счетам", "analost.txt", 22},
      {"Прайс-лист для КПК", "pricekpk.txt", 5},
  };
  return list;
}

QByteArray ShippedBlankBytes(const ShippedBlank& b) {
  initShippedForms();
  QFile f(QStringLiteral(":/forms/") + QLatin1String(b.file));
  if (!f.open(QIODevice::ReadOnly)) return {};
  QString text = QString::fromUtf8(f.readAll());
  // Old carriage returns go first, or a CR LF source would come out as CR CR LF.
  text.remove(QLatin1Char('\r'));
  text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  return cp::toCp1251(text);
}

namespace {

bool writeWhole(const QString& path, const QByteArray& bytes) {
  QSaveFile f(path);
  // Only commit puts the new file in place; after a short write the target stays as it was.
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

}  // namespace

bool InstallShippedBlanks() {
  const QString folder = globals().DirFdir;
  if (folder.isEmpty() || QFileInfo::exists(LocalRegisterPath())) return false;
  if (!QDir().mkpath(folder)) return false;
  QByteArray reg;
  uint16_t nom = 0;
  for (const ShippedBlank& b : ShippedBlanks()) {
    const QString path = QDir(folder).filePath(QLatin1String(b.file));
    if (!QFileInfo::exists(path)) {
      const QByteArray bytes = ShippedBlankBytes(b);
      // Empty bytes mean the resource gave no text; stopping here leaves the folder without a
      // register.
      if (bytes.isEmpty() || !writeWhole(path, bytes)) return false;
    }
    TBlankRecord r;
    r.BName = QString::fromUtf8(b.name);
    r.FName = path;
    r.TBlank = static_cast<uint8_t>(b.kind);
    // Numbers run from 1 to 7 in table order and also count the files that were kept.
    r.NomBlank = ++nom;
    reg += r.encode();
  }
  // The register is written last and whole: a start cut short before it
  // tries again at the next start.
  return writeWhole(LocalRegisterPath(), reg);
}

}  // namespace lmw::print
