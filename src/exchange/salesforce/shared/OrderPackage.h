#pragma once
// The order package the handheld order intake takes (".zz": the data-set
// XML of the handhelds, one Baza row per order line and one Info row,
// UTF-8, CR LF, four blanks a level) and the registry of processed
// documents that keeps a document from being packaged twice.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <set>
#include <vector>

namespace lmw::sfa {

class OrderPackage {
 public:
  // The twelve fields of a Baza row and of the Info row, in file order.
  static const QStringList& BazaFields();
  static const QStringList& InfoFields();

  // One order line: the values the member gives (name, price, quantity,
  // code, discount); the fixed ones are the package's own.
  void AddLine(const QString& name, const QString& cen, const QString& kol, const QString& code, const QString& sale);
  // The Info row's twelve values.
  void SetInfo(const QStringList& values) { info_ = values; }
  int LineCount() const { return int(rows_.size()); }

  // The file's bytes; values are XML-escaped, so the intake reads back what
  // the peer sent.
  QByteArray Bytes() const;
  // Writes the package whole (a temporary name renamed over it); raises on
  // a file error.
  void Write(const QString& path) const;

 private:
  std::vector<QStringList> rows_;
  QStringList info_;
};

// "&", "<", ">" and quotes as references; control characters as blanks.
QString XmlText(const QString& v);

// The payment package the intake takes beside the orders: the order
// package's frame with one Dolg row a payment (CodeKl, DocDate, DocNom,
// DocSum, DolgSum, MoneySum, CodeOrg, Prim01, Prim02, in that order).
QByteArray PaymentPackageBytes(const std::vector<QStringList>& rows);

// The registry of processed documents: COMMON\<name>, Windows-1251, one key
// a line. Claim re-reads the file and appends under the store's write lock,
// so two workstations processing the same answer files never package one
// document twice.
class DocRegistry {
 public:
  explicit DocRegistry(QString path) : path_(std::move(path)) {}
  const QString& path() const { return path_; }
  // Creates the file empty when it is missing.
  void Ensure() const;
  // Every key of the file.
  std::set<QString> Load() const;
  // Under the write lock: when the key is not yet in the file, runs write
  // (the package) and appends the key; false when the key was there.
  bool Claim(const QString& key, const std::function<void()>& write) const;

 private:
  QString path_;
};

}  // namespace lmw::sfa
