/*
 * Builds the XML packages for orders and payments in memory and keeps the registry of documents
 * already packaged. Rows are plain string lists matched to field names by position alone, so the
 * order of the field lists and of the values must change together. Bytes and PaymentPackageBytes
 * pass values through XmlText, and Write stores the finished bytes. DocRegistry::Claim ties a
 * package to its registry key by running the caller's write step and the append under one lock.
 */
#include "exchange/salesforce/shared/OrderPackage.h"

#include <QFile>
#include <QFileInfo>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "common/FileCopy.h"
#include "platform/fs/IoError.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::sfa {

// AddLine fills its row in exactly this order; inserting or moving a name here without the same
// change there puts values under the wrong tags.
const QStringList& OrderPackage::BazaFields() {
  static const QStringList f = {"Name", "OstKol", "Cen",  "Kol",      "Code",       "Sale",
                                "Mip",  "OnSet",  "Grup", "LongName", "OnSetCount", "ProcNDS"};
  return f;
}

const QStringList& OrderPackage::InfoFields() {
  static const QStringList f = {"DateD",     "Prim",      "DopInfo01", "DopInfo02", "DopInfo03", "DopInfo04",
                                "DopInfo05", "DopInfo06", "DopInfo07", "DopInfo08", "DopInfo09", "DopInfo10"};
  return f;
}

void OrderPackage::AddLine(const QString& name, const QString& cen, const QString& kol, const QString& code,
                           const QString& sale) {
  // The name goes in twice, as Name and as LongName. OstKol, OnSetCount and ProcNDS are fixed at
  // "0", Mip at "1", and OnSet and Grup at an underscore.
  rows_.push_back({name, QStringLiteral("0"), cen, kol, code, sale, QStringLiteral("1"), QStringLiteral("_"),
                   QStringLiteral("_"), name, QStringLiteral("0"), QStringLiteral("0")});
}

// Works in one pass over the source characters, so the ampersand of a reference it has just
// written is not escaped again.
QString XmlText(const QString& v) {
  QString out;
  out.reserve(v.size());
  for (QChar c : v) {
    switch (c.unicode()) {
      case '&': out += QStringLiteral("&amp;"); break;
      case '<': out += QStringLiteral("&lt;"); break;
      case '>': out += QStringLiteral("&gt;"); break;
      case '"': out += QStringLiteral("&quot;"); break;
      case '\'': out += QStringLiteral("&apos;"); break;
      // Tabs and line ends count as control characters too: a value of two lines parted by CR LF
      // comes out as one line with two blanks in between.
      default: out += (c.unicode() < 0x20 || c.unicode() == 0x7F) ? QLatin1Char(' ') : c;
    }
  }
  return out;
}

QByteArray OrderPackage::Bytes() const {
  QByteArray out;
  auto line = [&](int level, const QString& s) { out += (QString(level * 4, QLatin1Char(' ')) + s).toUtf8() + "\r\n"; };
  auto element = [&](const QString& tag, const QString& value) {
    line(1, QLatin1Char('<') + tag + QLatin1Char('>') + XmlText(value) + QStringLiteral("</") + tag + QLatin1Char('>'));
  };
  line(0, QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>"));
  line(0, QStringLiteral("<NewDataSet xmlns=\"%1\">").arg(XmlText(globals().XmlDataSetNamespace)));
  for (const QStringList& r : rows_) {
    line(0, QStringLiteral("<Baza>"));
    for (int i = 0; i < BazaFields().size(); ++i) element(BazaFields()[i], r.value(i));
    line(0, QStringLiteral("</Baza>"));
  }
  line(0, QStringLiteral("<Info>"));
  // QStringList::value gives an empty string past the end, so a short list, or no SetInfo call at
  // all, still yields all twelve elements, the absent ones empty.
  for (int i = 0; i < InfoFields().size(); ++i) element(InfoFields()[i], info_.value(i));
  line(0, QStringLiteral("</Info>"));
  line(0, QStringLiteral("</NewDataSet>"));
  return out;
}

void OrderPackage::Write(const QString& path) const { WriteFileReplacing(path, Bytes()); }

void DocRegistry::Ensure() const {
  if (QFileInfo::exists(path_)) return;
  FlatStoreLockerIfFree lock(FlatLockWrite);
  // Looked at again after the locker is taken: another workstation may have created the file and
  // added keys since the first check, and an empty file written over it would lose them.
  if (!QFileInfo::exists(path_)) WriteFileReplacing(path_, QByteArray());
}

std::set<QString> DocRegistry::Load() const {
  std::set<QString> keys;
  QFile f(path_);
  if (!f.exists()) return keys;
  // An unreadable file raises instead of passing for an empty one; otherwise Claim would package
  // documents again that are already registered.
  if (!f.open(QIODevice::ReadOnly)) throw fs::IoError(QStringLiteral("Ошибка чтения файла"), path_, 0);
  for (const QByteArray& raw : f.readAll().split('\n')) {
    // Splitting at LF leaves the CR on each key and an empty piece after the last line; trimming
    // removes the first and the check below skips the second.
    const QString key = cp::fromCp1251(raw).trimmed();
    if (!key.isEmpty()) keys.insert(key);
  }
  return keys;
}

// The key is compared with trimmed text read back from Windows-1251, so it must have no outer
// blanks and only characters of that code page to be recognised next time.
bool DocRegistry::Claim(const QString& key, const std::function<void()>& write) const {
  FlatStoreLocker lock(FlatLockWrite);
  if (Load().count(key)) return false;
  // Runs before the key is appended: if it throws, the registry is unchanged and a later call can
  // try the document again.
  write();
  QFile f(path_);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
    throw fs::IoError(QStringLiteral("Ошибка записи файла"), path_, 0);
  const QByteArray line = cp::toCp1251(key) + "\r\n";
  // QFile buffers its writes, so the flush is checked as well; a full disk may show up only there.
  if (f.write(line) != line.size() || !f.flush()) throw fs::IoError(QStringLiteral("Ошибка записи файла"), path_, 0);
  return true;
}

// No rows give a valid frame without Dolg elements, and a row shorter than the field list gets
// empty elements for the rest.
QByteArray PaymentPackageBytes(const std::vector<QStringList>& rows) {
  static const QStringList fields = {"CodeKl",   "DocDate", "DocNom", "DocSum", "DolgSum",
                                     "MoneySum", "CodeOrg", "Prim01", "Prim02"};
  QByteArray out;
  auto line = [&](int level, const QString& s) { out += (QString(level * 4, QLatin1Char(' ')) + s).toUtf8() + "\r\n"; };
  line(0, QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>"));
  line(0, QStringLiteral("<NewDataSet xmlns=\"%1\">").arg(XmlText(globals().XmlDataSetNamespace)));
  for (const QStringList& r : rows) {
    line(0, QStringLiteral("<Dolg>"));
    for (int i = 0; i < fields.size(); ++i)
      line(1, QLatin1Char('<') + fields[i] + QLatin1Char('>') + XmlText(r.value(i)) + QStringLiteral("</") + fields[i] +
                  QLatin1Char('>'));
    line(0, QStringLiteral("</Dolg>"));
  }
  line(0, QStringLiteral("</NewDataSet>"));
  return out;
}

}  // namespace lmw::sfa
