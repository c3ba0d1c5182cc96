#include "reports/analytics/plans/GrupFilter.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <stdexcept>

#include "base/CodePage.h"
#include "common/CodeSets.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"

namespace lmw::reports {

QString TGrupFilters::Load(const QString& path) {
  Items.clear();
  if (!QFile::exists(path)) {
    FlatStoreLocker lock(FlatLockWrite);
    QFile f(path);
    if (!f.exists() && !f.open(QIODevice::WriteOnly))
      throw std::runtime_error(("Не удалось создать " + path + ": " + f.errorString()).toStdString());
  }
  QByteArray bytes;
  {
    FlatStoreLocker lock(FlatLockRead);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
      throw std::runtime_error(("Не удалось открыть " + path + ": " + f.errorString()).toStdString());
    bytes = f.readAll();
  }
  QStringList lines = cp::fromCp1251(bytes).split(QLatin1Char('\n'));
  for (QString& l : lines)
    if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  for (int i = 0; i < lines.size(); i += 4) {
    bool ok = false;
    const int32_t code = lines[i].trimmed().toInt(&ok);
    if (!ok) return QStringLiteral("строка %1: код фильтра «%2» не число").arg(i + 1).arg(lines[i]);
    if (i + 3 >= lines.size()) return QStringLiteral("строка %1: файл кончается внутри фильтра %2").arg(i + 1).arg(code);
    Items.push_back(TRecGrupFilter::CreateNew(code, lines[i + 1].left(50), lines[i + 2], lines[i + 3]));
  }
  BuildSets();
  return QString();
}

void TGrupFilters::Save(const QString& path) const {
  QString text;
  for (const TRecGrupFilter& f : Items)
    text += QString::number(f.Code) + QStringLiteral("\r\n") + f.Name.left(50) + QStringLiteral("\r\n") + f.StGrup +
            QStringLiteral("\r\n") + f.StNotGrup + QStringLiteral("\r\n");
  FlatStoreLocker lock(FlatLockWrite);
  QSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly) || out.write(cp::toCp1251(text)) < 0)
    throw std::runtime_error(("Не удалось записать " + path + ": " + out.errorString()).toStdString());
  // The previous file is kept as ".old" before the new one takes its place.
  const QString old = path.left(path.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".old");
  if (QFile::exists(path)) {
    QFile::remove(old);
    if (!QFile::copy(path, old)) throw std::runtime_error(("Не удалось сохранить копию " + old).toStdString());
  }
  if (!out.commit()) throw std::runtime_error(("Не удалось записать " + path + ": " + out.errorString()).toStdString());
}

int32_t TGrupFilters::NextCode() const {
  int32_t code = kFirstCode;
  for (const TRecGrupFilter& f : Items) code = std::max(code, f.Code + 1);
  return code;
}

TRecGrupFilter& TGrupFilters::Add() {
  const int32_t code = NextCode();
  Items.push_back(TRecGrupFilter::CreateNew(code, QStringLiteral("Новый фильтр ") + QString::number(code), QString(),
                                            QString()));
  return Items.back();
}

const TRecGrupFilter* TGrupFilters::Find(int32_t code) const {
  for (const TRecGrupFilter& f : Items)
    if (f.Code == code) return &f;
  return nullptr;
}

void TGrupFilters::BuildSets() {
  for (TRecGrupFilter& f : Items) {
    f.SetGrup = StrToSet200(f.StGrup);
    f.SetNotGrup = StrToSet200(f.StNotGrup);
  }
}

bool TGrupFilters::TestFilter(int32_t code, int32_t group) const {
  if (code < kFirstCode || group < 0 || group > 207) return false;
  const TRecGrupFilter* f = Find(code);
  return f && inSet(f->SetGrup, group) && !inSet(f->SetNotGrup, group);
}

std::vector<std::pair<QString, int32_t>> TGrupFilters::ListF() const {
  std::vector<std::pair<QString, int32_t>> out;
  for (const TRecGrupFilter& f : Items) out.emplace_back(f.Name, f.Code);
  return out;
}

QString TGrupFilters::GrupName(int32_t code) const {
  if (code >= 1 && code <= 200) return GrupNameStr(code);
  if (code == 1000) return QStringLiteral("(все)");
  if (const TRecGrupFilter* f = Find(code); f && code >= kFirstCode) return f->Name;
  return QString();
}

}  // namespace lmw::reports
